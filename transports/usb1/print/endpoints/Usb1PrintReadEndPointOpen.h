// The read end point with its handle: each read waits for the device (or
// the stop event); a failed read leads to the Error state.
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointState.h"

class Usb1PrintReadEndPointOpen : public Usb1PrintReadEndPointState {
 public:
  static Usb1PrintReadEndPointOpen& getInstance();

  Usb1PrintReadEndPointOpen();

  DWORD doClose(Usb1PrintReadEndPoint& endPoint) override;
  DWORD doRead(Usb1PrintReadEndPoint& endPoint, Data& data) override;
};
