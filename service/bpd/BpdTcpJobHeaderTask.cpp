#include "service/bpd/BpdTcpJobHeaderTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdPrinter.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

BpdTcpJobHeaderTask::BpdTcpJobHeaderTask(BpdPrinter* printer, LinkedComponent* connection)
    : printer(printer), connection(connection) {}

BpdTcpJobHeaderTask::~BpdTcpJobHeaderTask() = default;

std::string BpdTcpJobHeaderTask::buildHeader(BpdPrinter& printer) {
  const PrintJobInfo& job = printer.getJobInfo();
  const std::string own = printer.getTransportString();
  std::string queueNumber;
  if (getStringProperty(own, PropertyKey::QueueNumber, queueNumber) != 0) queueNumber.clear();
  LONG trueEndOfJob = 0;
  if (getLongProperty(own, PropertyKey::TrueEndOfJob, trueEndOfJob) != 0) trueEndOfJob = 0;
  std::string header;
  setStringPropertyIfWriteable(header, PropertyKey::HostName, job.getHostName());
  setStringPropertyIfWriteable(header, PropertyKey::JobName, job.getJobName());
  setStringPropertyIfWriteable(header, PropertyKey::UserName, job.getUserName());
  setStringPropertyIfWriteable(header, PropertyKey::QueueName, job.getQueueName());
  setStringPropertyIfWriteable(header, PropertyKey::QueueNumber, queueNumber);
  setLongPropertyIfWriteable(header, PropertyKey::SpoolerJobId, job.getSpoolerJobId());
  setLongPropertyIfWriteable(header, PropertyKey::NpaSupported, printer.isNpaMode() ? 1 : 0);
  setLongPropertyIfWriteable(header, PropertyKey::TrueEndOfJob, trueEndOfJob);
  return header;
}

DWORD BpdTcpJobHeaderTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdTcpJobHeaderTask::doExecute() ", 2, true);
  Data header(buildHeader(*printer));
  DWORD result = runVisitor(printer, connection, VisitorName::jobHeader, &header);
  // A transport that does not handle job headers does not fail the job.
  if (result == 1) result = 0;
  trace.setResult(result);
  return result;
}
