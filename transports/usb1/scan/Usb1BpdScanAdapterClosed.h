// The Bpd scan adapter without pipes: open makes and opens the three end
// points and starts both reader threads; close has nothing to do.
#pragma once

#include "transports/usb1/scan/Usb1BpdScanAdapterState.h"

class Usb1BpdScanAdapterClosed : public Usb1BpdScanAdapterState {
 public:
  static Usb1BpdScanAdapterClosed& getInstance();

  Usb1BpdScanAdapterClosed();

  DWORD doOpen(Usb1BpdScanAdapter& adapter) override;
  DWORD doClose(Usb1BpdScanAdapter& adapter) override;
};
