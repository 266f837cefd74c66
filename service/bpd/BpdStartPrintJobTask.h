// The start of a job on a Bpd printer: the job header goes to the device
// first (its refusal does not stop the job), then the ordinary job start.
// Run by BpdPrinterOpen on the caller's stack.
#pragma once

#include "service/print/StartPrintJobTask.h"

class BpdPrinter;

class BpdStartPrintJobTask : public StartPrintJobTask {
 public:
  BpdStartPrintJobTask(BpdPrinter* printer, LinkedComponent* connection, const PrintJobInfo& job);
  ~BpdStartPrintJobTask() override;

  // The job start's result.
  DWORD doExecute() override;

 private:
  BpdPrinter* bpdPrinter;
};
