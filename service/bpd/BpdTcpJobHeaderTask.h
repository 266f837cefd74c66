// The job header of a Bpd printer's job: a property text with the job's
// names and ids, the printer's queue number, whether it speaks NPA and its
// true-end-of-job setting, handed to the transport's "jobHeaderVisitor".
// Run by BpdStartPrintJobTask.
#pragma once

#include <string>

#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

class BpdPrinter;

class BpdTcpJobHeaderTask : public Task, public Observer {
 public:
  BpdTcpJobHeaderTask(BpdPrinter* printer, LinkedComponent* connection);
  ~BpdTcpJobHeaderTask() override;

  // 0 when the transport took the header (or does not handle headers).
  DWORD doExecute() override;
  // The header text of the printer's current job.
  static std::string buildHeader(BpdPrinter& printer);

 private:
  BpdPrinter* printer;
  LinkedComponent* connection;
};
