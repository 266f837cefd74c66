// The read end point after a failed read or close: only a successful close
// leaves it.
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointState.h"

class Usb1PrintReadEndPointError : public Usb1PrintReadEndPointState {
 public:
  static Usb1PrintReadEndPointError& getInstance();

  Usb1PrintReadEndPointError();

  DWORD doClose(Usb1PrintReadEndPoint& endPoint) override;
};
