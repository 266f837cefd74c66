// The job end command of a printer's current job, with the printer's job
// id, on the job's connection. Run by CpdEndPrintJobTask and the Bpd print
// tasks.
#pragma once

#include "service/model/tasks/Task.h"

class Printer;

class EndPrintJobTask : public Task {
 public:
  EndPrintJobTask(Printer* printer, LinkedComponent* connection);
  ~EndPrintJobTask() override;

  // 0 (also when exchanges are not allowed), or the exchange's error.
  DWORD doExecute() override;

 protected:
  Printer* printer;
  LinkedComponent* connection;
};
