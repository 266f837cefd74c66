// The state of a Cpd printer whose job was cancelled (or refused by the
// device at its start): on entry the writer's queue is dropped and the
// transport's buffered data flushed; later job data is discarded until the
// job ends, whose task flushes the printer with NUL blocks.
#pragma once

#include "service/cpd/CpdPrinterState.h"

class CpdPrinterPrintCanceled : public CpdPrinterState {
 public:
  static CpdPrinterPrintCanceled& instance();

  CpdPrinterStateCode getStateCode() const override;
  void doEnterState(CpdPrinter& printer) override;
  // Taken whole (transferred count = size) and dropped: 0.
  DWORD doPrint(CpdPrinter& printer, Data& data) override;
  DWORD doEndJob(CpdPrinter& printer) override;
};
