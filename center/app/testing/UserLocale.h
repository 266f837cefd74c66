// The user's locale as the center reads it, for the center's tests. Header
// only.
#pragma once

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace center::app::testing {

// The user's locale as the center reads it for its language and units
// ("00000409": English, inches). Call under ASSERT_NO_FATAL_FAILURE.
inline void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

}  // namespace center::app::testing
