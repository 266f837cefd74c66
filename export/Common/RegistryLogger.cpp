#include "export/Common/RegistryLogger.h"

#include "export/Common/CriticalSectionLock.h"

#include <string_view>

namespace {
constexpr int kLocal = 0;
}

RegistryLogger::RegistryLogger(const std::string& fileName) : BasicLogger(fileName) {}

RegistryLogger::~RegistryLogger() = default;

void RegistryLogger::getSetting(const char* name, unsigned& value, unsigned defaultValue) {
  value = defaultValue;
  if (!name) return;
  const std::string_view wanted(name);
  if (wanted == "startLog") {
    CachedSetting* cached = startLogReady.load(std::memory_order_acquire);
    if (!cached) {
      CriticalSectionLock guard(readLock);
      if (!startLog) startLog = std::make_unique<CachedSetting>("Logger", "startLog", 0, kLocal);
      cached = startLog.get();
      startLogReady.store(cached, std::memory_order_release);
    }
    value = cached->get(kSettingsMaxAge);
    return;
  }
  CriticalSectionLock guard(readLock);
  const DWORD now = GetTickCount();
  auto found = readings.find(wanted);
  if (found != readings.end() && now - found->second.readAt <= kSettingsMaxAge) {
    value = found->second.value;
    return;
  }
  DWORD read = defaultValue;
  if (!settings.getLongOrDefault("Logger", name, read, defaultValue, kLocal)) read = defaultValue;
  if (found != readings.end())
    found->second = Reading{read, now};
  else
    readings.emplace(std::string(wanted), Reading{read, now});
  value = read;
}
