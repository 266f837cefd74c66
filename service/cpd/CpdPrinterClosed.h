// The state of a Cpd printer that no client has open: an open acquires the
// "bidi" connection, allows bidirectional traffic and opens the printer,
// then ends at the device a job that a dead process left open there.
#pragma once

#include "service/cpd/CpdPrinterState.h"

class CpdPrinterClosed : public CpdPrinterState {
 public:
  static CpdPrinterClosed& instance();

  // A trace line only: entering the closed state notifies nobody.
  void doEnterState(CpdPrinter& printer) override;
  DWORD doOpen(CpdPrinter& printer) override;

 private:
  static void endJobLeftAtDevice(CpdPrinter& printer);
};
