#include "transports/usb1/core/OverlappedFile.h"

#include "export/Common/Data.h"
#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"
#include "service/model/ErrorName.h"
#include "transports/usb1/core/Usb1Log.h"

#include <cstring>

namespace {

void log(unsigned level, const std::string& text) { usb1Log(logChannelTransport, level, text); }

}  // namespace

OverlappedFile::OverlappedFile(const std::string& path)
    : path(path), ioEvent(false, false), cancelEvent(false, false) {
  std::memset(&overlapped, 0, sizeof overlapped);
  overlapped.hEvent = ioEvent.getHandle();
}

OverlappedFile::~OverlappedFile() = default;

DWORD OverlappedFile::open() {
  if (isOpen()) return 0;
  // A cancel aimed at an earlier open must not end the first transfer.
  cancelEvent.reset();
  HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return GetLastError();
  handle = opened;
  return 0;
}

DWORD OverlappedFile::close() {
  HANDLE current = handle.load();
  if (current == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  if (!CloseHandle(current)) return GetLastError();
  handle = INVALID_HANDLE_VALUE;
  return 0;
}

bool OverlappedFile::wait(DWORD timeout) {
  const HANDLE events[2] = {ioEvent.getHandle(), cancelEvent.getHandle()};
  const DWORD result = WaitForMultipleObjects(2, events, FALSE, timeout);
  if (result == WAIT_OBJECT_0) return true;
  if (result == WAIT_OBJECT_0 + 1) {
    log(8, "OverlappedFile::wait(): got cancelEvent_");
    SetLastError(ERROR_OPERATION_ABORTED);
    return false;
  }
  if (result == WAIT_TIMEOUT) {
    log(8, std::string("OverlappedFile::wait(): rc=") + errorName(ERROR_TIMEOUT));
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  log(8, "OverlappedFile::wait(): unexpected rc=" + std::to_string(result));
  SetLastError(result);
  return false;
}

void OverlappedFile::cancelIo() {
  HANDLE current = handle.load();
  if (current == INVALID_HANDLE_VALUE) return;
  try {
    cancelEvent.set();
  } catch (const Win32Exception& exception) {
    log(1, "OverlappedFile::cancelIo() exception " + exception.getMessage());
  }
  CancelIo(current);
}

DWORD OverlappedFile::transfer(bool reading, void* buffer, DWORD size, DWORD& transferred, DWORD timeout) {
  transferred = 0;
  HANDLE current = handle.load();
  if (current == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  std::memset(&overlapped, 0, sizeof overlapped);
  overlapped.hEvent = ioEvent.getHandle();
  // The completion of a transfer that was cancelled earlier may have left
  // the event signalled.
  ioEvent.reset();
  DWORD count = 0;
  const BOOL done = reading ? ReadFile(current, buffer, size, &count, &overlapped)
                            : WriteFile(current, buffer, size, &count, &overlapped);
  if (done) {
    // Completed at once: the record holds the count.
    if (GetOverlappedResult(current, &overlapped, &count, FALSE)) transferred = count;
    return 0;
  }
  const DWORD started = GetLastError();
  if (started != ERROR_IO_PENDING) return started;
  if (!wait(timeout)) {
    const DWORD reason = GetLastError();
    CancelIo(current);
    // A transfer that completed before the cancel keeps its bytes.
    if (GetOverlappedResult(current, &overlapped, &count, TRUE) && count > 0) {
      transferred = count;
      return 0;
    }
    SetLastError(reason);
    return reason;
  }
  if (!GetOverlappedResult(current, &overlapped, &count, FALSE)) return GetLastError();
  // A completion with no bytes is an empty transfer, not an error: the last
  // error still holds the 997 of the start and means nothing now.
  transferred = count;
  return 0;
}

DWORD OverlappedFile::read(unsigned char* buffer, DWORD size, DWORD& transferred, DWORD timeout) {
  return transfer(true, buffer, size, transferred, timeout);
}

DWORD OverlappedFile::write(Data& data, DWORD timeout) {
  DWORD count = 0;
  const DWORD result = transfer(false, const_cast<unsigned char*>(data.getBuffer()), static_cast<DWORD>(data.size()),
                                count, timeout);
  if (result != 0) return result;
  data.setTransferred(static_cast<int>(count));
  data.setErrorCode(0);
  return 0;
}
