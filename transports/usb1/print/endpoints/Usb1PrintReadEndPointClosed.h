// The read end point without a handle: open makes one; close does nothing
// (0); a read is refused with 1 at once (the adapter's recovery relies on it).
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointState.h"

class Usb1PrintReadEndPointClosed : public Usb1PrintReadEndPointState {
 public:
  static Usb1PrintReadEndPointClosed& getInstance();

  Usb1PrintReadEndPointClosed();

  DWORD doOpen(Usb1PrintReadEndPoint& endPoint) override;
};
