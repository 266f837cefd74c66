#include "service/model/tasks/StartNpaModeTask.h"

#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"

StartNpaModeTask::StartNpaModeTask(Device* device, LinkedComponent* connection)
    : device(device), connection(connection) {}

StartNpaModeTask::~StartNpaModeTask() = default;

DWORD StartNpaModeTask::doExecute() {
  StartNpaModeCommand command;
  Data& request = command.getPacket();
  const DWORD result = runVisitor(device, connection, VisitorName::startNpaMode, &request);
  if (result != 0) return result;
  return request.getErrorCode();
}
