// A DWORD setting of the communication system's key read at most once per
// period: the logger asks for "startLog" on every query and must not go to
// the registry each time. Reading is lock-free while the value is fresh.
#pragma once

#include "platform/base/base.h"

#include <atomic>
#include <mutex>
#include <string>

class CachedSetting {
 public:
  // Reads the value at once.
  CachedSetting(const std::string& key, const std::string& valueName, DWORD defaultValue, int scope);

  // The value, read again first when more than maxAgeMs have passed since
  // the last read. A failed read keeps the old value.
  DWORD get(DWORD maxAgeMs);
  // The same with the caller's tick count, for callers that read it anyway.
  DWORD get(DWORD maxAgeMs, DWORD now);
  // Reads the value now.
  void refresh();

 private:
  std::string key;
  std::string valueName;
  DWORD defaultValue;
  int scope;
  std::atomic<DWORD> value;
  std::atomic<DWORD> lastRead;
  std::mutex readLock;
};
