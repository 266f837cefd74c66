#include "service/cpd/CpdEndPrintJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdTrueEndOfJobPrintTask.h"
#include "service/model/settings/ServiceLog.h"
#include "service/print/CancelPrintJobTask.h"

namespace {

constexpr int kJobRunningField = 17;

}  // namespace

CpdEndPrintJobTask::CpdEndPrintJobTask(CpdPrinter* printer, LinkedComponent* connection)
    : EndPrintJobTask(printer, connection), cpdPrinter(printer) {}

CpdEndPrintJobTask::~CpdEndPrintJobTask() = default;

DWORD CpdEndPrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdEndPrintJobTask::doExecute() handle=" + std::to_string(printer->getHandle()), 2, true);
  const PrintJobInfo& job = printer->getJobInfo();
  if (job.getJobStarted() && !job.getJobComplete() && cpdPrinter->getJobChannelLost()) {
    // The channel that carried the job's data was lost: a channel open again
    // belongs to no job, and NULs on it would follow the lost data as if
    // they came after what the device kept.
    trace.log(" getJobComplete = false, the job's channel was lost: no flush");
  } else if (job.getJobStarted() && !job.getJobComplete()) {
    trace.log(" getJobComplete = false");
    CancelPrintJobTask flush(printer, connection);
    flush.doExecute();
  } else if (job.getJobStarted()) {
    trace.log(" getJobComplete = true");
  } else {
    trace.log(" jobStarted = false");
  }
  cpdPrinter->setBidiAllowed(true);
  trace.log(" Calling EndPrintJobTask::doExecute");
  DWORD result = 0;
  for (int attempt = 1; attempt <= kJobEndTries; ++attempt) {
    if (printer->getJobInfo().getPrinterJobId() != 0) {
      result = EndPrintJobTask::doExecute();
    } else {
      trace.log(" not sending NPA since the printer job id is 0");
    }
    if (result == 0) break;
    if (trace.isEnabled()) trace.log(" endPrintJobTask failed rc=" + std::to_string(result));
    // A printer that went away does not come back with the job.
    if (Printer::isDeviceGone(result)) break;
    if (attempt < kJobEndTries) Sleep(kJobEndPauseMs);
  }
  bool queryPrinter = true;
  if (result != 0) {
    if (trace.isEnabled()) trace.log(" EndPrintJobTask::doExecute() rc=" + std::to_string(result));
    queryPrinter = false;
  } else {
    trace.log(" calling CpdTrueEndOfJobPrintTask");
  }
  DWORD outcome = 0;
  {
    CpdTrueEndOfJobPrintTask trueEnd(printer, connection, queryPrinter);
    outcome = trueEnd.doExecute();
  }
  cpdPrinter->setCacheField(kJobRunningField, Data(1, 0x00));
  // A job the printer never heard end is no success.
  if (result != 0) outcome = result;
  trace.setResult(outcome);
  return outcome;
}
