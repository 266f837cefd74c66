// Helpers of the registry module's tests: an owning key handle and short
// forms of the calls the tests repeat.
#pragma once

#include "platform/registry/registry.h"

#include <string>
#include <vector>

namespace platform::testing {

// Closes its key exactly once.
class ScopedKey {
 public:
  ScopedKey() = default;
  explicit ScopedKey(HKEY key) : key_(key) {}
  ~ScopedKey() { reset(); }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  HKEY get() const { return key_; }
  operator HKEY() const { return key_; }
  // Closes the held key before handing out the address, so one ScopedKey can take several results
  // in turn without leaking a handle.
  PHKEY out() {
    reset();
    return &key_;
  }
  void reset() {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

inline LONG createKey(HKEY root, const char* path, ScopedKey& key, REGSAM access = KEY_ALL_ACCESS,
                      DWORD* disposition = nullptr) {
  // root was converted to a plain HKEY by the caller, but key.out() closes key's old handle before
  // the call runs. So root must not come from the same ScopedKey as key.
  return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key.out(), disposition);
}

inline LONG openKey(HKEY root, const char* path, ScopedKey& key, REGSAM access = KEY_ALL_ACCESS) {
  return RegOpenKeyExA(root, path, 0, access, key.out());
}

inline LONG setString(HKEY key, const char* name, const std::string& text) {
  // The stored size counts the terminating NUL: "ab" is written as 3 bytes.
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

inline LONG setDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The value's bytes (empty on failure, with the error in *error).
inline std::vector<BYTE> queryBytes(HKEY key, const char* name, DWORD* type = nullptr, LONG* error = nullptr) {
  DWORD size = 0;
  // Without a buffer the call reports just the size. An empty value stops here, with success and
  // no bytes.
  LONG result = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
  std::vector<BYTE> data(size);
  if (result == ERROR_SUCCESS && size) result = RegQueryValueExA(key, name, nullptr, type, data.data(), &size);
  if (error) *error = result;
  if (result != ERROR_SUCCESS) data.clear();
  // The second call may report fewer bytes than the first, so the vector shrinks to that size.
  // After a failure it is already empty and stays so.
  data.resize(size < data.size() ? size : data.size());
  return data;
}

inline std::string queryString(HKEY key, const char* name) {
  const auto data = queryBytes(key, name);
  std::string text(data.begin(), data.end());
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// A failed read gives 0xFFFFFFFF, which a test can't tell from that number being stored.
inline DWORD queryDword(HKEY key, const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
    return 0xFFFFFFFFu;
  return value;
}

inline std::vector<std::string> subkeyNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // The length is both input and output, so it is set again for each name; the call replaces it
    // with the name's length. Any error ends the list, not just running out of subkeys.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

inline std::vector<std::string> valueNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[16384];
    DWORD length = sizeof name;
    if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace platform::testing
