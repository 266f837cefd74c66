#include "service/model/plugins/ConnectionManager.h"

#include "service/model/frame/NullDevice.h"

ConnectionManager::ConnectionManager() = default;

ConnectionManager::~ConnectionManager() = default;

LinkedComponent* ConnectionManager::doGet(Device*, const std::string&, const std::string&) {
  return &NullDevice::getInstance();
}

DWORD ConnectionManager::doRelease(LinkedComponent*) { return 0; }

LinkedComponent* ConnectionManager::doForceGet(Device* device, const std::string& transportString,
                                               const std::string& connectionName) {
  return doGet(device, transportString, connectionName);
}
