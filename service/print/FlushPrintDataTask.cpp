#include "service/print/FlushPrintDataTask.h"

#include "protocols/TransportNames.h"
#include "service/model/settings/ServiceLog.h"

FlushPrintDataTask::FlushPrintDataTask(Device* device, LinkedComponent* connection)
    : device(device), connection(connection) {}

FlushPrintDataTask::~FlushPrintDataTask() = default;

DWORD FlushPrintDataTask::doExecute() {
  const DWORD result = runVisitor(device, connection, VisitorName::flushPrintBuffer, nullptr);
  if (serviceLogEnabled(logChannelServer, 8))
    serviceLog(logChannelServer, 8, "FlushPrintDataTask::doExecute: " + std::to_string(result));
  return result;
}
