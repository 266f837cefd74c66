/*
 * Reads one pipe with the help of two events. ioEvent is made anew by each open and signals the
 * end of an overlapped read; abortEvent lives as long as the object, so a stop signalled between
 * reads or during the settling pause is kept. open() must succeed before read(), and
 * readComplete() repeats read() and passes its errors on.
 */
#include "transports/usb1/scan/Usb1BpdScanReadEndPoint.h"

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/errornames.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/OverlappedTransfer.h"
#include "transports/usb1/core/Usb1Log.h"

namespace {

template <class MakeText>
void log8(MakeText&& makeText) {
  usb1Log(logChannelUsb1Transport, 8, std::forward<MakeText>(makeText));
}

}  // namespace

Usb1BpdScanReadEndPoint::Usb1BpdScanReadEndPoint(const UsbDevice& record, const std::string& name,
                                                 const std::string& suffix, DWORD settleTime)
    : device(record),
      name(name),
      suffix(suffix),
      settleTime(settleTime),
      abortEvent(std::make_unique<Event>(false, false)) {}

Usb1BpdScanReadEndPoint::~Usb1BpdScanReadEndPoint() {
  // The owner closes first; a handle still open is not left behind.
  if (isOpen()) CloseHandle(handle);
}

DWORD Usb1BpdScanReadEndPoint::open() {
  // An open end point neither settles again nor looks at a path set since by setDevice(); a new
  // path needs close() first.
  if (isOpen()) return 0;
  const std::string path = getPath();
  // The overlapped flag lets read() wait for the transfer and the abort event together; without it
  // the read call itself would block.
  HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    log8([&] { return name + "::open: Error opening file lastErr=YVQ_" + platform::errorName(code) + "."; });
    return code;
  }
  // The handle stays local until the event exists, so a failure here leaves the end point closed
  // instead of open without an ioEvent.
  try {
    ioEvent = std::make_unique<Event>(false, false);
  } catch (const Win32Exception& failure) {
    // A code of 0 would tell the caller that the open succeeded.
    const DWORD code = failure.getCode() != 0 ? failure.getCode() : ERROR_NO_SYSTEM_RESOURCES;
    CloseHandle(opened);
    log8([&] {
      return name + "::open: Error creating overlapped event lastErr=YVQ_" + platform::errorName(code) + ".";
    });
    return code;
  }
  handle = opened;
  // Waiting on the abort event instead of sleeping lets abort() end the pause early. That wait
  // uses up the signal, which is why it is set again; open() still answers 0, and the next read()
  // then ends with ERROR_CANCELLED.
  if (settleTime > 0 && WaitForSingleObject(abortEvent->getHandle(), settleTime) == WAIT_OBJECT_0) {
    // The pause was cut short by a stop: the abort stays for the read it
    // was meant for.
    SetEvent(abortEvent->getHandle());
  }
  return 0;
}

// Must not run while a read waits, since the read uses both the handle and ioEvent: abort first
// and let the read return. A failed CloseHandle is only logged, and the members are cleared all
// the same so that the next open() starts afresh.
DWORD Usb1BpdScanReadEndPoint::close() {
  auto trace = usb1Trace(2, [&] { return name + "::close: "; });
  if (isOpen() && !CloseHandle(handle))
    log8([&] {
      return name + "::open: Error closing file handle lastErr=YVQ_" + platform::errorName(GetLastError()) + ".";
    });
  handle = INVALID_HANDLE_VALUE;
  ioEvent.reset();
  trace.setResult(0);
  return 0;
}

// Only sets the event and does not wait for the read to return. Signals do not add up: two aborts
// before a read end one read, not two.
DWORD Usb1BpdScanReadEndPoint::abort() {
  auto trace = usb1Trace(2, [&] { return name + "::abort: "; });
  SetEvent(abortEvent->getHandle());
  trace.setResult(0);
  return 0;
}

DWORD Usb1BpdScanReadEndPoint::read(unsigned char* buffer, DWORD size, DWORD& count) {
  // Cleared first so that the failing paths report no bytes.
  count = 0;
  if (!isOpen() || !ioEvent) return ERROR_INVALID_HANDLE;
  // A stop signalled together with the completion wins: an aborted scan
  // ends even when data came at the same time.
  const OverlappedTransfer::Result result =
      OverlappedTransfer::read(handle, ioEvent->getHandle(), buffer, size, {abortEvent->getHandle(), INFINITE, true});
  switch (result.end) {
    case OverlappedTransfer::End::NotStarted:
      log8([&] {
        return name + "::read: error " + std::to_string(result.error) + ", readSize=" + std::to_string(size);
      });
      return result.error;
    case OverlappedTransfer::End::Completed:
      if (result.error == 0) {
        count = result.transferred > size ? size : result.transferred;
        if (result.waited && suffix == "\\1")
          log8([&] { return name + "::read: " + hexDump(buffer, static_cast<int>(count), true); });
        return 0;
      }
      log8([&] {
        return name + "::read: Error overlapped rc=YVQ_" + platform::errorName(result.error) +
               ", readSize=" + std::to_string(size);
      });
      return result.error;
    case OverlappedTransfer::End::Stopped:
      return ERROR_CANCELLED;
    // The wait is given INFINITE, so a timeout is not expected; it shares the general failure path
    // with a failed wait.
    case OverlappedTransfer::End::TimedOut:
    case OverlappedTransfer::End::WaitFailed:
      break;
  }
  log8([&] { return name + "::read: Error default case in WaitForMultipleObjects."; });
  // Falls back to a general error so that a failed wait is not taken for a successful read.
  return result.waitError != 0 ? result.waitError : ERROR_GEN_FAILURE;
}

// For a size of 8, reads of 5, 0 and 3 bytes give a count of 8 and rc 0; the empty read in between
// is forgotten once data comes. A size of 0 answers 0 without touching the pipe.
DWORD Usb1BpdScanReadEndPoint::readComplete(unsigned char* buffer, DWORD size, DWORD& count) {
  auto trace = usb1Trace(2, [&] { return name + "::readComplete: readSize=" + std::to_string(size) + "."; });
  DWORD total = 0;
  int empty = 0;
  DWORD rc = 0;
  while (total < size) {
    DWORD got = 0;
    rc = read(buffer + total, size - total, got);
    // Bytes from earlier rounds stay in the buffer and are still reported through count.
    if (rc != 0) break;
    if (got == 0) {
      // A pipe that answers nothing time after time is treated as broken,
      // not read for ever.
      if (++empty >= kMaxEmptyReads) {
        rc = kNoProgressError;
        trace.log(" no data after " + std::to_string(empty) + " reads");
        break;
      }
      continue;
    }
    empty = 0;
    total += got;
  }
  count = total;
  trace.setResult(rc);
  return rc;
}
