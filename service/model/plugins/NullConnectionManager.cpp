#include "service/model/plugins/NullConnectionManager.h"

NullConnectionManager::NullConnectionManager() = default;

NullConnectionManager::~NullConnectionManager() = default;

LinkedComponent* NullConnectionManager::doGet(Device*, const std::string&, const std::string&) {
  return &NullDevice::getInstance();
}

DWORD NullConnectionManager::doRelease(LinkedComponent*) { return 0; }
