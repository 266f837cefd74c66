#include "transports/usb1/hid/Usb1HidReadEndPoint.h"

#include "export/Common/Data.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/errornames.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"

#include <new>
#include <vector>

namespace {

void log(unsigned level, const std::string& text) { usb1Log(logChannelUsb1TransportHid, level, text); }

std::string number(DWORD value) { return std::to_string(value); }

constexpr const char* kRead = "Usb1HidReadEndPoint::read: ";

}  // namespace

Usb1HidReadEndPoint::Usb1HidReadEndPoint(const UsbDevice& device)
    : UsbDevice(device), readEvent(false, false), stopReadingEvent(false, false) {}

Usb1HidReadEndPoint::~Usb1HidReadEndPoint() {
  if (readHandle != INVALID_HANDLE_VALUE) CloseHandle(readHandle);
}

DWORD Usb1HidReadEndPoint::open() {
  // A reopen keeps no stale handle behind.
  if (readHandle != INVALID_HANDLE_VALUE) close();
  HANDLE file = CreateFileA(getDevicePath().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    log(8, "Usb1HidReadEndPoint::open: Error opening file lastErr=" + number(error) + ".");
    return error;
  }
  readHandle = file;
  return 0;
}

DWORD Usb1HidReadEndPoint::close() {
  if (readHandle == INVALID_HANDLE_VALUE) {
    log(8, "Usb1HidReadEndPoint::close: file not open.");
    return 0;
  }
  if (!CloseHandle(readHandle))
    log(8, "Usb1HidReadEndPoint::close: Error closing file lastErr=" + number(GetLastError()) + ".");
  readHandle = INVALID_HANDLE_VALUE;
  return 0;
}

void Usb1HidReadEndPoint::setContinueReadingOff() {
  auto trace = FunctionTrace(usb1Logger(), &logChannelUsb1TransportHid,
                             "Usb1HidReadEndPoint::setContinueReadingOff()", 2,
                             usb1LogEnabled(logChannelUsb1TransportHid, 2));
  try {
    stopReadingEvent.set();
  } catch (const Win32Exception& e) {
    log(1, "Usb1HidReadEndPoint::setContinueReadingOff: exception " + e.toString());
  }
}

void Usb1HidReadEndPoint::updateRecord(const UsbDevice& device) { UsbDevice::operator=(device); }

void Usb1HidReadEndPoint::take(Data& data, const unsigned char* buffer, DWORD got) {
  if (got == 0) {
    log(8, std::string(kRead) + "read 0 bytes.");
    return;
  }
  data.append(buffer, static_cast<int>(got));
  data.setTransferred(static_cast<int>(got));
  usb1Log(logChannelUsb1TransportHid, 8, [&] {
    return std::string(kRead) + "read=" + hexDump(data.getBuffer(), data.size(), true) + "(" +
           std::to_string(data.size()) + " bytes)";
  });
}

void Usb1HidReadEndPoint::collectCancelled(Data& data, const unsigned char* buffer,
                                           const OverlappedTransfer::Result& result) {
  if (result.error == 0 && result.transferred > 0) {
    data.setErrorCode(0);
    take(data, buffer, result.transferred);
  }
}

void Usb1HidReadEndPoint::read(Data& data) {
  data.setErrorCode(0);
  data.setTransferred(0);
  if (readHandle == INVALID_HANDLE_VALUE) {
    log(8, std::string(kRead) + "readHandle_=INVALID_HANDLE_VALUE, rc=" + platform::errorName(ERROR_NOT_READY) + ".");
    data.setErrorCode(ERROR_NOT_READY);
    return;
  }
  // A report length of 0 would ask for nothing and answer at once, over and
  // over: read with the transport's default size instead.
  const DWORD size = getReadPacketSize() > 0 ? static_cast<DWORD>(getReadPacketSize()) : Usb1Settings::kDefaultReadSize;
  std::vector<unsigned char> buffer;
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    log(1, std::string(kRead) + "Error getting memory, lastErr=" + number(ERROR_NOT_ENOUGH_MEMORY) + ".");
    data.setErrorCode(ERROR_NOT_ENOUGH_MEMORY);
    return;
  }

  const OverlappedTransfer::Result result = OverlappedTransfer::read(
      readHandle, readEvent.getHandle(), buffer.data(), size, {stopReadingEvent.getHandle(), kReadWait});
  switch (result.end) {
    case OverlappedTransfer::End::NotStarted:
      // Nothing is pending: waiting for the read event would only pass a
      // lost device off as a quiet one.
      log(8, std::string(kRead) + "ReadFile failed with rc=" + number(result.error) + ".");
      data.setErrorCode(result.error);
      break;
    case OverlappedTransfer::End::Completed:
      if (result.error == 0) {
        take(data, buffer.data(), result.transferred);
      } else {
        log(8, std::string(kRead) + "GetOverlappedResult() failed with rc=" + number(result.error) + ".");
        data.setErrorCode(result.error);
      }
      break;
    case OverlappedTransfer::End::Stopped:
      log(8, std::string(kRead) + "got stopReadingEvent_");
      if (result.cancelError != 0) {
        log(8, std::string(kRead) + "Error CancelIo, lastErr=" + number(result.cancelError) + ".");
        data.setErrorCode(result.cancelError);
        break;
      }
      collectCancelled(data, buffer.data(), result);
      break;
    case OverlappedTransfer::End::TimedOut:
      data.setErrorCode(ERROR_TIMEOUT);
      if (result.cancelError != 0) {
        log(8, std::string(kRead) + "WAIT_TIMEOUT - Error CancelIo(), error=" + number(result.cancelError) + ".");
        break;
      }
      collectCancelled(data, buffer.data(), result);
      break;
    case OverlappedTransfer::End::WaitFailed:
      data.setErrorCode(result.waitResult);
      log(8, std::string(kRead) + "WaitForSingleObject rc=" + number(result.waitResult) +
                 " error=" + number(result.waitError) + ".");
      if (result.cancelError != 0) {
        log(8, std::string(kRead) + "default - Error CancelIo(), error=" + number(result.cancelError) + ".");
        break;
      }
      collectCancelled(data, buffer.data(), result);
      break;
  }
}
