// The end of a job on a Cpd printer: a job that wrote data without its
// end-of-job marker is flushed out of the printer with NULs
// (CancelPrintJobTask), unless a write of it found the device gone;
// exchanges are allowed again; the job end command is
// sent (up to 20 tries, 1.5 s apart, and no more once the printer is gone);
// the printer is polled for the true end of the job
// (CpdTrueEndOfJobPrintTask), which notifies the clients; the job mark of
// the status cache is cleared. Run by the printing states at end job.
#pragma once

#include "platform/base/base.h"
#include "service/print/EndPrintJobTask.h"

class CpdPrinter;

class CpdEndPrintJobTask : public EndPrintJobTask {
 public:
  static constexpr int kJobEndTries = 20;
  static constexpr DWORD kJobEndPauseMs = 1500;

  CpdEndPrintJobTask(CpdPrinter* printer, LinkedComponent* connection);
  ~CpdEndPrintJobTask() override;

  // 0; the job end command's last error when it never went through; or
  // the loss of the printer during the true-end polling. The true end of
  // the job is notified in every case.
  DWORD doExecute() override;

 private:
  CpdPrinter* cpdPrinter;
};
