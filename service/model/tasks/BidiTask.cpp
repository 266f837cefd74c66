#include "service/model/tasks/BidiTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "protocols/NpaCommand.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/ThreadRunnable.h"

BidiTask::BidiTask(Device* device, LinkedComponent* connection, Data* request, Data* reply)
    : request(request), reply(reply), device(device), connection(connection) {}

BidiTask::~BidiTask() = default;

DWORD BidiTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BidiTask::doExecute() handle=" + std::to_string(device->getHandle()), 2, true);
  if (!device->isBidiAllowed()) {
    trace.log(" Not currently supporting bidi, so return now");
    trace.setResult(ERROR_INVALID_FUNCTION);
    return 1;
  }
  DWORD result = runCaught(this, &BidiTask::runMethod);
  if (result == 0 && reply->size() >= NpaCommand::kMinimumSize && reply->getBuffer()[0] == NpaCommand::kStartByte &&
      (reply->getBuffer()[NpaCommand::kFlagsOffset] & NpaCommand::kRejectedFlag) != 0) {
    result = ERROR_BAD_COMMAND;
    if (trace.isEnabled()) trace.log(" resp: " + toHexString(reply->getBuffer(), reply->size()) + " command rejected");
  }
  trace.setResult(result);
  return result;
}

DWORD BidiTask::runMethod() {
  reply->clear();
  {
    std::lock_guard<std::mutex> guard(replyLock);
    replied = false;
  }
  attachTo(device);
  const std::string handle = std::to_string(device->getHandle());
  serviceLog(logChannelBidi, 8, [&] {
    return "BidiTask::runMethod() Device(" + handle + ") sent=" + toHexString(request->getBuffer(), request->size());
  });
  DWORD result = 1;
  try {
    result = runVisitor(device, connection, VisitorName::npaData, request);
  } catch (...) {
    detachFrom(device);
    throw;
  }
  // Detaching waits for a reply being delivered right now: after it, the
  // reader thread no longer touches the reply.
  detachFrom(device);
  if (result != 0) {
    serviceLog(logChannelBidi, 8, "BidiTask::runMethod() Device(" + handle + ") received no response");
    return result;
  }
  return request->getErrorCode();
}

void BidiTask::doUpdate(Data& packet) {
  NpaCommand sent(*request);
  if (!sent.matchesReply(packet)) return;
  {
    std::lock_guard<std::mutex> guard(replyLock);
    if (replied) return;
    *reply = packet;
    replied = true;
  }
  serviceLog(logChannelBidi, 8, [&] {
    return "BidiTask::doUpdate() Device(" + std::to_string(device->getHandle()) +
           ") response=" + toHexString(packet.getBuffer(), packet.size());
  });
}
