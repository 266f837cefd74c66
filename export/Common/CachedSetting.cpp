/*
 * Holds the last value and the tick of its reading in two atomics, which get() checks without a
 * lock. Only a value that is too old takes the mutex and goes to refresh().
 */
#include "export/Common/CachedSetting.h"

#include "export/Common/QmxSettings.h"

CachedSetting::CachedSetting(const std::string& key, const std::string& valueName, DWORD defaultValue, int scope)
    : key(key), valueName(valueName), defaultValue(defaultValue), scope(scope), value(defaultValue), lastRead(0) {
  refresh();
}

DWORD CachedSetting::get(DWORD maxAgeMs) { return get(maxAgeMs, GetTickCount()); }

DWORD CachedSetting::get(DWORD maxAgeMs, DWORD now) {
  // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (now - lastRead.load(std::memory_order_relaxed) > maxAgeMs) {
    std::lock_guard<std::mutex> guard(readLock);
    // Another thread may have read it while we waited.
    if (GetTickCount() - lastRead.load(std::memory_order_relaxed) > maxAgeMs) refresh();
  }
  return value.load(std::memory_order_relaxed);
}

void CachedSetting::refresh() {
  // Reading settings may change the thread's last error, which the caller may still need.
  const DWORD savedError = GetLastError();
  try {
    QmxSettings settings;
    DWORD read = 0;
    if (settings.getLongOrDefault(key, valueName, read, defaultValue, scope)) value.store(read);
  } catch (...) {
    // Without Localize there is nothing to read: the old value stays.
  }
  // Stamped after a failed read too, so failures are also retried once per period.
  lastRead.store(GetTickCount());
  SetLastError(savedError);
}
