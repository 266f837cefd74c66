#include "service/model/events/AsyncDataClientRegistry.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LazySingleton.h"

namespace {

LazySingleton<AsyncDataClientRegistry> instance;

}  // namespace

AsyncDataClientRegistry* AsyncDataClientRegistry::getInstance() {
  return instance.get([] { return std::unique_ptr<AsyncDataClientRegistry>(new AsyncDataClientRegistry()); });
}

void AsyncDataClientRegistry::destroyInstance() { instance.destroy(); }

AsyncDataClientRegistry::AsyncDataClientRegistry() = default;

AsyncDataClientRegistry::~AsyncDataClientRegistry() = default;

DWORD AsyncDataClientRegistry::addClient(DWORD handle, const AlertClient& client) {
  CriticalSectionLock guard(lock);
  clients[{client.clientId, handle}] = client;
  return 0;
}

DWORD AsyncDataClientRegistry::removeClient(DWORD clientId, DWORD handle) {
  CriticalSectionLock guard(lock);
  clients.erase({clientId, handle});
  return 0;
}

bool AsyncDataClientRegistry::findClient(DWORD clientId, DWORD handle, AlertClient& client) {
  CriticalSectionLock guard(lock);
  const auto found = clients.find({clientId, handle});
  if (found == clients.end()) return false;
  client = found->second;
  return true;
}
