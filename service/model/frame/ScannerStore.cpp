#include "service/model/frame/ScannerStore.h"

#include "service/model/frame/PersistentDeviceLoader.h"

namespace {

CriticalSection instanceLock;
ScannerStore* instance = nullptr;

}  // namespace

DWORD ScannerStoreKind::recreate(DWORD handle) {
  return PersistentDeviceLoader::getInstance()->recreateScanner(handle);
}

ScannerStore* ScannerStore::getInstance() {
  CriticalSectionLock guard(instanceLock);
  if (!instance) instance = new ScannerStore();
  return instance;
}

void ScannerStore::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  delete instance;
  instance = nullptr;
}
