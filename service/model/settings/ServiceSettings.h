// The values of the key "Settings\" in the module's section of the
// communication system's settings store that the device model reads at run
// time: the print writer's water marks, the Cpd printer's writer switch,
// date and host identity, and the true-end-of-job polling times. A value
// that is missing is written with its default, as the settings store does;
// nothing here throws.
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

namespace service_settings {

inline constexpr const char* kKey = "Settings\\";

// False (value = defaultValue) when the store cannot be read.
bool readLong(const char* valueName, DWORD defaultValue, DWORD& value);
DWORD readLong(const char* valueName, DWORD defaultValue);
// The stored bytes, or defaultValue when the store cannot be read.
Data readBinary(const char* valueName, const Data& defaultValue);

}  // namespace service_settings
