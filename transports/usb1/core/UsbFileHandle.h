// Owns a handle that CreateFileA opened on a USB interface or pipe and
// closes it exactly once, keeping the thread's last error across the close,
// so that the probes of discovery leave nothing open on any path.
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"

class UsbFileHandle {
 public:
  explicit UsbFileHandle(HANDLE handle) : handle(handle) {}
  ~UsbFileHandle() { close(); }
  UsbFileHandle(const UsbFileHandle&) = delete;
  UsbFileHandle& operator=(const UsbFileHandle&) = delete;

  bool isValid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  HANDLE get() const { return handle; }
  void close() {
    if (!isValid()) return;
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    handle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle;
};
