// The start of a print job on a printer: the job's description becomes the
// printer's job record, the job start command goes out on the job's
// connection and the printer's own job id is kept from the reply (0 while
// the printer does not allow exchanges, so that no job end is sent later).
// Run on the caller's stack by the Cpd printer's open state (through
// CpdStartPrintJobTask) and by the Bpd print tasks.
#pragma once

#include "service/model/tasks/Task.h"

class Printer;
class PrintJobInfo;

class StartPrintJobTask : public Task {
 public:
  // Copies job into the printer's record; the new job has written nothing.
  StartPrintJobTask(Printer* printer, LinkedComponent* connection, const PrintJobInfo& job);
  ~StartPrintJobTask() override;

  // 0 (also when exchanges are not allowed), or the exchange's error.
  DWORD doExecute() override;

 protected:
  Printer* printer;
  LinkedComponent* connection;
};
