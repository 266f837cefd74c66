#include "service/testing/FakeConnectionManager.h"

#include "platform/base/base.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeConnection.h"
#include "service/testing/FakeTransport.h"

FakeConnectionManager::FakeConnectionManager() = default;

FakeConnectionManager::~FakeConnectionManager() = default;

LinkedComponent* FakeConnectionManager::doGet(Device* device, const std::string& transportString,
                                              const std::string& connectionName) {
  LONG handle = 0;
  getLongProperty(transportString, PropertyKey::Handle, handle);
  FakeConnection* connection = nullptr;
  {
    std::lock_guard<std::mutex> guard(mutex);
    auto& slot = connections[{static_cast<DWORD>(handle), connectionName}];
    if (!slot) slot = std::make_unique<FakeConnection>(static_cast<DWORD>(handle), connectionName);
    connection = slot.get();
  }
  connection->setPeer(0, device);
  connection->setDevice(device);
  if (FakeTransport* transport = FakeTransport::current()) transport->deviceAttached(static_cast<DWORD>(handle), device);
  return connection;
}

DWORD FakeConnectionManager::doRelease(LinkedComponent* component) {
  DWORD handle = 0;
  {
    // Only connections handed out here are taken back.
    std::lock_guard<std::mutex> guard(mutex);
    bool known = false;
    for (const auto& [key, connection] : connections) {
      if (connection.get() != component) continue;
      handle = key.first;
      known = true;
      break;
    }
    if (!known) return ERROR_INVALID_HANDLE;
  }
  if (FakeTransport* transport = FakeTransport::current()) transport->deviceReleased(handle);
  return 0;
}
