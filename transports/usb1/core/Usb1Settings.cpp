/*
 * Reads settings through a QmxSettings object made for the one call, and turns failures,
 * exceptions included, into the default or an empty string.
 */
#include "transports/usb1/core/Usb1Settings.h"

#include <new>

#include "export/Common/QmxSettings.h"

namespace Usb1Settings {

namespace {
constexpr int kLocal = 0;
}  // namespace

DWORD getLong(const char* valueName, DWORD defaultValue) {
  try {
    QmxSettings settings;
    // Starts as the default and is handed out only when the read succeeds.
    DWORD value = defaultValue;
    if (!settings.getLongOrDefault(kKey, valueName, value, defaultValue, kLocal)) return defaultValue;
    return value;
  } catch (...) {
    // Without the localisation object (or memory) there are no settings:
    // the reader keeps its default.
    return defaultValue;
  }
}

std::string getString(const char* valueName) {
  try {
    QmxSettings settings;
    std::string value;
    if (!settings.getString(kKey, valueName, value, kLocal)) return {};
    return value;
  } catch (...) {
    return {};
  }
}

// Only the read size replaces a stored 0, here by 512; writeSize returns what is stored.
DWORD readSize() {
  const DWORD value = getLong(kReadSize, kDefaultReadSize);
  return value == 0 ? kDefaultReadSize : value;
}

DWORD writeSize() { return getLong(kWriteSize, kDefaultWriteSize); }

}  // namespace Usb1Settings
