// The true end of a job on a Cpd printer: while "TeojDuration" ms have not
// passed, the printer is asked every "TeojInterval" ms for its completed
// jobs until it answers with the 26-byte completion reply or is gone; then
// (also when the polling was skipped, timed out or ended by the loss) the
// clients registered for the printer's notifications hear of the job's
// true end (category 1, id 8; the payload holds the spooler job id in 16
// bits, little-endian). Run by CpdEndPrintJobTask.
#pragma once

#include "platform/base/base.h"
#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

class Printer;

class CpdTrueEndOfJobPrintTask : public Task, public Observer {
 public:
  // The completion reply's length; its content is not read.
  static constexpr int kCompletedReplySize = 26;

  CpdTrueEndOfJobPrintTask(Printer* printer, LinkedComponent* connection, bool doQueryPrinter);
  ~CpdTrueEndOfJobPrintTask() override;

  // 0, or the error of the query that found the printer gone.
  DWORD doExecute() override;

 private:
  Printer* printer;
  LinkedComponent* connection;
  bool doQueryPrinter;
};
