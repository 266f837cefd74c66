#include "export/Common/RegistryLogger.h"

#include <mutex>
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
  const DWORD now = GetTickCount();
  value = wanted == "startLog" ? startLogValue(now) : cachedValue(wanted, defaultValue, now);
}

DWORD RegistryLogger::startLogValue(DWORD now) {
  CachedSetting* cached = startLogReady.load(std::memory_order_acquire);
  if (!cached) {
    std::lock_guard<std::mutex> guard(readLock);
    if (!startLog) startLog = std::make_unique<CachedSetting>("Logger", "startLog", 0, kLocal);
    cached = startLog.get();
    startLogReady.store(cached, std::memory_order_release);
  }
  return cached->get(kSettingsMaxAge, now);
}

bool RegistryLogger::isEnabledAt(const LogChannel& channel, unsigned level, DWORD now) {
  if (isDisabled()) return false;
  if (level & 1u) return true;
  if (startLogValue(now) == 0) return false;
  const DWORD allMask = cachedValue(logChannelAll.name(), logChannelAll.getMask(), now);
  const DWORD channelMask = cachedValue(channel.name(), channel.getMask(), now);
  return (level & (channelMask | allMask)) != 0;
}

DWORD RegistryLogger::cachedValue(std::string_view name, DWORD defaultValue, DWORD now) {
  const int count = entryCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    Entry& entry = entries[static_cast<std::size_t>(i)];
    if (entry.name.size() != name.size() || entry.name != name) continue;
    if (now - entry.readAt.load(std::memory_order_relaxed) <= kSettingsMaxAge)
      return entry.value.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(readLock);
    if (now - entry.readAt.load(std::memory_order_relaxed) > kSettingsMaxAge) {
      entry.value.store(readValue(name, defaultValue), std::memory_order_relaxed);
      entry.readAt.store(GetTickCount(), std::memory_order_relaxed);
    }
    return entry.value.load(std::memory_order_relaxed);
  }
  std::lock_guard<std::mutex> guard(readLock);
  // Another thread may have added it meanwhile.
  const int published = entryCount.load(std::memory_order_acquire);
  for (int i = count; i < published; ++i) {
    if (entries[static_cast<std::size_t>(i)].name == name)
      return entries[static_cast<std::size_t>(i)].value.load(std::memory_order_relaxed);
  }
  const DWORD value = readValue(name, defaultValue);
  if (published < kEntries) {
    Entry& entry = entries[static_cast<std::size_t>(published)];
    entry.name.assign(name);
    entry.value.store(value, std::memory_order_relaxed);
    entry.readAt.store(GetTickCount(), std::memory_order_relaxed);
    entryCount.store(published + 1, std::memory_order_release);
  }
  return value;
}

DWORD RegistryLogger::readValue(std::string_view name, DWORD defaultValue) {
  const DWORD savedError = GetLastError();
  DWORD read = defaultValue;
  if (!settings.getLongOrDefault("Logger", std::string(name), read, defaultValue, kLocal)) read = defaultValue;
  SetLastError(savedError);
  return read;
}
