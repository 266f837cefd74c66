// The process's logger: switches and level masks come from the key "Logger"
// of the module's Local section ("startLog", "All", one value per channel,
// the three header switches), each read at most every ten seconds. A missing
// value is created with its default, so the key fills itself with every
// switch in use. Cached values are read without a lock, so that asking about
// a disabled level stays cheap on every hot path.
#pragma once

#include "export/Common/BasicLogger.h"
#include "export/Common/CachedSetting.h"
#include "export/Common/QmxSettings.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class RegistryLogger : public BasicLogger {
 public:
  explicit RegistryLogger(const std::string& fileName);
  ~RegistryLogger() override;

  void getSetting(const char* name, unsigned& value, unsigned defaultValue) override;
  // "startLog"; `now` is the caller's tick count.
  DWORD startLogValue(DWORD now);
  // What isEnabled answers, with one tick count for every cached read.
  bool isEnabledAt(const LogChannel& channel, unsigned level, DWORD now);

 private:
  // One cached value. Name and default are written before the entry is
  // published and never change; value and time are refreshed in place.
  struct Entry {
    std::string name;
    std::atomic<DWORD> value{0};
    std::atomic<DWORD> readAt{0};
  };
  static constexpr int kEntries = 64;

  DWORD cachedValue(std::string_view name, DWORD defaultValue, DWORD now);
  DWORD readValue(std::string_view name, DWORD defaultValue);

  QmxSettings settings;
  std::mutex readLock;
  std::unique_ptr<CachedSetting> startLog;
  std::atomic<CachedSetting*> startLogReady{nullptr};
  std::array<Entry, kEntries> entries;
  std::atomic<int> entryCount{0};
};
