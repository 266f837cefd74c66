// The HID adapter that lost its panel (or could not open it): entering tells
// the upper component (notification 2/2) while the reader thread looks for
// the panel again; close stops that search. An open in this state starts
// over when no reader is searching (the first open failed), so that an open
// never answers success with nothing behind it.
#pragma once

#include "transports/usb1/hid/Usb1HidAdapterState.h"

class Usb1HidAdapterOpenError : public Usb1HidAdapterState {
 public:
  static Usb1HidAdapterOpenError& getInstance();

  Usb1HidAdapterOpenError();

  DWORD doOpen(Usb1HidAdapter& adapter) override;
  DWORD doClose(Usb1HidAdapter& adapter) override;
  void enter(Usb1HidAdapter& adapter) override;
};
