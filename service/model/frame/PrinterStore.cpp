#include "service/model/frame/PrinterStore.h"

#include "service/model/frame/PersistentDeviceLoader.h"

namespace {

CriticalSection instanceLock;
PrinterStore* instance = nullptr;

}  // namespace

DWORD PrinterStoreKind::recreate(DWORD handle) {
  return PersistentDeviceLoader::getInstance()->recreatePrinter(handle);
}

PrinterStore* PrinterStore::getInstance() {
  CriticalSectionLock guard(instanceLock);
  if (!instance) instance = new PrinterStore();
  return instance;
}

void PrinterStore::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  delete instance;
  instance = nullptr;
}
