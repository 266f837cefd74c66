// The class-registration helpers of registry.h, on the registry calls.
#include "platform/registry/registry.h"

namespace platform {

// Creates the key when it is not there yet, or opens the existing one; a null name sets the key's
// default value.
DWORD setClassesText(const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  // The size counts the terminating null: "abc" is stored as 4 bytes.
  result = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}

DWORD deleteClassesTree(const std::string& path) {
  const LONG result = SHDeleteKeyA(HKEY_CLASSES_ROOT, path.c_str());
  // A tree that is already gone counts as deleted, so repeating the call succeeds.
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<DWORD>(result);
}

}  // namespace platform
