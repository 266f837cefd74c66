#include "transports/dov3/connect/Dov3Managers.h"

#include "export/Common/Exception.h"
#include "export/Common/LazySingleton.h"
#include "service/model/frame/Device.h"
#include "service/model/frame/NullDevice.h"
#include "transports/dov3/connect/Dov3ConnectionFactories.h"
#include "transports/dov3/connect/Dov3Visitors.h"
#include "transports/dov3/core/Dov3Log.h"

namespace {

LazySingleton<Dov3ConnectionManager> connectionManager;
LazySingleton<Dov3VisitorManager> visitorManager;

}  // namespace

Dov3ConnectionManager* Dov3ConnectionManager::getInstance() {
  return connectionManager.get([] { return std::unique_ptr<Dov3ConnectionManager>(new Dov3ConnectionManager); });
}

void Dov3ConnectionManager::destroyInstance() { connectionManager.destroy(); }

Dov3ConnectionManager::Dov3ConnectionManager() { Dov3ConnectionLookup::set(this); }

Dov3ConnectionManager::~Dov3ConnectionManager() {
  Dov3ConnectionLookup::set(nullptr);
  std::map<std::string, LinkedComponent*> left;
  {
    std::lock_guard<std::mutex> hold(lock);
    left.swap(connections);
  }
  for (auto& [name, connection] : left) Dov3ConnectionFactories::getInstance()->doUnMake(connection);
}

LinkedComponent* Dov3ConnectionManager::doGet(Device* device, const std::string& transportString,
                                              const std::string& connectionName) {
  return get(device, transportString, connectionName);
}

LinkedComponent* Dov3ConnectionManager::get(LinkedComponent* owner, const std::string& transportString,
                                            const std::string& kind) {
  Dov3ConnectionFactories* factories = Dov3ConnectionFactories::getInstance();
  std::lock_guard<std::mutex> hold(lock);
  const std::string name = factories->getConnectionName(kind, transportString);
  if (name.empty()) {
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3ConnectionManager::doGet() no factory for " + kind);
    return &NullDevice::getInstance();
  }
  LinkedComponent* connection = nullptr;
  if (const auto found = connections.find(name); found != connections.end()) {
    connection = found->second;
  } else {
    // A chain that cannot be made (a kind without a factory for this
    // device, a property text without an address, no socket) is answered
    // with the null device and never entered.
    try {
      connection = factories->doMake(owner, kind, transportString);
    } catch (const Exception& failure) {
      if (dov3LogEnabled(8)) {
        dov3Log(8, "Dov3ConnectionManager::doGet() " + kind + " exception=" +
                       std::to_string(failure.getCode()));
      }
      connection = nullptr;
    }
    if (!connection) return &NullDevice::getInstance();
    connections[name] = connection;
  }
  connection->increment();
  return connection;
}

DWORD Dov3ConnectionManager::doRelease(LinkedComponent* connection) {
  if (!connection || connection == &NullDevice::getInstance() || connection->getName() == "null") return 0;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto found = connections.begin();
    while (found != connections.end() && found->second != connection) ++found;
    // Not ours (already taken apart, or never entered): left alone.
    if (found == connections.end()) return 0;
    if (connection->decrement() > 0) return 0;
    connections.erase(found);
  }
  // Outside the lock: taking a chain apart joins its threads, which may be
  // on their way into this manager (a scan session looking for its HID
  // connection).
  Dov3ConnectionFactories::getInstance()->doUnMake(connection);
  return 0;
}

LinkedComponent* Dov3ConnectionManager::findConnection(const std::string& transportString, const std::string& kind) {
  const std::string name = Dov3ConnectionFactories::getInstance()->getConnectionName(kind, transportString);
  std::lock_guard<std::mutex> hold(lock);
  const auto found = connections.find(name);
  if (name.empty() || found == connections.end()) return nullptr;
  found->second->increment();
  return found->second;
}

bool Dov3ConnectionManager::hasConnection(const std::string& transportString, const std::string& kind) {
  const std::string name = Dov3ConnectionFactories::getInstance()->getConnectionName(kind, transportString);
  std::lock_guard<std::mutex> hold(lock);
  return !name.empty() && connections.count(name) != 0;
}

void Dov3ConnectionManager::releaseConnection(LinkedComponent* connection) { doRelease(connection); }

size_t Dov3ConnectionManager::getConnectionCount() {
  std::lock_guard<std::mutex> hold(lock);
  return connections.size();
}

Dov3VisitorManager* Dov3VisitorManager::getInstance() {
  return visitorManager.get([] { return std::unique_ptr<Dov3VisitorManager>(new Dov3VisitorManager); });
}

void Dov3VisitorManager::destroyInstance() { visitorManager.destroy(); }

Dov3VisitorManager::Dov3VisitorManager() {
  registerVisitor(new Dov3CacheVisitor);
  registerVisitor(new Dov3NpaDataVisitor);
  registerVisitor(new Dov3EscCommandVisitor);
  registerVisitor(new Dov3SetIpAddressVisitor);
  registerVisitor(new Dov3OpenHidVisitor);
  registerVisitor(new Dov3HostSettingVisitor(Dov3HostSettingVisitor::kPortname));
  registerVisitor(new Dov3HostSettingVisitor(Dov3HostSettingVisitor::kTrueEndOfJob));
}

Dov3VisitorManager::~Dov3VisitorManager() {
  for (auto& [name, prototype] : prototypes) delete prototype;
}

void Dov3VisitorManager::registerVisitor(Dov3Visitor* prototype) {
  Dov3Visitor*& entry = prototypes[prototype->getName()];
  delete entry;
  entry = prototype;
}

Visitor* Dov3VisitorManager::doGet(const std::string& name) {
  const auto found = prototypes.find(name);
  if (found != prototypes.end()) {
    if (std::unique_ptr<Dov3Visitor> copy = found->second->clone()) return copy.release();
  }
  return new Dov3PlainVisitor;
}

void Dov3VisitorManager::doRelease(Visitor* visitor) { delete visitor; }
