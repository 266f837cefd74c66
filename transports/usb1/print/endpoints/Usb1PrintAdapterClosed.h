// The print adapter without pipes: open proves the write pipe and opens the
// read pipe, then starts the reader thread; close does nothing.
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintAdapterState.h"

class Usb1PrintAdapterClosed : public Usb1PrintAdapterState {
 public:
  static Usb1PrintAdapterClosed& getInstance();

  Usb1PrintAdapterClosed();

  DWORD doOpen(Usb1PrintAdapter& adapter) override;
  DWORD doClose(Usb1PrintAdapter& adapter) override;
};
