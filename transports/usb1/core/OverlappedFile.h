// One pipe of a still-image interface opened for overlapped I/O: a read or
// write that waits with a time-out and that another thread can end through
// the cancel event. Used by the Cpd scan adapter for its bulk-in and
// bulk-out pipes.
//
// Every transfer is over when read or write returns (OverlappedTransfer): a
// transfer that timed out or was cancelled is cancelled on the calling thread
// and waited for, so the buffer is free for the next one.
#pragma once

#include <atomic>
#include <string>

#include "export/Common/Event.h"
#include "platform/files/files.h"

class Data;

class OverlappedFile {
 public:
  explicit OverlappedFile(const std::string& path);
  // Does not close the handle: the owner closes first.
  ~OverlappedFile();
  OverlappedFile(const OverlappedFile&) = delete;
  OverlappedFile& operator=(const OverlappedFile&) = delete;

  // 0 at once when already open; else CreateFileA's last error or 0.
  DWORD open();
  // 6 when not open; CloseHandle's last error (the handle kept) or 0.
  DWORD close();
  // One transfer of at most `size` bytes. 0 with `transferred` set (possibly
  // 0: an empty transfer is no error), 6 when not open, 995 when cancelled,
  // 1460 on time-out, or the transfer's Win32 code.
  DWORD read(unsigned char* buffer, DWORD size, DWORD& transferred, DWORD timeout);
  // The data's unread bytes as one transfer; on success the data's
  // transferred count is set and its error code becomes 0.
  DWORD write(Data& data, DWORD timeout);
  // Ends the pending (or the next) wait with 995.
  void cancelIo();

  bool isOpen() const { return handle.load() != INVALID_HANDLE_VALUE; }
  const std::string& getPath() const { return path; }

 private:
  DWORD transfer(bool reading, void* buffer, DWORD size, DWORD& transferred, DWORD timeout);

  const std::string path;
  std::atomic<HANDLE> handle{INVALID_HANDLE_VALUE};
  Event ioEvent;
  Event cancelEvent;
};
