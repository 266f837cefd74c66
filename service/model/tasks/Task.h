// The base of every exchange of the service library with a device: the
// caller builds a task on its stack with the device, a transport connection
// and its buffers, runs doExecute, reads the result (a Win32 number, 0
// success) and destroys the task. Tasks that wait for the device's packets
// are also Observers of the device.
#pragma once

#include "platform/base/base.h"

#include <string>

class Data;
class Device;
class LinkedComponent;

class Task {
 public:
  Task();
  virtual ~Task() = 0;

  // 1 here.
  virtual DWORD doExecute();

 protected:
  // Runs the named visitor of the device's transport on the connection: the
  // visitor is given the data (may be null) and the device, the connection
  // accepts it, and it goes back to its manager. The visitor's result.
  [[nodiscard]] static DWORD runVisitor(Device* device, LinkedComponent* connection, const std::string& visitorName, Data* data);
};
