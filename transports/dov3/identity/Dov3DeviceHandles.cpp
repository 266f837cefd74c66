#include "transports/dov3/identity/Dov3DeviceHandles.h"

#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Exception.h"
#include "export/Common/InterProcessLock.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "service/model/PropertyKeys.h"
#include "service/model/PropertyText.h"
#include "transports/dov3/core/Dov3Log.h"

#include <list>
#include <memory>
#include <set>

namespace {

// Made on first use, destroyed by the transport's shut-down.
CriticalSection instanceLock;
Dov3DeviceHandles* instance = nullptr;

constexpr int kSharedScope = 1;

}  // namespace

Dov3DeviceHandles* Dov3DeviceHandles::getInstance() {
  CriticalSectionLock hold(instanceLock);
  if (!instance) instance = new Dov3DeviceHandles();
  return instance;
}

void Dov3DeviceHandles::destroyInstance() {
  CriticalSectionLock hold(instanceLock);
  delete instance;
  instance = nullptr;
}

Dov3DeviceHandles::Dov3DeviceHandles()
    : Mutex(false, "QZ__DOV3HANDLES", true),
      tablePath(Localize::getInstance()->getRegistryPath(kSharedScope) + "DOV3\\") {}

bool Dov3DeviceHandles::get(const std::string& propertyText, DWORD& handle) {
  handle = 0;
  std::string address;
  LONG port = 0;
  if (getStringProperty(propertyText, PropertyKey::Address, address) != 0 ||
      getLongProperty(propertyText, PropertyKey::IpPort, port) != 0)
    return false;
  const std::string name = address + "_" + std::to_string(static_cast<DWORD>(port));
  try {
    InterProcessLock hold(*this);
    RegistryKey table(tablePath, true);
    std::list<std::string> names;
    table.getValueNames(names);
    std::set<DWORD> taken;
    for (const std::string& each : names) {
      DWORD value = 0;
      if (!table.getValue(each, value)) continue;
      if (each == name) {
        handle = value;
        return true;
      }
      taken.insert(value);
    }
    // The number after the count, or the next one after it that no device
    // holds (the count wraps after 2047 devices).
    const DWORD first = static_cast<DWORD>(names.size() + 1);
    for (DWORD step = 0; step <= kNumberMask; ++step) {
      const DWORD candidate = kHandleBase | ((first + step) & kNumberMask);
      if (taken.count(candidate)) continue;
      table.setValue(name, candidate);
      handle = candidate;
      return true;
    }
    dov3Log(1, "Dov3DeviceHandles::get() no free handle for " + name);
    return false;
  } catch (const Exception& e) {
    dov3Log(1, "Dov3DeviceHandles::get() exception=" + std::to_string(static_cast<DWORD>(e.getCode())));
    return false;
  }
}
