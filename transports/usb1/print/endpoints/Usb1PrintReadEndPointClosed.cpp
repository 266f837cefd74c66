/*
 * Opens the read pipe by joining the device path and the pipe suffix, then makes the event that
 * its overlapped reads wait on. Only when both exist does the end point move to Open; on a failure
 * it stays Closed with no handle, so the open can be tried again.
 */
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointClosed.h"

#include "export/Common/Event.h"
#include "platform/files/files.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointOpen.h"

Usb1PrintReadEndPointClosed& Usb1PrintReadEndPointClosed::getInstance() {
  static Usb1PrintReadEndPointClosed state;
  return state;
}

Usb1PrintReadEndPointClosed::Usb1PrintReadEndPointClosed()
    : Usb1PrintReadEndPointState("Usb1PrintReadEndPointClosed") {}

DWORD Usb1PrintReadEndPointClosed::doOpen(Usb1PrintReadEndPoint& endPoint) {
  const std::string path = endPoint.getDevicePath() + endPoint.getPipeSuffix();
  // Overlapped, so that a read can end on the owner's stop event.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Taken at once, because the logging that follows may change the thread's last error.
    const DWORD code = GetLastError();
    usb1Log(logChannelUsb1Transport, 8, [&] {
      return "Usb1PrintReadEndPointClosed::doOpen: CreateFile failed, lastErr=" + std::to_string(code) + ".";
    });
    return code;
  }
  // Stored before the event is made, so that closeHandle can release it if that fails.
  endPoint.handle = handle;
  try {
    endPoint.readEvent = std::make_unique<Event>(true, false);
  } catch (...) {
    // Read before closeHandle can overwrite it; if no system error was recorded, the caller still
    // gets a code other than 0.
    const DWORD code = GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
    endPoint.closeHandle();
    return code;
  }
  endPoint.changeState(Usb1PrintReadEndPointOpen::getInstance());
  return 0;
}
