// The end of a job on a Bpd printer: the ordinary job end, then, while the
// printer allows bidirectional traffic, the switch back into NPA mode. Run
// by the Bpd printer's job states.
#pragma once

#include "service/print/EndPrintJobTask.h"

class BpdPrinter;

class BpdEndPrintJobTask : public EndPrintJobTask {
 public:
  BpdEndPrintJobTask(BpdPrinter* printer, LinkedComponent* connection);
  ~BpdEndPrintJobTask() override;

  // The job end's result.
  DWORD doExecute() override;

 private:
  BpdPrinter* bpdPrinter;
};
