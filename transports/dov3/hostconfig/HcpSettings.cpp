#include "transports/dov3/hostconfig/HcpSettings.h"

#include "export/Common/QmxSettings.h"

namespace hcp {

namespace {
constexpr int kLocalScope = 0;
}

USHORT localPort() {
  try {
    DWORD value = 0;
    if (QmxSettings().getLong(kSettingsKey, "HcpPort", value, kLocalScope) && value <= 0xFFFF)
      return static_cast<USHORT>(value);
  } catch (...) {
  }
  return 0;
}

bool readSetting(const char* name, std::string& value) {
  try {
    return QmxSettings().getString(kSettingsKey, name, value, kLocalScope);
  } catch (...) {
    return false;
  }
}

bool writeSetting(const char* name, const std::string& value) {
  try {
    return QmxSettings().setString(kSettingsKey, name, value, kLocalScope);
  } catch (...) {
    return false;
  }
}

}  // namespace hcp
