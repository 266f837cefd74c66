// The name of a Bpd printer's job: host, user, job and queue names, the
// account number and the fixed service tag, in the name-print-job command,
// handed to the transport's "namePrintJobVisitor" with the first print
// buffer of the job. Nothing is sent while the printer does not allow
// bidirectional traffic. Run by BpdPrinterPrinting.
#pragma once

#include "service/model/tasks/Task.h"

class BpdPrinter;

class BpdNamePrintJobTask : public Task {
 public:
  // The service part of the job name text.
  static constexpr const char* kServiceText = "SC:TCP 9400;";

  BpdNamePrintJobTask(BpdPrinter* printer, LinkedComponent* connection);
  ~BpdNamePrintJobTask() override;

  // 0 when the name was sent or not due; otherwise the visitor's result.
  DWORD doExecute() override;

 private:
  BpdPrinter* printer;
  LinkedComponent* connection;
};
