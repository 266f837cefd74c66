#include "service/model/frame/DeviceFactories.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LazySingleton.h"
#include "service/model/frame/DeviceFactory.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

namespace {

LazySingleton<DeviceFactories> instance;

}  // namespace

DeviceFactories* DeviceFactories::getInstance() {
  return instance.get([] { return std::unique_ptr<DeviceFactories>(new DeviceFactories()); });
}

void DeviceFactories::destroyInstance() { instance.destroy(); }

DeviceFactories::DeviceFactories() = default;

DeviceFactories::~DeviceFactories() = default;

void DeviceFactories::add(const std::string& key, DeviceFactory* factory) {
  CriticalSectionLock guard(lock);
  factories[key] = factory;
}

DeviceFactory* DeviceFactories::find(const std::string& transportString) {
  std::string kind;
  getStringProperty(transportString, PropertyKey::Device, kind);
  CriticalSectionLock guard(lock);
  const auto found = factories.find(kind);
  return found == factories.end() ? nullptr : found->second;
}

PrinterInterface* DeviceFactories::makePrinter(const std::string& transportString) {
  DeviceFactory* factory = find(transportString);
  return factory ? factory->doMakePrinter(transportString) : nullptr;
}

ScannerInterface* DeviceFactories::makeScanner(const std::string& transportString) {
  DeviceFactory* factory = find(transportString);
  return factory ? factory->doMakeScanner(transportString) : nullptr;
}

HidInterface* DeviceFactories::makeHid(const std::string& transportString) {
  DeviceFactory* factory = find(transportString);
  return factory ? factory->doMakeHid(transportString) : nullptr;
}

Device* DeviceFactories::makeDevice(const std::string& transportString) {
  DeviceFactory* factory = find(transportString);
  Device* device = factory ? factory->doMakeDevice(transportString) : nullptr;
  if (!device && serviceLogEnabled(logChannelServer, 8))
    serviceLog(logChannelServer, 8, "DeviceFactories unable to make device: " + transportString);
  return device;
}
