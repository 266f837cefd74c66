/*
 * Works on path texts by their characters alone, without asking whether a file or folder exists,
 * and reads single registry texts into strings.
 */
#include "center/util/PathRules.h"

#include <cstring>
#include <vector>

namespace center::util {

bool copyBounded(char* buffer, int size, const std::string& text) {
  // The NUL needs a byte too: a size of 4 takes "abc" and refuses "abcd".
  if (!buffer || size <= 0 || text.size() >= static_cast<std::size_t>(size)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

bool readRegistryText(HKEY root, const char* key, const char* value, std::string& text, DWORD limit) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  std::vector<BYTE> data(limit + 1, 0);
  DWORD size = limit;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(opened, value, nullptr, &type, data.data(), &size);
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size > limit) return false;
  const char* chars = reinterpret_cast<const char*>(data.data());
  // A stored text need not end with a NUL, so the search for one stops at the bytes read.
  text.assign(chars, strnlen(chars, size));
  return true;
}

std::string system32Folder(std::string systemFolder) {
  if (!systemFolder.empty() && systemFolder.back() == '\\') systemFolder.pop_back();
  // The length is tested first because size() - 2 would wrap round for a shorter name.
  if (systemFolder.size() < 2 || systemFolder.compare(systemFolder.size() - 2, 2, "32") != 0) systemFolder += "32";
  return systemFolder;
}

std::string movedBackward(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  // "C:\Scans\photo.jpg" gives "C:\Scans\", "C:\Scans\" gives "C:\", and "C:\" gives "C:".
  const auto cut = path.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace center::util
