// The user's locale as the tests set it: where the layer keeps the locale
// settings of the root, HKCU "Control Panel\International" "Locale".
#pragma once

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace prefs::testing {

inline void SetUserLocale(const std::string& locale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale.c_str()),
                 static_cast<DWORD>(locale.size() + 1));
  RegCloseKey(key);
}

}  // namespace prefs::testing
