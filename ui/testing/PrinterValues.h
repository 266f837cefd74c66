// Reading a printer's values back in the tests of the user-interface
// libraries, through the utility library's registry wrapper as the
// libraries write them: nothing when the key or the value is missing.
#pragma once

#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <optional>
#include <string>

namespace ui::testing {

inline std::optional<DWORD> printerNumber(const char* printer, const char* subkey, const char* name) {
  CRegistry registry;
  registry.SetFriendlyName(printer);
  DWORD value = 0;
  try {
    if (!registry.Open(nullptr, subkey, 0, KEY_READ)) return std::nullopt;
    DWORD size = sizeof value, type = 0;
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return std::nullopt;
  }
  return value;
}

inline std::optional<std::string> printerText(const char* printer, const char* subkey, const char* name) {
  CRegistry registry;
  registry.SetFriendlyName(printer);
  char value[256] = {};
  try {
    if (!registry.Open(nullptr, subkey, 0, KEY_READ)) return std::nullopt;
    DWORD size = sizeof value - 1, type = 0;
    registry.Read(reinterpret_cast<BYTE*>(value), &size, &type, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace ui::testing
