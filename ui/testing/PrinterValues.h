// Reading a printer's values back in the tests of the user-interface
// libraries, through the utility library's registry wrapper as the
// libraries write them: nothing when the key or the value is missing. And
// the printer's machine key as its installation leaves it.
#pragma once

#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstring>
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

// The printer's driver data on the machine, naming the printer: where the
// registry wrapper finds the settings of an installed printer.
inline bool installPrinterKey(const char* printer) {
  HKEY key = nullptr;
  const std::string path = std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\") + printer +
                           "\\PrinterDriverData";
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LONG set = RegSetValueExA(key, "OriginalFriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(printer),
                                  static_cast<DWORD>(std::strlen(printer) + 1));
  RegCloseKey(key);
  return set == ERROR_SUCCESS;
}

}  // namespace ui::testing
