#include "transports/usb1/core/Usb1ConnectionManager.h"

#include <utility>
#include <vector>

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LazySingleton.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1Log.h"

namespace {

LazySingleton<Usb1ConnectionManager> instance;

void log8(const std::string& text) { usb1Log(logChannelUsb1Transport, 8, text); }

// The registry key of a transport string: its Handle in signed decimal.
bool handleKey(const std::string& transportString, std::string& key) {
  LONG handle = 0;
  if (getLongProperty(transportString, PropertyKey::Handle, handle) != 0) return false;
  key = std::to_string(handle);
  return true;
}

}  // namespace

Usb1ConnectionManager* Usb1ConnectionManager::getInstance() { return instance.get(); }

void Usb1ConnectionManager::destroy() {
  auto trace = usb1Trace(2, [] { return "Usb1ConnectionManager::destroy()"; });
  // The connections are unmade while the manager is still the instance, so
  // that getInstance() keeps answering it without the holder's lock: an
  // adapter's reader being stopped may be inside a rediscovery that asks
  // this manager for a connection of its own. They are taken out under the
  // registry lock and unmade outside it.
  instance.withExisting([](Usb1ConnectionManager* manager) {
    std::vector<std::pair<std::string, LinkedComponent*>> connections;
    {
      CriticalSectionLock registryGuard(manager->lock);
      connections.assign(manager->registry.begin(), manager->registry.end());
      manager->registry.clear();
      for (LinkedComponent* connection : manager->unregistered) connections.emplace_back("", connection);
      manager->unregistered.clear();
    }
    for (const auto& [key, connection] : connections) deleteConnection(key, connection);
  });
  instance.destroy();
}

Usb1ConnectionManager::Usb1ConnectionManager() = default;

Usb1ConnectionManager::~Usb1ConnectionManager() {
  CriticalSectionLock guard(lock);
  registry.clear();
}

LinkedComponent* Usb1ConnectionManager::doGet(Device* device, const std::string& transportString,
                                              const std::string& connectionName) {
  return get(device, transportString, connectionName);
}

LinkedComponent* Usb1ConnectionManager::doForceGet(Device* device, const std::string& transportString,
                                                   const std::string& connectionName) {
  return obtain(device, transportString, connectionName, true);
}

LinkedComponent* Usb1ConnectionManager::get(LinkedComponent* upperPeer, const std::string& transportString,
                                            const std::string& connectionName) {
  return obtain(upperPeer, transportString, connectionName, false);
}

LinkedComponent* Usb1ConnectionManager::forceGet(LinkedComponent* upperPeer, const std::string& transportString,
                                                 const std::string& connectionName) {
  auto trace = usb1Trace(2, [] { return "Usb1ConnectionManager::forceGet: "; });
  return obtain(upperPeer, transportString, connectionName, true);
}

LinkedComponent* Usb1ConnectionManager::obtain(LinkedComponent* upperPeer, const std::string& transportString,
                                               const std::string& connectionName, bool force) {
  auto trace = usb1Trace(2, [&] {
    return std::string(force ? "Usb1ConnectionManager::doForceGet(connectionName="
                             : "Usb1ConnectionManager::doGet(connectionName=") +
           connectionName + "): ";
  });
  if (force) trace.log("TransportString=" + transportString + ".");
  CriticalSectionLock guard(lock);
  LinkedComponent* connection = getConnection(transportString, connectionName);
  if (connection) {
    addConnection(connection, transportString);
  } else {
    Usb1ConnectionFactoryManager* factories = Usb1ConnectionFactoryManager::getInstance();
    connection = force ? factories->doForceMake(upperPeer, connectionName, transportString)
                       : factories->doMake(upperPeer, connectionName, transportString);
    if (!addConnection(connection, transportString) && connection && connection->getName() != ConnectionName::null)
      unregistered.insert(connection);
  }
  trace.setResult(0);
  return connection;
}

