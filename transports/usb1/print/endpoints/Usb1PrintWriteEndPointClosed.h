// The write end point without a handle: open makes one; close does nothing
// (0); writes are refused.
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointState.h"

class Usb1PrintWriteEndPointClosed : public Usb1PrintWriteEndPointState {
 public:
  static Usb1PrintWriteEndPointClosed& getInstance();

  Usb1PrintWriteEndPointClosed();

  DWORD doOpen(Usb1PrintWriteEndPoint& endPoint) override;
  DWORD doClose(Usb1PrintWriteEndPoint& endPoint) override;
};
