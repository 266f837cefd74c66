// Locale settings: the user's from the user's "Control Panel\International"
// key as the system keeps them; the locales and the date order from the
// root's settings, which tests switch.
#include "platform/registry/registry.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A locale identifier of the root's settings: up to eight hexadecimal
// digits ("0809", "00000C0C"); US English when not set or not such.
LCID localeSetting(const char* name) {
  const std::string text = platform::rootSetting(name);
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return 0x0409;
  return static_cast<LCID>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace

LCID GetUserDefaultLCID() { return localeSetting("userlocale"); }
LCID GetSystemDefaultLCID() { return localeSetting("systemlocale"); }
LANGID GetUserDefaultLangID() { return static_cast<LANGID>(GetUserDefaultLCID() & 0xFFFF); }

int GetLocaleInfoA(LCID /*locale*/, LCTYPE type, LPSTR data, int size) {
  if (type != LOCALE_ICOUNTRY && type != LOCALE_ILDATE) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::string value = "1";
  if (type == LOCALE_ILDATE) {
    const std::string order = platform::rootSetting("ildate", "0");
    value = order == "1" || order == "2" ? order : "0";
  }
  HKEY key = nullptr;
  if (type == LOCALE_ICOUNTRY &&
      RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char text[16] = {};
    DWORD kind = 0;
    DWORD length = sizeof text - 1;
    if (RegQueryValueExA(key, "iCountry", nullptr, &kind, reinterpret_cast<LPBYTE>(text), &length) == ERROR_SUCCESS &&
        kind == REG_SZ && text[0])
      value = text;
    RegCloseKey(key);
  }
  const int needed = static_cast<int>(value.size()) + 1;
  if (size == 0) return needed;
  if (!data || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, value.c_str(), static_cast<std::size_t>(needed));
  return needed;
}
