/*
 * Lets an end point recover from a failed read by releasing its handle and moving to Closed. Open
 * and read are inherited and refused with 1.
 */
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointError.h"

#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointClosed.h"

Usb1PrintReadEndPointError& Usb1PrintReadEndPointError::getInstance() {
  static Usb1PrintReadEndPointError state;
  return state;
}

Usb1PrintReadEndPointError::Usb1PrintReadEndPointError() : Usb1PrintReadEndPointState("Usb1PrintReadEndPointError") {}

DWORD Usb1PrintReadEndPointError::doClose(Usb1PrintReadEndPoint& endPoint) {
  // After a failed close the handle is already forgotten, so this answers 0 and the end point
  // still reaches Closed.
  const DWORD result = endPoint.closeHandle();
  if (result != 0) {
    usb1Log(logChannelUsb1Transport, 8, [&] {
      return "Usb1PrintReadEndPointError::doClose: CloseHandle failed, lastErr=" + std::to_string(result) + ".";
    });
    return result;
  }
  endPoint.changeState(Usb1PrintReadEndPointClosed::getInstance());
  return 0;
}
