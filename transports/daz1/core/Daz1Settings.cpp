#include "transports/daz1/core/Daz1Settings.h"

#include "export/Common/QmxSettings.h"

namespace daz1 {

DWORD settingOrDefault(const char* name, DWORD defaultValue) {
  try {
    DWORD value = defaultValue;
    if (QmxSettings().getLongOrDefault(kSettingsKey, name, value, defaultValue, 0)) return value;
  } catch (...) {
    // No settings store (the process made no Localize): the default.
  }
  return defaultValue;
}

bool readSetting(const char* name, std::string& value) {
  try {
    return QmxSettings().getString(kSettingsKey, name, value, 0);
  } catch (...) {
    return false;
  }
}

bool writeSetting(const char* name, const std::string& value) {
  try {
    return QmxSettings().setString(kSettingsKey, name, value, 0);
  } catch (...) {
    return false;
  }
}

}  // namespace daz1
