/*
 * Looks a device key up in the shared settings and, when it is new, picks a free handle and stores
 * it, all under one named mutex.
 */
#include "transports/daz1/discovery/DeviceHandleTable.h"

#include "export/Common/Exception.h"
#include "export/Common/InterProcessLock.h"
#include "export/Common/Mutex.h"
#include "export/Common/QmxSettings.h"
#include "transports/daz1/core/Daz1Log.h"

#include <list>
#include <set>

namespace {

// The shared section of the communication system's settings.
constexpr int kSharedScope = 1;

}  // namespace

DeviceHandleTable::DeviceHandleTable(DWORD base, std::string registryKey, std::string mutexName,
                                     std::string logContext)
    : base(base), registryKey(std::move(registryKey)), mutexName(std::move(mutexName)), logContext(std::move(logContext)) {}

bool DeviceHandleTable::get(const std::string& deviceKey, DWORD& handle) {
  try {
    Mutex mutex(false, mutexName, true);
    // Held from the lookup to the store; otherwise two processes could both see the same handle as
    // free and give it to different keys.
    InterProcessLock hold(mutex);
    QmxSettings settings;
    if (settings.getLong(registryKey, deviceKey, handle, kSharedScope)) return true;
    std::list<std::string> names;
    settings.getValueNames(registryKey, names, kSharedScope);
    std::set<DWORD> taken;
    for (const std::string& name : names) {
      DWORD value = 0;
      if (settings.getLong(registryKey, name, value, kSharedScope)) taken.insert(value);
    }
    // With base 0x4000 and the handles 0x4001 and 0x4003 stored, the search starts at 3, skips
    // 0x4003 and yields 0x4004; with 2047 names the mask wraps the start to 0.
    DWORD counter = (static_cast<DWORD>(names.size()) + 1) & kCounterMask;
    for (DWORD tried = 0; tried <= kCounterMask; ++tried, counter = (counter + 1) & kCounterMask) {
      const DWORD candidate = base | counter;
      if (taken.count(candidate)) continue;
      // The candidate reaches the caller only after it was stored, so a failed write never hands
      // out a handle that a later call could give to another key.
      if (!settings.setLong(registryKey, deviceKey, candidate, kSharedScope)) {
        daz1Log(1, "Exception in " + logContext + " context=cannot store " + deviceKey);
        return false;
      }
      handle = candidate;
      return true;
    }
    daz1Log(1, "Exception in " + logContext + " context=no free handle for " + deviceKey);
    return false;
  } catch (const Exception& e) {
    daz1Log(1, "Exception in " + logContext + " context=" + e.getMessage());
  } catch (...) {
    daz1Log(1, "Exception in " + logContext + " context=no settings store");
  }
  return false;
}
