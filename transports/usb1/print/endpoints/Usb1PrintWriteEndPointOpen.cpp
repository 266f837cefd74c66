#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointOpen.h"

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "transports/usb1/core/OverlappedTransfer.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointClosed.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointError.h"

namespace {

constexpr const char* kOverlappedPrefix = "Usb1PrintWriteEndPointOpen::writeOverlappedData: ";

template <class MakeText>
void log8(MakeText&& makeText) {
  usb1Log(logChannelUsb1Transport, 8, std::forward<MakeText>(makeText));
}

}  // namespace

Usb1PrintWriteEndPointOpen& Usb1PrintWriteEndPointOpen::getInstance() {
  static Usb1PrintWriteEndPointOpen state;
  return state;
}

Usb1PrintWriteEndPointOpen::Usb1PrintWriteEndPointOpen() : Usb1PrintWriteEndPointState("Usb1PrintWriteEndPointOpen") {}

DWORD Usb1PrintWriteEndPointOpen::doClose(Usb1PrintWriteEndPoint& endPoint) {
  const DWORD result = endPoint.closeHandle();
  if (result != 0) {
    log8([&] {
      return "Usb1PrintWriteEndPointOpen::doClose: Unable to close handle, lastError=" + std::to_string(result) +
             ". Changing to Error state.";
    });
    endPoint.changeState(Usb1PrintWriteEndPointError::getInstance());
    return result;
  }
  endPoint.changeState(Usb1PrintWriteEndPointClosed::getInstance());
  return 0;
}

DWORD Usb1PrintWriteEndPointOpen::doWrite(Usb1PrintWriteEndPoint& endPoint, Data& data, unsigned timeout) {
  return write(endPoint, data, timeout, true);
}

DWORD Usb1PrintWriteEndPointOpen::doWrite(Usb1PrintWriteEndPoint& endPoint, Data& data) {
  return write(endPoint, data, INFINITE, false);
}

DWORD Usb1PrintWriteEndPointOpen::write(Usb1PrintWriteEndPoint& endPoint, Data& data, unsigned timeout, bool timed) {
  const DWORD size = static_cast<DWORD>(data.size());
  const unsigned char* bytes = data.getBuffer();
  // Short NPA packets (requests, not print data) are worth a line.
  if (size > 0 && size < 64 && bytes[0] == 0xA5) {
    log8([&] {
      const std::string hex = hexDump(bytes, static_cast<int>(size), true);
      if (timed)
        return "Usb1PrintWriteEndPointOpen::doWrite(dataSize=" + std::to_string(size) +
               ", timeout=" + std::to_string(timeout) + "): " + hex + ".";
      return "Usb1PrintWriteEndPointOpen::doWrite: " + hex;
    });
  }
  DWORD written = 0;
  const DWORD result = endPoint.isOverlapped() ? writeOverlappedData(endPoint, bytes, size, written, timeout)
                                               : writeData(endPoint, bytes, size, written);
  data.setTransferred(static_cast<int>(written));
  data.setErrorCode(result);
  if (result != 0) endPoint.changeState(Usb1PrintWriteEndPointError::getInstance());
  return result;
}

DWORD Usb1PrintWriteEndPointOpen::writeData(Usb1PrintWriteEndPoint& endPoint, const unsigned char* bytes, DWORD size,
                                            DWORD& written) {
  if (WriteFile(endPoint.getFileHandle(), bytes, size, &written, nullptr)) return 0;
  const DWORD code = GetLastError();
  log8([&] { return "Usb1PrintWriteEndPointOpen::writeData: Error - WriteFile lastErr=rc=" + std::to_string(code); });
  return code;
}

DWORD Usb1PrintWriteEndPointOpen::writeOverlappedData(Usb1PrintWriteEndPoint& endPoint, const unsigned char* bytes,
                                                      DWORD size, DWORD& written, unsigned timeout) {
  written = 0;
  Event* event = endPoint.writeEvent.get();
  if (!event) {
    log8([] {
      return std::string(kOverlappedPrefix) +
             "Error - creating event handle, lastErr=rc=" + std::to_string(ERROR_INVALID_HANDLE);
    });
    return ERROR_INVALID_HANDLE;
  }
  // A write without a time-out needs no event: it is waited for on the
  // handle, which carries one write at a time.
  const OverlappedTransfer::Result result = OverlappedTransfer::write(
      endPoint.getFileHandle(), timeout == INFINITE ? nullptr : event->getHandle(), bytes, size, {nullptr, timeout});
  written = result.transferred;
  switch (result.end) {
    case OverlappedTransfer::End::NotStarted:
      log8([&] {
        return std::string(kOverlappedPrefix) + "WriteFile not delayed, failed rc=" + std::to_string(result.error);
      });
      return result.error;
    case OverlappedTransfer::End::Completed:
      if (result.error != 0) {
        log8([&] {
          return std::string(kOverlappedPrefix) +
                 "GetOverlappedResult failed, lastErr=rc=" + std::to_string(result.error);
        });
        return result.error;
      }
      if (!result.waited) {
        log8([&] {
          return std::string(kOverlappedPrefix) + "wrote without waiting" + std::to_string(written) + " bytes";
        });
      } else if (written != size) {
        log8([&] { return std::string(kOverlappedPrefix) + " wrote=" + std::to_string(written) + " bytes with rc=0"; });
      }
      return 0;
    case OverlappedTransfer::End::Stopped:
    case OverlappedTransfer::End::TimedOut:
    case OverlappedTransfer::End::WaitFailed:
      break;
  }
  // The write did not end in time: it was cancelled and is reported as the
  // pending write it still was, with the bytes that went before the cancel
  // landed. A write that completed just before the cancel went out after all.
  log8([&] {
    return std::string(kOverlappedPrefix) + "Event::wait failed, lastErr=" + std::to_string(ERROR_IO_PENDING);
  });
  if (result.cancelError != 0)
    log8([&] {
      return std::string(kOverlappedPrefix) + "CancelIo failed with lastErr=" + std::to_string(result.cancelError) +
             "rc=" + std::to_string(ERROR_IO_PENDING) + ".";
    });
  return result.error == 0 ? 0 : ERROR_IO_PENDING;
}
