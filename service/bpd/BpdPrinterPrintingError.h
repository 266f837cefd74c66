// The state of a Bpd printer whose last write failed: the next successful
// write returns to BpdPrinterPrinting, a cancel moves to
// BpdPrinterPrintCanceled, the end of the job returns to BpdPrinterOpen.
// Entering it sends notification 2 to the printer's notification clients.
#pragma once

#include "service/bpd/BpdPrinterState.h"

class BpdPrinterPrintingError : public BpdPrinterState {
 public:
  static BpdPrinterPrintingError& instance();

  void doEnterState(BpdPrinter& printer) override;
  DWORD doPrint(BpdPrinter& printer, Data& data) override;
  DWORD doEndJob(BpdPrinter& printer) override;
  DWORD doCancelPrint(BpdPrinter& printer) override;
  const char* getName() const override { return "BpdPrinterPrintingError"; }
};
