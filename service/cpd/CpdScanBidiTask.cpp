/*
 * Picks the answer to an ESC request out of the packets that arrive and copies it into the
 * caller's reply.
 */
#include "service/cpd/CpdScanBidiTask.h"

#include "export/Common/Data.h"
#include "protocols/EscCommandFactory.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/ServiceLog.h"

CpdScanBidiTask::CpdScanBidiTask(Device* device, LinkedComponent* connection, Data* request, Data* reply)
    : GenericBidiTask(device, connection, request, reply, VisitorName::escCommand),
      requestCommand(EscCommandFactory::getInstance()->makeCommand(*request)) {}

CpdScanBidiTask::~CpdScanBidiTask() = default;

void CpdScanBidiTask::doUpdate(Data& packet) {
  // Held through the whole check, so two packets cannot both be taken as the answer.
  std::lock_guard<std::mutex> guard(commandLock);
  if (!requestCommand) return;
  if (!requestCommand->requiresResponse()) {
    requestCommand.reset();
    serviceLog(logChannelBidi, 8, "CpdScanBidiTask::doUpdate() no response expected");
    return;
  }
  // A packet that does not match leaves the command in place, waiting for a later one.
  if (!requestCommand->matchesResponse(packet)) return;
  *reply = packet;
  // Dropping the command marks the exchange as answered; the null check above then ignores further
  // packets.
  requestCommand.reset();
  serviceLog(logChannelBidi, 8, [&] {
    return "CpdScanBidiTask::doUpdate() handle=" + std::to_string(device->getHandle()) +
           " response=" + toHexString(packet.getBuffer(), packet.size());
  });
}
