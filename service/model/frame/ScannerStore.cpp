#include "service/model/frame/ScannerStore.h"

#include "export/Common/LazySingleton.h"
#include "service/model/frame/PersistentDeviceLoader.h"

namespace {

LazySingleton<ScannerStore> instance;

}  // namespace

DWORD ScannerStoreKind::recreate(DWORD handle) {
  return PersistentDeviceLoader::getInstance()->recreateScanner(handle);
}

ScannerStore* ScannerStore::getInstance() {
  return instance.get([] { return std::unique_ptr<ScannerStore>(new ScannerStore()); });
}

void ScannerStore::destroyInstance() { instance.destroy(); }
