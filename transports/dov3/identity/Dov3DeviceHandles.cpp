#include "transports/dov3/identity/Dov3DeviceHandles.h"

#include "export/Common/LazySingleton.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/core/Dov3Log.h"

namespace {

// Made on first use, destroyed by the transport's shut-down.
LazySingleton<Dov3DeviceHandles> instance;

}  // namespace

Dov3DeviceHandles* Dov3DeviceHandles::getInstance() {
  return instance.get([] { return std::unique_ptr<Dov3DeviceHandles>(new Dov3DeviceHandles()); });
}

void Dov3DeviceHandles::destroyInstance() { instance.destroy(); }

Dov3DeviceHandles::Dov3DeviceHandles() : table(kHandleBase, "DOV3\\", "QZ__DOV3HANDLES") {}

bool Dov3DeviceHandles::get(const std::string& propertyText, DWORD& handle) {
  handle = 0;
  std::string address;
  LONG port = 0;
  if (getStringProperty(propertyText, PropertyKey::Address, address) != 0 ||
      getLongProperty(propertyText, PropertyKey::IpPort, port) != 0)
    return false;
  const std::string name = address + "_" + std::to_string(static_cast<DWORD>(port));
  const DWORD result = table.get(name, handle);
  if (result == ERROR_SUCCESS) return true;
  dov3Log(1, "Dov3DeviceHandles::get() no handle for " + name + " error=" + std::to_string(result));
  return false;
}
