#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"

#include <atomic>

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LazySingleton.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1DiscoveryVisitor.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/core/UsbDevices.h"

namespace {

LazySingleton<Usb1ConnectionFactoryManager> instance;

}  // namespace

Usb1ConnectionFactoryManager* Usb1ConnectionFactoryManager::getInstance() {
  return instance.get([] { return std::unique_ptr<Usb1ConnectionFactoryManager>(new Usb1ConnectionFactoryManager()); });
}

void Usb1ConnectionFactoryManager::destroyInstance() { instance.destroy(); }

Usb1ConnectionFactoryManager::Usb1ConnectionFactoryManager() = default;

Usb1ConnectionFactoryManager::~Usb1ConnectionFactoryManager() {
  CriticalSectionLock guard(lock);
  factories.clear();
}

void Usb1ConnectionFactoryManager::addFactory(const std::string& name, Usb1ConnectionFactory* factory) {
  CriticalSectionLock guard(lock);
  factories.emplace(name, factory);
}

void Usb1ConnectionFactoryManager::removeFactory(const std::string& name) {
  CriticalSectionLock guard(lock);
  if (factories.erase(name) == 0)
    usb1Log(logChannelUsb1Transport, 8,
            [&] { return "Usb1ConnectionFactoryManager::removeFactory(" + name + ") unable to find factory"; });
}

std::string Usb1ConnectionFactoryManager::makeFactoryKey(const std::string& connectionName, const UsbDevice& device) {
  const std::string kind = device.getDevice();
  std::string name = connectionName;
  if (kind == "BpdPrinter" && connectionName == ConnectionName::print) name = "npaWrapPrint";
  if (kind == "BpdPrinter" && connectionName == ConnectionName::bidi) name = "npaBidi";
  if (kind == "CpdPrinter" || kind == "BpdPrinter") return "printer" + name;
  // The two scanner generations build different chains for one connection
  // name, so their factories are kept apart by kind.
  if (kind == "CpdScanner") return "scanner" + name;
  if (kind == "BpdScanner") return "bpdScanner" + name;
  if (kind == "CpdHid" || kind == "BpdHid") return "hid" + name;
  return name;
}

LinkedComponent* Usb1ConnectionFactoryManager::doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                                      const std::string& transportString) {
  return make(upperPeer, connectionName, transportString, false);
}

LinkedComponent* Usb1ConnectionFactoryManager::doForceMake(LinkedComponent* upperPeer,
                                                           const std::string& connectionName,
                                                           const std::string& transportString) {
  return make(upperPeer, connectionName, transportString, true);
}

LinkedComponent* Usb1ConnectionFactoryManager::make(LinkedComponent* upperPeer, const std::string& connectionName,
                                                    const std::string& transportString, bool force) {
  auto trace = usb1Trace(2, [&] {
    return force ? "Usb1ConnectionFactoryManager::doForceMake: " : "Usb1ConnectionFactoryManager::doMake: ";
  });
  UsbDevice device(transportString);
  const std::string key = makeFactoryKey(connectionName, device);

  CriticalSectionLock guard(lock);
  auto found = factories.find(key);
  if (found == factories.end()) {
    if (trace.isEnabled()) trace.setResult("name=" + key + " not found, rc=nullConnection.");
    return &NullConnectable::getInstance();
  }
  Usb1ConnectionFactory* factory = found->second;
  if (force) return factory->doForceMake(upperPeer, key, transportString);

  std::string text = transportString;
  if (UsbDevices::getInstance()->devicePathChanged(device)) {
    // The interface came back under another path: the device object takes
    // the new transport string (and stores it) before the chain is built on it.
    text = device.getAttributes();
    if (upperPeer) {
      Usb1DiscoveryVisitor visitor(text);
      visitor.setTarget(upperPeer);
      upperPeer->doAccept(visitor);
    }
  }
  return factory->doMake(upperPeer, key, text);
}

void Usb1ConnectionFactoryManager::doUnMake(LinkedComponent* connection) {
  if (!connection) return;
  const std::string name = connection->getName();
  auto trace = usb1Trace(2, [&] { return "Usb1ConnectionFactoryManager::doUnmake: " + name + "):"; });
  Usb1ConnectionFactory* factory = nullptr;
  {
    CriticalSectionLock guard(lock);
    auto found = factories.find(name);
    if (found != factories.end()) factory = found->second;
  }
  if (!factory) {
    trace.setResult("No factory found.");
    return;
  }
  // Outside the lock: unmaking joins the chain's reader thread, which may be
  // asking this manager for a connection of a rediscovery. Factories live
  // until the transport stops, after every connection is gone.
  factory->doUnMake(connection);
}
