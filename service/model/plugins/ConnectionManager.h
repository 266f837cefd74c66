// The base of the transports' connection managers, which hand out the
// transport connection of a device for a channel name ("bidi", "print",
// "configuration" ...) and take it back. Here every request is answered with
// the process's null device and a release does nothing.
#pragma once

#include "platform/base/base.h"

#include <string>

class Device;
class LinkedComponent;

class ConnectionManager {
 public:
  ConnectionManager();
  virtual ~ConnectionManager();

  virtual LinkedComponent* doGet(Device* device, const std::string& transportString,
                                 const std::string& connectionName);
  // 0 here.
  virtual DWORD doRelease(LinkedComponent* connection);
  // A new connection even where one could be shared; doGet here.
  virtual LinkedComponent* doForceGet(Device* device, const std::string& transportString,
                                      const std::string& connectionName);
};
