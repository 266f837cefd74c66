#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointClosed.h"

#include <new>

#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointOpen.h"

Usb1PrintWriteEndPointClosed& Usb1PrintWriteEndPointClosed::getInstance() {
  static Usb1PrintWriteEndPointClosed state;
  return state;
}

Usb1PrintWriteEndPointClosed::Usb1PrintWriteEndPointClosed()
    : Usb1PrintWriteEndPointState("Usb1PrintWriteEndPointClosed") {}

DWORD Usb1PrintWriteEndPointClosed::doOpen(Usb1PrintWriteEndPoint& endPoint) {
  const std::string path = endPoint.getDevicePath() + endPoint.getPipeSuffix();
  const bool overlapped =
      Usb1Settings::getLong(Usb1Settings::kUseNonoverlappedWrites, Usb1Settings::kDefaultUseNonoverlappedWrites) == 0;
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    usb1Log(logChannelUsb1Transport, 8, [&] {
      return "Usb1PrintWriteEndPointClosed::doOpen: Error opening file=" + path + "rc=" + std::to_string(code) + ".";
    });
    return code;
  }
  endPoint.handle = handle;
  endPoint.overlapped = overlapped;
  if (overlapped) {
    try {
      endPoint.writeEvent = std::make_unique<Event>(true, false);
    } catch (...) {
      const DWORD code = GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
      endPoint.closeHandle();
      usb1Log(logChannelUsb1Transport, 8, [&] {
        return "Usb1PrintWriteEndPointClosed::doOpen: Error - creating event handle, lastErr=rc=" +
               std::to_string(code);
      });
      return code;
    }
  }
  endPoint.changeState(Usb1PrintWriteEndPointOpen::getInstance());
  return 0;
}

DWORD Usb1PrintWriteEndPointClosed::doClose(Usb1PrintWriteEndPoint&) { return 0; }
