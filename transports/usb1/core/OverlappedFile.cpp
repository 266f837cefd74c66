/*
 * Runs blocking reads and writes on one pipe, with a time-out and a cancel that may come from
 * another thread. read and write both go through transfer, which leaves the waiting to
 * OverlappedTransfer and turns its outcome into a single Win32 code. The handle and both events
 * are shared by all transfers of the object, so only one transfer may run at a time, and open must
 * have succeeded before it.
 */
#include "transports/usb1/core/OverlappedFile.h"

#include "export/Common/Data.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/errornames.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/OverlappedTransfer.h"
#include "transports/usb1/core/Usb1Log.h"


namespace {

void log(unsigned level, const std::string& text) { usb1Log(logChannelTransport, level, text); }

}  // namespace

OverlappedFile::OverlappedFile(const std::string& path)
    : path(path), ioEvent(false, false), cancelEvent(false, false) {}

OverlappedFile::~OverlappedFile() = default;

DWORD OverlappedFile::open() {
  if (isOpen()) return 0;
  // A cancel aimed at an earlier open must not end the first transfer.
  cancelEvent.reset();
  // Without FILE_FLAG_OVERLAPPED, ReadFile and WriteFile would block inside the call, where
  // neither the time-out nor the cancel event could end them.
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

void OverlappedFile::cancelIo() {
  HANDLE current = handle.load();
  if (current == INVALID_HANDLE_VALUE) return;
  try {
    cancelEvent.set();
  } catch (const Win32Exception& exception) {
    log(1, "OverlappedFile::cancelIo() exception " + exception.getMessage());
  }
  // CancelIo reaches only transfers started by the calling thread. One that waits on another
  // thread is ended by the event set above, after which that thread cancels it itself.
  CancelIo(current);
}

DWORD OverlappedFile::transfer(bool reading, void* buffer, DWORD size, DWORD& transferred, DWORD timeout) {
  transferred = 0;
  HANDLE current = handle.load();
  if (current == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  // stopFirst stays false, so a transfer that is already complete is taken even when a cancel is
  // signalled.
  const OverlappedTransfer::Wait wait{cancelEvent.getHandle(), timeout};
  const OverlappedTransfer::Result result =
      reading ? OverlappedTransfer::read(current, ioEvent.getHandle(), buffer, size, wait)
              : OverlappedTransfer::write(current, ioEvent.getHandle(), buffer, size, wait);
  DWORD reason = result.error;
  switch (result.end) {
    case OverlappedTransfer::End::NotStarted:
      return result.error;
    case OverlappedTransfer::End::Completed:
      if (result.error != 0) return result.error;
      // A completion with no bytes is an empty transfer, not an error.
      transferred = result.transferred;
      return 0;
    case OverlappedTransfer::End::Stopped:
      log(8, "OverlappedFile::wait(): got cancelEvent_");
      reason = ERROR_OPERATION_ABORTED;
      break;
    case OverlappedTransfer::End::TimedOut:
      log(8, std::string("OverlappedFile::wait(): rc=") + platform::errorName(ERROR_TIMEOUT));
      reason = ERROR_TIMEOUT;
      break;
    case OverlappedTransfer::End::WaitFailed:
      log(8, "OverlappedFile::wait(): unexpected rc=" + std::to_string(result.waitResult));
      reason = result.waitResult;
      break;
  }
  // A transfer that completed before the cancel keeps its bytes.
  if (result.error == 0 && result.transferred > 0) {
    // Example: 3 of 8 bytes had moved when the cancel landed, and the transfer ended with error 0.
    // The end is Stopped, yet the caller gets 0 and a count of 3.
    transferred = result.transferred;
    return 0;
  }
  // Set last, because the calls since the failure may have changed the thread's last error; it
  // then matches the returned code.
  SetLastError(reason);
  return reason;
}

DWORD OverlappedFile::read(unsigned char* buffer, DWORD size, DWORD& transferred, DWORD timeout) {
  return transfer(true, buffer, size, transferred, timeout);
}

DWORD OverlappedFile::write(Data& data, DWORD timeout) {
  DWORD count = 0;
  const DWORD result = transfer(false, const_cast<unsigned char*>(data.getBuffer()), static_cast<DWORD>(data.size()),
                                count, timeout);
  // On failure the data keeps its old count and error code, so the return value alone tells the
  // caller.
  if (result != 0) return result;
  data.setTransferred(static_cast<int>(count));
  data.setErrorCode(0);
  return 0;
}
