// The process's logger: switches and level masks come from the key "Logger"
// of the module's Local section ("startLog", "All", one value per channel,
// the three header switches), read at most every ten seconds. A missing value
// is created with its default, so the key fills itself with every switch in
// use.
#pragma once

#include "export/Common/BasicLogger.h"
#include "export/Common/CachedSetting.h"
#include "export/Common/QmxSettings.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

class RegistryLogger : public BasicLogger {
 public:
  explicit RegistryLogger(const std::string& fileName);
  ~RegistryLogger() override;

  void getSetting(const char* name, unsigned& value, unsigned defaultValue) override;

 private:
  struct Reading {
    DWORD value;
    DWORD readAt;
  };

  QmxSettings settings;
  CriticalSection readLock;
  std::unique_ptr<CachedSetting> startLog;
  std::atomic<CachedSetting*> startLogReady{nullptr};
  std::map<std::string, Reading, std::less<>> readings;
};
