// The DAZ1 transport's settings, under "Daz1\Settings\" of the
// communication system's settings. A setting that cannot be read (no
// settings store in this process) gives its default.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace daz1 {

inline constexpr const char* kSettingsKey = "Daz1\\Settings\\";
inline constexpr DWORD kDefaultNpaTimeout = 4000;

// The DWORD setting; created with the default when it is missing.
DWORD settingOrDefault(const char* name, DWORD defaultValue);
// The string setting; false when it is missing or cannot be read.
bool readSetting(const char* name, std::string& value);
bool writeSetting(const char* name, const std::string& value);

}  // namespace daz1
