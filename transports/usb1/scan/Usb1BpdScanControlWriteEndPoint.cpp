/*
 * Sends blocks with blocking writes over a handle that open() creates and doClose() or the
 * destructor releases. doWrite() does not open the pipe itself, so it has to come between the two,
 * and it leaves the byte count and the error code in the Data it was given.
 */
#include "transports/usb1/scan/Usb1BpdScanControlWriteEndPoint.h"

#include "export/Common/Data.h"
#include "platform/base/errornames.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1BpdScanControlWriteEndPoint::Usb1BpdScanControlWriteEndPoint(const UsbDevice& record) : device(record) {}

Usb1BpdScanControlWriteEndPoint::~Usb1BpdScanControlWriteEndPoint() {
  if (isOpen()) CloseHandle(handle);
}

DWORD Usb1BpdScanControlWriteEndPoint::open() {
  // Opening again replaces the handle, so a path changed by setDevice() takes effect here.
  if (isOpen()) doClose();
  const std::string path = getPath();
  handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  return handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
}

DWORD Usb1BpdScanControlWriteEndPoint::doWrite(Data& data) {
  const DWORD size = static_cast<DWORD>(data.size());
  const unsigned char* bytes = data.getBuffer();
  auto trace = usb1Trace(4, [&] { return "Usb1BpdScanControlWriteEndPoint::doWrite(" + std::to_string(size) + "): "; });
  // The size test comes first so that bytes[0] is not read from an empty block.
  if (size > 0 && size < 64 && bytes[0] == 0xA5) trace.log(hexDump(bytes, static_cast<int>(size), true));
  DWORD total = 0;
  DWORD code = 0;
  if (!isOpen()) code = ERROR_INVALID_HANDLE;
  // With 100 bytes of which the first call takes 60, the second offers 40 from bytes + 60. An
  // empty block on an open pipe skips the loop and answers 0.
  while (code == 0 && total < size) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes + total, size - total, &written, nullptr)) {
      code = GetLastError();
      // A failed call must not leave the code at 0, or the block would count as sent.
      if (code == 0) code = ERROR_GEN_FAILURE;
      break;
    }
    if (written == 0) {
      code = kNoProgressError;
      break;
    }
    // The cap keeps total within size, so size - total cannot wrap around.
    total += written > size - total ? size - total : written;
  }
  data.setTransferred(static_cast<int>(total));
  data.setErrorCode(code);
  if (code != 0) trace.log("Error - WriteFile rc=YVQ_" + platform::errorName(code));
  trace.setResult(code);
  return code;
}

DWORD Usb1BpdScanControlWriteEndPoint::doClose() {
  if (!isOpen()) return 0;
  const DWORD result = CloseHandle(handle) ? 0 : GetLastError();
  // Closed once: a second close must not reach a handle that may have been
  // given to someone else by then.
  handle = INVALID_HANDLE_VALUE;
  return result;
}
