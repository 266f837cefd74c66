// The user's locale settings, read from the user's "Control Panel\International"
// key as the system keeps them.
#include "platform/registry/registry.h"

#include <cstring>
#include <string>

int GetLocaleInfoA(LCID /*locale*/, LCTYPE type, LPSTR data, int size) {
  if (type != LOCALE_ICOUNTRY) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::string value = "1";
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) == ERROR_SUCCESS) {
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