DWORD Usb1ConnectionManager::doRelease(LinkedComponent* connection) {
  const std::string name = connection ? connection->getName() : std::string();
  auto trace = usb1Trace(2, [&] { return "Usb1ConnectionManager::doRelease(" + name + "):"; });
  bool unmake = false;
  {
    CriticalSectionLock guard(lock);
    unmake = connection && (unregistered.erase(connection) != 0 || removeConnection(connection));
  }
  // Unmade outside the lock (see destroy): the chain's reader thread is
  // stopped and joined there.
  if (unmake)
    Usb1ConnectionFactoryManager::getInstance()->doUnMake(connection);
  else
    trace.log("Connection not removed from registry.");
  trace.setResult(0);
  return 0;
}

LinkedComponent* Usb1ConnectionManager::getConnection(const std::string& transportString,
                                                      const std::string& connectionName) {
  if (connectionName == ConnectionName::cache) {
    log8("Usb1ConnectionManager::getConnection: connName=cache, rc=NULL.");
    return nullptr;
  }
  std::string key;
  if (!handleKey(transportString, key)) {
    log8("Usb1ConnectionManager::getConnection: unable to get handle, rc=NULL.");
    return nullptr;
  }
  auto found = registry.find(key);
  log8("Usb1ConnectionManager::getConnection: Found connection handle=" + key + " in registry.");
  return found == registry.end() ? nullptr : found->second;
}

bool Usb1ConnectionManager::addConnection(LinkedComponent* connection, const std::string& transportString) {
  static const std::string prefix = "Usb1ConnectionManager::addConnection: ";
  if (!connection) {
    log8(prefix + "conn==NULL, NOT added to registry.");
    return false;
  }
  if (connection->getName() == ConnectionName::null) {
    log8(prefix + "conn==NullConnection, NOT added to registry.");
    return false;
  }
  std::string key;
  if (!handleKey(transportString, key)) {
    log8(prefix + "TransportString missing handle, NOT added to registry.");
    return false;
  }
  auto found = registry.find(key);
  if (found == registry.end()) {
    registry.emplace(key, connection);
    const LONG count = connection->increment();
    log8(prefix + "Connection " + key + " added, refCount=" + std::to_string(count) + ", added to registry.");
    return true;
  }
  const LONG count = found->second->increment();
  log8(prefix + connection->getName() + " found, refCount incremented, refCount=" + std::to_string(count) +
       "NOT added to registry.");
  return false;
}

bool Usb1ConnectionManager::removeConnection(LinkedComponent* connection) {
  const std::string prefix = "Usb1ConnectionManager::removeConnection(" + connection->getName() + "): ";
  if (connection->getName() == ConnectionName::null) {
    log8(prefix + "conn==NullConnection, ret=false");
    return false;
  }
  auto found = registry.begin();
  while (found != registry.end() && found->second != connection) ++found;
  if (found == registry.end()) {
    log8(prefix + "conn not in registry, rc=false.");
    return false;
  }
  const LONG count = connection->decrement();
  if (count == 0) {
    registry.erase(found);
    log8(prefix + "Conn removed from registry, rc=true.");
    return true;
  }
  log8(prefix + "ref count decremented, refCount=" + std::to_string(count) + ", rc=false.");
  return false;
}

void Usb1ConnectionManager::deleteConnection(const std::string& key, LinkedComponent* connection) {
  auto trace = usb1Trace(
      2, [&] { return "Usb1ConnectionManager::deleteConnection(" + key + "," + connection->getName() + ")"; });
  connection->close();
  Usb1ConnectionFactoryManager::getInstance()->doUnMake(connection);
}

LinkedComponent* Usb1ConnectionManager::findConnection(long handle) {
  CriticalSectionLock guard(lock);
  auto found = registry.find(std::to_string(handle));
  return found == registry.end() ? nullptr : found->second;
}

int Usb1ConnectionManager::getConnectionCount() {
  CriticalSectionLock guard(lock);
  return static_cast<int>(registry.size());
}
