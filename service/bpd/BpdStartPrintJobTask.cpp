#include "service/bpd/BpdStartPrintJobTask.h"

#include "export/Common/FunctionTrace.h"
#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdTcpJobHeaderTask.h"
#include "service/model/settings/ServiceLog.h"

BpdStartPrintJobTask::BpdStartPrintJobTask(BpdPrinter* printer, LinkedComponent* connection, const PrintJobInfo& job)
    : StartPrintJobTask(printer, connection, job), bpdPrinter(printer) {}

BpdStartPrintJobTask::~BpdStartPrintJobTask() = default;

DWORD BpdStartPrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdStartPrintJobTask::doExecute() handle=" + std::to_string(bpdPrinter->getHandle()), 2, true);
  {
    BpdTcpJobHeaderTask header(bpdPrinter, connection);
    header.doExecute();
  }
  const DWORD result = StartPrintJobTask::doExecute();
  trace.setResult(result);
  return result;
}
