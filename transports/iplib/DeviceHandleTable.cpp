#include "transports/iplib/DeviceHandleTable.h"

#include "export/Common/Exception.h"
#include "export/Common/InterProcessLock.h"
#include "export/Common/Mutex.h"
#include "export/Common/QmxSettings.h"

#include <list>
#include <set>

namespace {

// The shared section of the communication system's settings.
constexpr int kSharedScope = 1;

}  // namespace

DeviceHandleTable::DeviceHandleTable(DWORD base, std::string registryKey, std::string mutexName)
    : base(base), registryKey(std::move(registryKey)), mutexName(std::move(mutexName)) {}

DWORD DeviceHandleTable::get(const std::string& deviceKey, DWORD& handle) {
  handle = 0;
  try {
    Mutex mutex(false, mutexName, true);
    InterProcessLock hold(mutex);
    QmxSettings settings;
    DWORD known = 0;
    if (settings.getLong(registryKey, deviceKey, known, kSharedScope)) {
      handle = known;
      return ERROR_SUCCESS;
    }
    std::list<std::string> names;
    settings.getValueNames(registryKey, names, kSharedScope);
    std::set<DWORD> taken;
    for (const std::string& name : names) {
      DWORD value = 0;
      if (settings.getLong(registryKey, name, value, kSharedScope)) taken.insert(value);
    }
    // The number after the count, or the next one after it that no key holds.
    const DWORD first = static_cast<DWORD>(names.size()) + 1;
    for (DWORD step = 0; step <= kNumberMask; ++step) {
      const DWORD candidate = base | ((first + step) & kNumberMask);
      if (taken.count(candidate)) continue;
      if (!settings.setLong(registryKey, deviceKey, candidate, kSharedScope)) return ERROR_CANTWRITE;
      handle = candidate;
      return ERROR_SUCCESS;
    }
    return ERROR_NO_MORE_ITEMS;
  } catch (const Exception& e) {
    return e.getCode() ? e.getCode() : ERROR_REGISTRY_IO_FAILED;
  } catch (...) {
    // No settings store (no localisation object) in this process.
    return ERROR_REGISTRY_IO_FAILED;
  }
}
