// The HID adapter reading reports: entering tells the upper component that
// the panel is usable (notification 2/1); close stops the reader.
#pragma once

#include "transports/usb1/hid/Usb1HidAdapterState.h"

class Usb1HidAdapterOpen : public Usb1HidAdapterState {
 public:
  static Usb1HidAdapterOpen& getInstance();

  Usb1HidAdapterOpen();

  DWORD doOpen(Usb1HidAdapter& adapter) override;
  DWORD doClose(Usb1HidAdapter& adapter) override;
  void enter(Usb1HidAdapter& adapter) override;
};
