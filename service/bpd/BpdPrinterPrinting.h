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
  int doPrint(BpdPrinter& printer, Data& data) override;
  int doEndJob(BpdPrinter& printer) override;
  int doCancelPrint(BpdPrinter& printer) override;
  int doExchangeNpa(BpdPrinter& printer, Data& request, Data& reply) override;
  const char* getName() const override { return "BpdPrinterPrinting"; }
};
