#include "transports/daz1/connection/Daz1ConnectionManager.h"

#include "export/Common/LazySingleton.h"
#include "service/model/frame/Device.h"
#include "service/model/frame/NullDevice.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/core/Daz1Log.h"

#include <memory>

namespace {

LazySingleton<Daz1ConnectionManager> instance;

}  // namespace

Daz1ConnectionManager* Daz1ConnectionManager::getInstance() {
  return instance.get([] { return std::unique_ptr<Daz1ConnectionManager>(new Daz1ConnectionManager()); });
}

// Ended after the holder's lock is let go: the connections it unmakes may be
// asking for it meanwhile.
void Daz1ConnectionManager::destroyInstance() { std::unique_ptr<Daz1ConnectionManager> ending = instance.take(); }

Daz1ConnectionManager::~Daz1ConnectionManager() {
  std::map<ULONG, LinkedComponent*> left;
  {
    std::lock_guard<std::mutex> hold(lock);
    left.swap(connections);
  }
  for (const auto& [address, connection] : left) Daz1ConnectionFactoryManager::getInstance()->unmake(connection);
}

LinkedComponent* Daz1ConnectionManager::doGet(Device* device, const std::string& transportString,
                                              const std::string& name) {
  return get(device, transportString, name);
}

LinkedComponent* Daz1ConnectionManager::get(LinkedComponent* requester, const std::string& transportString,
                                            const std::string& name) {
  if (daz1LogEnabled(2)) daz1Log(2, "Daz1ConnectionManager::doGet() name=" + name);
  LONG address = 0;
  if (getLongProperty(transportString, PropertyKey::IpAddress, address) != 0) {
    if (daz1LogEnabled(8)) daz1Log(8, "Unable to extract IP Address from transport string");
    return &NullDevice::getInstance();
  }
  std::lock_guard<std::mutex> hold(lock);
  LinkedComponent*& connection = connections[static_cast<ULONG>(address)];
  if (!connection) {
    connection = Daz1ConnectionFactoryManager::getInstance()->make(requester, name, transportString);
    if (!connection) {
      connections.erase(static_cast<ULONG>(address));
      return &NullDevice::getInstance();
    }
  }
  connection->increment();
  return connection;
}

DWORD Daz1ConnectionManager::doRelease(LinkedComponent* connection) {
  if (!connection || connection == &NullDevice::getInstance() || connection->getName() == "null") return 0;
  if (daz1LogEnabled(2)) daz1Log(2, "Daz1ConnectionManager::doRelease() name=" + connection->getName());
  bool unmake = false;
  {
    std::lock_guard<std::mutex> hold(lock);
    if (connection->decrement() != 0) return 0;
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1ConnectionManager::doRelease() " + connection->getName() + " usage count=0");
    for (auto entry = connections.begin(); entry != connections.end(); ++entry)
      if (entry->second == connection) {
        connections.erase(entry);
        unmake = true;
        break;
      }
  }
  if (unmake) Daz1ConnectionFactoryManager::getInstance()->unmake(connection);
  return 0;
}

std::size_t Daz1ConnectionManager::connectionCount() {
  std::lock_guard<std::mutex> hold(lock);
  return connections.size();
}
