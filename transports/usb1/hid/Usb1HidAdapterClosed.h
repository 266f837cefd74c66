// The HID adapter without an end point: open opens the panel's read end
// point and starts the reader thread (or, when the panel cannot be opened,
// goes to OpenError); close does nothing.
#pragma once

#include "transports/usb1/hid/Usb1HidAdapterState.h"

class Usb1HidAdapterClosed : public Usb1HidAdapterState {
 public:
  static Usb1HidAdapterClosed& getInstance();

  Usb1HidAdapterClosed();

  DWORD doOpen(Usb1HidAdapter& adapter) override;
  DWORD doClose(Usb1HidAdapter& adapter) override;
};
