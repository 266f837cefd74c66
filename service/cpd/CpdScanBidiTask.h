// The ESC request/reply exchange of a Cpd scanner: the request goes out
// through the "escCommandVisitor"; the packet that the request's command
// class recognises as its response becomes the reply. A request that
// expects no response is done with the first packet that arrives.
#pragma once

#include "service/model/tasks/GenericBidiTask.h"

#include <memory>
#include <mutex>

class EscCommand;

class CpdScanBidiTask : public GenericBidiTask {
 public:
  CpdScanBidiTask(Device* device, LinkedComponent* connection, Data* request, Data* reply);
  ~CpdScanBidiTask() override;

  using GenericBidiTask::doUpdate;
  // On the transport's reader thread.
  void doUpdate(Data& packet) override;

 private:
  std::mutex commandLock;
  // Made of the request at construction; dropped once answered.
  std::unique_ptr<EscCommand> requestCommand;
};
