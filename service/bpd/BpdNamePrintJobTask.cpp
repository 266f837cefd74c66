#include "service/bpd/BpdNamePrintJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdPrinter.h"
#include "service/model/settings/ServiceLog.h"

BpdNamePrintJobTask::BpdNamePrintJobTask(BpdPrinter* printer, LinkedComponent* connection)
    : printer(printer), connection(connection) {}

BpdNamePrintJobTask::~BpdNamePrintJobTask() = default;

DWORD BpdNamePrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdNamePrintJobTask::doExecute() ", 2, true);
  if (!printer->isBidiAllowed()) {
    trace.log("BpdNamePrintJobTask::doExecute() Bidi is not allowed now");
    trace.setResult(0);
    return 0;
  }
  const PrintJobInfo& job = printer->getJobInfo();
  const long printerJobId = job.getPrinterJobId();
  NamePrintJobCommand command;
  command.setJobInfo(&printerJobId, job.getHostName(), job.getJobName(), job.getUserName(), job.getQueueName(),
                     job.getAccountNumber(), kServiceText);
  serviceLog(logChannelServer, 8, [&] {
    return "BpdNamePrintJobTask::doExecute() data=" +
           hexDump(command.getPacket().getBuffer(), command.getPacket().size(), true);
  });
  Data bytes(command.getPacket().getBuffer(), command.getPacket().size());
  const DWORD result = runVisitor(printer, connection, VisitorName::namePrintJob, &bytes);
  trace.setResult(result);
  return result;
}
