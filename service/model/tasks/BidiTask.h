// One NPA request/reply exchange with a printer: the request is sent through
// the transport's "npaDataVisitor" on a worker thread while the task observes
// the device; the first packet that answers the request becomes the reply.
// Used by the printer states, the print job tasks and the exchange entry
// point. Refused (1) while the printer does not allow bidirectional traffic;
// a reply that marks the command rejected gives 22.
#pragma once

#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <mutex>

class BidiTask : public Task, public Observer {
 public:
  BidiTask(Device* device, LinkedComponent* connection, Data* request, Data* reply);
  ~BidiTask() override;

  DWORD doExecute() override;
  // The worker thread's body.
  [[nodiscard]] DWORD runMethod();
  using Observer::doUpdate;
  // On the transport's reader thread.
  void doUpdate(Data& packet) override;

 protected:
  Data* request;
  Data* reply;
  Device* device;
  LinkedComponent* connection;

 private:
  // The reply is taken once per exchange; later packets leave it alone.
  std::mutex replyLock;
  bool replied = false;
};
