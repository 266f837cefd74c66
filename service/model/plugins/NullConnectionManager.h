// The connection manager of a transport without a library: every request is
// answered with the process's null device, releases do nothing.
#pragma once

#include "service/model/frame/NullDevice.h"
#include "service/model/plugins/ConnectionManager.h"

class NullConnectionManager : public ConnectionManager {
 public:
  NullConnectionManager();
  ~NullConnectionManager() override;

  LinkedComponent* doGet(Device* device, const std::string& transportString,
                         const std::string& connectionName) override;
  DWORD doRelease(LinkedComponent* connection) override;

 private:
  NullDevice ownNullDevice;
};
