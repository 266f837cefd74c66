// The start of a job on a Cpd printer: optionally tells the printer the
// date and the host's identity ("CpdPrinterDate", "CpdPrinterHostId"),
// starts the job (StartPrintJobTask) and marks the job in the printer's
// status cache (field 17 = 1). Run by CpdPrinterOpen at job start.
#pragma once

#include "service/print/StartPrintJobTask.h"

#include <ctime>

class CpdPrinter;

class CpdStartPrintJobTask : public StartPrintJobTask {
 public:
  CpdStartPrintJobTask(CpdPrinter* printer, LinkedComponent* connection, const PrintJobInfo& job);
  ~CpdStartPrintJobTask() override;

  DWORD doExecute() override;

  // Whole days since 2002-01-01 00:00:00 UTC of a time in seconds since
  // 1970; 0 before that day.
  static long dayCount(long long secondsSince1970);

 private:
  CpdPrinter* cpdPrinter;
};
