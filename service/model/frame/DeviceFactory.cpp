#include "service/model/frame/DeviceFactory.h"

#include "service/model/frame/DeviceFactories.h"

DeviceFactory::DeviceFactory(const std::string& key, bool registerFactory) : key(key) {
  if (registerFactory) DeviceFactories::getInstance()->add(key, this);
}

DeviceFactory::~DeviceFactory() = default;

PrinterInterface* DeviceFactory::doMakePrinter(const std::string&) { return nullptr; }

ScannerInterface* DeviceFactory::doMakeScanner(const std::string&) { return nullptr; }

HidInterface* DeviceFactory::doMakeHid(const std::string&) { return nullptr; }

Device* DeviceFactory::doMakeDevice(const std::string&) { return nullptr; }
