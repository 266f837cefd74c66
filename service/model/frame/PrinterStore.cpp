#include "service/model/frame/PrinterStore.h"

#include "export/Common/LazySingleton.h"
#include "service/model/frame/PersistentDeviceLoader.h"

namespace {

LazySingleton<PrinterStore> instance;

}  // namespace

DWORD PrinterStoreKind::recreate(DWORD handle) {
  return PersistentDeviceLoader::getInstance()->recreatePrinter(handle);
}

PrinterStore* PrinterStore::getInstance() {
  return instance.get([] { return std::unique_ptr<PrinterStore>(new PrinterStore()); });
}

void PrinterStore::destroyInstance() { instance.destroy(); }
