// The state of a Bpd printer while its job's data go out: the first buffer
// of a job reveals the account number and sends the job's name; every
// buffer is written on the job's connection, and a failed write moves to
// BpdPrinterPrintingError. A cancel changes nothing; the end of the job
// returns to BpdPrinterOpen.
#pragma once

#include "service/bpd/BpdPrinterState.h"

class BpdPrinterPrinting : public BpdPrinterState {
 public:
  static BpdPrinterPrinting& instance();

  void doEnterState(BpdPrinter& printer) override;
  DWORD doPrint(BpdPrinter& printer, Data& data) override;
  DWORD doEndJob(BpdPrinter& printer) override;
  DWORD doCancelPrint(BpdPrinter& printer) override;
  DWORD doExchangeNpa(BpdPrinter& printer, Data& request, Data& reply) override;
  const char* getName() const override { return "BpdPrinterPrinting"; }
};
