// The DOV3 transport's settings under "Dov3\Settings\" of the communication
// system's local settings that discovery and address configuration read. A
// setting that cannot be read (no settings store in this process) counts as
// missing.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace hcp {

inline constexpr const char* kSettingsKey = "Dov3\\Settings\\";

// "HcpPort": the local UDP port of queries, answers and set-address
// requests; 0 (the system picks) when missing or out of range.
USHORT localPort();
// A string setting; false when missing.
bool readSetting(const char* name, std::string& value);
bool writeSetting(const char* name, const std::string& value);

}  // namespace hcp
