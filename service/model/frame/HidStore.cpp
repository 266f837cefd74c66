#include "service/model/frame/HidStore.h"

#include "service/model/frame/PersistentDeviceLoader.h"

namespace {

CriticalSection instanceLock;
HidStore* instance = nullptr;

}  // namespace

DWORD HidStoreKind::recreate(DWORD handle) { return PersistentDeviceLoader::getInstance()->recreateHid(handle); }

HidStore* HidStore::getInstance() {
  CriticalSectionLock guard(instanceLock);
  if (!instance) instance = new HidStore();
  return instance;
}

void HidStore::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  delete instance;
  instance = nullptr;
}
