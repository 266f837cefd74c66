#include "service/model/settings/ServiceSettings.h"

#include "export/Common/QmxSettings.h"

namespace service_settings {

bool readLong(const char* valueName, DWORD defaultValue, DWORD& value) {
  value = defaultValue;
  try {
    QmxSettings settings;
    DWORD read = defaultValue;
    if (!settings.getLongOrDefault(kKey, valueName, read, defaultValue, 0)) return false;
    value = read;
    return true;
  } catch (...) {
    return false;
  }
}

DWORD readLong(const char* valueName, DWORD defaultValue) {
  DWORD value = defaultValue;
  readLong(valueName, defaultValue, value);
  return value;
}

Data readBinary(const char* valueName, const Data& defaultValue) {
  try {
    QmxSettings settings;
    Data value;
    if (settings.getBinaryOrDefault(kKey, valueName, value, defaultValue, 0)) return value;
  } catch (...) {
  }
  return defaultValue;
}

}  // namespace service_settings
