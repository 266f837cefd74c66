#include "service/print/DcSummaryTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/StartNpaModeTask.h"
#include "service/model/tasks/ThreadRunnable.h"

DcSummaryTask::DcSummaryTask(Device* device, LinkedComponent* connection, Data* request, Data* reply)
    : request(request), reply(reply), device(device), connection(connection) {}

DcSummaryTask::~DcSummaryTask() = default;

DWORD DcSummaryTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "DcSummaryTask::doExecute()", 2, true);
  {
    // A printer that is not in NPA mode yet does not answer the summary.
    // Its own failure shows in the summary's answer.
    StartNpaModeTask startNpaMode(device, connection);
    (void)startNpaMode.doExecute();
  }
  DcSummaryCommand command;
  *request = command.getPacket();
  DWORD result = runCaught(this, &DcSummaryTask::runMethod);
  if (result == 0) {
    long maxPacketSize = 0;
    unsigned char levels[3] = {0, 0, 0};
    const bool haveSize = command.getMaxPacketSize(*reply, maxPacketSize);
    const bool haveLevels = command.getNpaVersions(*reply, levels);
    std::string text = device->getTransportString();
    if (haveSize) setLongProperty(text, PropertyKey::MaxWritePacketSize, static_cast<LONG>(maxPacketSize));
    if (haveLevels) setByteArrayProperty(text, PropertyKey::NpaRevisionLevel, levels, 3);
    device->setTransportString(text);
    if (haveSize) {
      std::string sizeText;
      setLongProperty(sizeText, PropertyKey::MaxWritePacketSize, static_cast<LONG>(maxPacketSize));
      Data sizeData(sizeText);
      // A transport that refuses keeps writing packets of its own size.
      (void)runVisitor(device, connection, VisitorName::setMaxPacketSize, &sizeData);
    }
  }
  if (result == 1) result = 0;
  trace.setResult(result);
  return result;
}

DWORD DcSummaryTask::runMethod() {
  reply->clear();
  {
    std::lock_guard<std::mutex> guard(replyLock);
    replied = false;
  }
  attachTo(device);
  DWORD result = 1;
  try {
    result = runVisitor(device, connection, VisitorName::npaData, request);
  } catch (...) {
    detachFrom(device);
    throw;
  }
  detachFrom(device);
  if (serviceLogEnabled(logChannelServer, 8))
    serviceLog(logChannelServer, 8, "DcSummaryTask response: " + toHexString(reply->getBuffer(), reply->size()));
  if (result != 0) {
    serviceLog(logChannelServer, 8, "DcSummaryTask received no response");
    return result;
  }
  return request->getErrorCode();
}

void DcSummaryTask::doUpdate(Data& packet) {
  if (!NpaCommand(*request).matchesReply(packet)) return;
  {
    std::lock_guard<std::mutex> guard(replyLock);
    if (replied) return;
    *reply = packet;
    replied = true;
  }
  serviceLog(logChannelServer, 8, "DcSummaryTask::doUpdate");
}
