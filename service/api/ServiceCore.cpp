#include "service/api/ServiceCore.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "platform/modules/modules.h"
#include "service/bpd/BpdPrinterFactory.h"
#include "service/bpd/BpdScannerFactory.h"
#include "service/cpd/CpdPrinterFactory.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/cpd/CpdScannerFactory.h"
#include "service/model/events/AsyncDataClientRegistry.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/frame/DeviceFactory.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/frame/ScannerStore.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/plugins/Transports.h"
#include "service/panel/CpdHidFactory.h"
#include "service/print/JobStateStore.h"

#include <atomic>
#include <vector>

namespace {

CriticalSection instanceLock;
ServiceCore* instance = nullptr;
std::atomic<bool> created{false};

void moduleAnchor() {}

// The device factories, made once per load of the library in
// the order Cpd printer, scanner and panel, then Bpd printer and scanner.
// Each registers itself when made; a start after a stop registers the same
// objects with the new, empty registry, so that devices can be made again.
std::vector<DeviceFactory*> makeDeviceFactories() {
  static CpdPrinterFactory cpdPrinters(true);
  static CpdScannerFactory cpdScanners(true);
  static CpdHidFactory cpdHids(true);
  static BpdPrinterFactory bpdPrinters(true);
  static BpdScannerFactory bpdScanners(true);
  return {&cpdPrinters, &cpdScanners, &cpdHids, &bpdPrinters, &bpdScanners};
}

void registerDeviceFactories() {
  static const std::vector<DeviceFactory*> factories = makeDeviceFactories();
  DeviceFactories* registry = DeviceFactories::getInstance();
  for (DeviceFactory* factory : factories) registry->add(factory->getKey(), factory);
}

}  // namespace

// When the library is unloaded while the service is stopped, the objects
// that exports made without a running service (installation, transports,
// look-ups) go with it, through the stop of a core that adopts them. Made
// at the first use of the library, after every lock of the objects it
// tears down, so that it is destroyed before them.
struct ServiceCore::UnloadCleanup {
  ~UnloadCleanup() {
    if (!created.load()) ServiceCore adopted(Start::Adopt);
  }
};

namespace {

void armUnloadCleanup() { static ServiceCore::UnloadCleanup cleanup; }

// Cleared when the library's static objects end: at the process's exit they
// end before the library's detach runs, at an unload after it.
bool staticsAlive = true;
struct StaticsEnd {
  ~StaticsEnd() { staticsAlive = false; }
} staticsEnd;

// A host that frees the library while the service still runs (no last
// stop) would leave the core's threads and transport plug-ins running on
// unmapped code and its objects unreachable: the detach runs the stop
// first, while every object it uses is still there. At the process's exit
// nothing is stopped, as before.
__attribute__((destructor)) void stopAtDetach() {
  if (!staticsAlive || !ServiceCore::exists()) return;
  BasicLogger::disable();
  ServiceCore::destroyInstance();
}

}  // namespace

HINSTANCE serviceModuleHandle() {
  armUnloadCleanup();
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&moduleAnchor), &module))
    return nullptr;
  return module;
}

ServiceCore* ServiceCore::getInstance() {
  if (created.load(std::memory_order_acquire)) return instance;
  CriticalSectionLock guard(instanceLock);
  if (!instance) {
    instance = new ServiceCore(Start::Make);
    created.store(true, std::memory_order_release);
  }
  return instance;
}

void ServiceCore::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  created.store(false, std::memory_order_release);
  delete instance;
  instance = nullptr;
}

bool ServiceCore::exists() { return created.load(std::memory_order_acquire); }

ServiceCore::ServiceCore(Start start)
    : localize(start, [] { Localize::createInstance(serviceModuleHandle()); }, &Localize::destroyInstance),
      logger(start, &BasicLogger::createInstance, &BasicLogger::destroyInstance),
      persistentDeviceLoader(start, &PersistentDeviceLoader::getInstance, &PersistentDeviceLoader::destroyInstance),
      persistenceStore(start, &PersistenceStore::getInstance, &PersistenceStore::destroyInstance),
      discoveryManager(start, &DiscoveryManager::getInstance, &DiscoveryManager::destroyInstance),
      transports(start, &Transports::getInstance, &Transports::destroyInstance),
      deviceFactories(start, &registerDeviceFactories, &DeviceFactories::destroyInstance),
      hidNotificationManager(&HidNotificationManager::destroyInstance),
      hidReportManager(&HidReportManager::destroyInstance),
      cpdScannerAsyncDataManager(start, &CpdScannerAsyncDataManager::getInstance,
                                 &CpdScannerAsyncDataManager::destroyInstance),
      asyncDataClientRegistry(&AsyncDataClientRegistry::destroyInstance),
      printerStore(start, &PrinterStore::getInstance, &PrinterStore::destroyInstance),
      scannerStore(start, &ScannerStore::getInstance, &ScannerStore::destroyInstance),
      hidStore(&HidStore::destroyInstance),
      jobStateStore(start, &JobStateStore::getInstance, &JobStateStore::destroyInstance) {}
