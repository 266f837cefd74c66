// Sends the start-NPA-mode command through the transport's
// "startNpaModeVisitor"; after a successful visit the command's result code
// tells the outcome.
#pragma once

#include "service/model/tasks/Task.h"

class StartNpaModeTask : public Task {
 public:
  StartNpaModeTask(Device* device, LinkedComponent* connection);
  ~StartNpaModeTask() override;

  DWORD doExecute() override;

 private:
  Device* device;
  LinkedComponent* connection;
};
