// The state of an open Bpd printer without a job: it counts opens, closes
// (the last close gives the "bidi" connection back), starts a job on the
// "print" connection and passes NPA exchanges on.
#pragma once

#include "service/bpd/BpdPrinterState.h"

class BpdPrinterOpen : public BpdPrinterState {
 public:
  static BpdPrinterOpen& instance();

  void doEnterState(BpdPrinter& printer) override;
  DWORD doOpen(BpdPrinter& printer) override;
  DWORD doClose(BpdPrinter& printer) override;
  DWORD doStartJob(BpdPrinter& printer, const PrintJobInfo& job) override;
  DWORD doExchangeNpa(BpdPrinter& printer, Data& request, Data& reply) override;
  const char* getName() const override { return "BpdPrinterOpen"; }
};
