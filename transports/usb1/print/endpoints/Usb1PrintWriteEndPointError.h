// The write end point after a failed write (or a failed close): only a
// successful close leaves it; open and writes are refused.
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointState.h"

class Usb1PrintWriteEndPointError : public Usb1PrintWriteEndPointState {
 public:
  static Usb1PrintWriteEndPointError& getInstance();

  Usb1PrintWriteEndPointError();

  DWORD doClose(Usb1PrintWriteEndPoint& endPoint) override;
};
