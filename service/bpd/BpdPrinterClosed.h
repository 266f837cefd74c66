// The state of a Bpd printer that no client has open: an open acquires the
// "bidi" connection (after rediscovering a device recorded as unverified)
// and asks the device whether it speaks NPA.
#pragma once

#include "service/bpd/BpdPrinterState.h"

class BpdPrinterClosed : public BpdPrinterState {
 public:
  static BpdPrinterClosed& instance();

  void doEnterState(BpdPrinter& printer) override;
  DWORD doOpen(BpdPrinter& printer) override;
  const char* getName() const override { return "BpdPrinterClosed"; }
};
