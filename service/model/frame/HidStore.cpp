#include "service/model/frame/HidStore.h"

#include "export/Common/LazySingleton.h"
#include "service/model/frame/PersistentDeviceLoader.h"

namespace {

LazySingleton<HidStore> instance;

}  // namespace

DWORD HidStoreKind::recreate(DWORD handle) { return PersistentDeviceLoader::getInstance()->recreateHid(handle); }

HidStore* HidStore::getInstance() {
  return instance.get([] { return std::unique_ptr<HidStore>(new HidStore()); });
}

void HidStore::destroyInstance() { instance.destroy(); }
