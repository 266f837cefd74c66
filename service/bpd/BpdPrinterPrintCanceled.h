// The state of a Bpd printer whose failed job was cancelled: it takes no
// more data and no exchanges; the end of the job gives the job's connection
// back and returns to BpdPrinterOpen (so that the printer can take the next
// job).
#pragma once

#include "service/bpd/BpdPrinterState.h"

class BpdPrinterPrintCanceled : public BpdPrinterState {
 public:
  static BpdPrinterPrintCanceled& instance();

  void doEnterState(BpdPrinter& printer) override;
  DWORD doEndJob(BpdPrinter& printer) override;
  const char* getName() const override { return "BpdPrinterPrintCanceled"; }
};
