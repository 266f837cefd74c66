#include "service/model/tasks/GenericBidiTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/ThreadRunnable.h"

GenericBidiTask::GenericBidiTask(Device* device, LinkedComponent* connection, Data* request, Data* reply,
                                 const std::string& visitorName)
    : request(request), reply(reply), device(device), connection(connection), visitorName(visitorName) {}

GenericBidiTask::~GenericBidiTask() = default;

DWORD GenericBidiTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "GenericBidiTask::doExecute()", 2, true);
  const DWORD result = runCaught(this, &GenericBidiTask::runMethod);
  trace.setResult(result);
  return result;
}

DWORD GenericBidiTask::runMethod() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "GenericBidiTask::runMethod()", 2, true);
  reply->clear();
  attachTo(device);
  serviceLog(logChannelBidi, 8, [&] {
    return "GenericBidiTask::runMethod() handle=" + std::to_string(device->getHandle()) +
           " sent=" + toHexString(request->getBuffer(), request->size());
  });
  DWORD result = 1;
  try {
    result = runVisitor(device, connection, visitorName, request);
  } catch (...) {
    detachFrom(device);
    throw;
  }
  // Detaching waits for a packet being delivered right now.
  detachFrom(device);
  if (result != 0) {
    trace.log("Visitor failed");
    trace.setResult(result);
    return result;
  }
  result = request->getErrorCode();
  trace.setResult(result);
  return result;
}
