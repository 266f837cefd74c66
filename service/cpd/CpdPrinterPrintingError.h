// The state of a Cpd printer whose last job write failed: each further
// write goes to the device again, and the first that succeeds returns the
// job to CpdPrinterPrinting. A "buffer full" answer (122) holds the writer
// back for a second, so that a caller that repeats the write paces itself.
#pragma once

#include "service/cpd/CpdPrinterState.h"

class CpdPrinterPrintingError : public CpdPrinterState {
 public:
  static CpdPrinterPrintingError& instance();

  CpdPrinterStateCode getStateCode() const override;
  DWORD doPrint(CpdPrinter& printer, Data& data) override;
  DWORD doEndJob(CpdPrinter& printer) override;
  DWORD doCancelPrint(CpdPrinter& printer) override;
};
