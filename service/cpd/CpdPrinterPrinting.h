// The state of a Cpd printer while a job runs: data is written on the job's
// "print" connection, the end-of-job marker (1B 2A 82 00 00 00 00 AC) is
// watched for at the end of what reached the device, a write error
// moves the job to CpdPrinterPrintingError, a cancel to
// CpdPrinterPrintCanceled and the end of the job back to CpdPrinterOpen.
#pragma once

#include "service/cpd/CpdPrinterState.h"

class CpdPrinterPrinting : public CpdPrinterState {
 public:
  static CpdPrinterPrinting& instance();

  CpdPrinterStateCode getStateCode() const override;
  // Notifies 1; the next written buffer notifies 5 again.
  void doEnterState(CpdPrinter& printer) override;
  DWORD doPrint(CpdPrinter& printer, Data& data) override;
  DWORD doEndJob(CpdPrinter& printer) override;
  DWORD doCancelPrint(CpdPrinter& printer) override;

  void setBidiAllowed(CpdPrinter& printer, bool allowed);
};
