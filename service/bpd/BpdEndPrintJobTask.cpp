#include "service/bpd/BpdEndPrintJobTask.h"

#include "export/Common/FunctionTrace.h"
#include "service/bpd/BpdPrinter.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/StartNpaModeTask.h"

BpdEndPrintJobTask::BpdEndPrintJobTask(BpdPrinter* printer, LinkedComponent* connection)
    : EndPrintJobTask(printer, connection), bpdPrinter(printer) {}

BpdEndPrintJobTask::~BpdEndPrintJobTask() = default;

DWORD BpdEndPrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdEndPrintJobTask::doExecute()", 2, true);
  const DWORD result = EndPrintJobTask::doExecute();
  if (bpdPrinter->isBidiAllowed()) {
    // The job's result stands; a printer that stays out of NPA mode answers
    // the next request with its error.
    StartNpaModeTask npaMode(bpdPrinter, connection);
    (void)npaMode.doExecute();
  }
  trace.setResult(result);
  return result;
}
