// A request/reply exchange through a named visitor of the device's
// transport, run on a worker thread while the task observes the device. The
// base takes no packet as the reply; subclasses decide which packet answers
// (the Cpd scanner's ESC exchange, the object-store requests).
#pragma once

#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <string>

class GenericBidiTask : public Task, public Observer {
 public:
  GenericBidiTask(Device* device, LinkedComponent* connection, Data* request, Data* reply,
                  const std::string& visitorName);
  ~GenericBidiTask() override;

  DWORD doExecute() override;
  // The worker thread's body.
  [[nodiscard]] DWORD runMethod();

 protected:
  Data* request;
  Data* reply;
  Device* device;
  LinkedComponent* connection;
  std::string visitorName;
};
