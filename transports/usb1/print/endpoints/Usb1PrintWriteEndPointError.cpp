#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointError.h"

#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointClosed.h"

Usb1PrintWriteEndPointError& Usb1PrintWriteEndPointError::getInstance() {
  static Usb1PrintWriteEndPointError state;
  return state;
}

Usb1PrintWriteEndPointError::Usb1PrintWriteEndPointError()
    : Usb1PrintWriteEndPointState("Usb1PrintWriteEndPointError") {}

DWORD Usb1PrintWriteEndPointError::doClose(Usb1PrintWriteEndPoint& endPoint) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintWriteEndPointError::doClose: "; });
  const DWORD result = endPoint.closeHandle();
  trace.setResult(result);
  if (result != 0) return result;
  endPoint.changeState(Usb1PrintWriteEndPointClosed::getInstance());
  return 0;
}
