// The fake transport's connection manager: one connection per (device
// handle, channel name), kept until the plug-in is uninitialised; it
// remembers which device holds connections of a handle, for the deliveries.
#pragma once

#include "platform/base/base.h"
#include "service/model/plugins/ConnectionManager.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class FakeConnection;

class FakeConnectionManager : public ConnectionManager {
 public:
  FakeConnectionManager();
  ~FakeConnectionManager() override;

  LinkedComponent* doGet(Device* device, const std::string& transportString,
                         const std::string& connectionName) override;
  DWORD doRelease(LinkedComponent* connection) override;

 private:
  std::mutex mutex;
  std::map<std::pair<DWORD, std::string>, std::unique_ptr<FakeConnection>> connections;
};
