#include "service/print/StartPrintJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/NpaCommands.h"
#include "service/model/frame/Printer.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/BidiTask.h"

StartPrintJobTask::StartPrintJobTask(Printer* printer, LinkedComponent* connection, const PrintJobInfo& job)
    : printer(printer), connection(connection) {
  PrintJobInfo& record = printer->getJobInfo();
  record.copyFrom(job);
  // The flag of the previous job would otherwise make the end of a job that
  // wrote nothing flush the printer with NULs.
  record.setJobStarted(false);
}

StartPrintJobTask::~StartPrintJobTask() = default;

DWORD StartPrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "StartPrintJobTask::doExecute() handle=" + std::to_string(printer->getHandle()), 2, true);
  PrintJobInfo& record = printer->getJobInfo();
  record.setPrinterJobId(0);
  JobStartCommand command;
  Data reply;
  DWORD result = 0;
  {
    BidiTask task(printer, connection, &command.getPacket(), &reply);
    result = task.doExecute();
  }
  if (result == 0) {
    long jobId = 0;
    if (!command.getPrinterJobId(reply, jobId)) jobId = 1;
    record.setPrinterJobId(static_cast<LONG>(jobId));
    if (trace.isEnabled()) trace.log(" PrinterJobId=" + std::to_string(jobId));
    trace.setResult(0);
    return 0;
  }
  if (result == 1) {
    trace.setResult(0);
    return 0;
  }
  if (serviceLogEnabled(logChannelServer, 8))
    serviceLog(logChannelServer, 8, "StartJobTask failed, rc=" + std::to_string(result));
  trace.setResult(result);
  return result;
}
