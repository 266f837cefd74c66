// The shell's type names of files: from the classes of the registry, as the
// shell shows them in a folder's "Type" column.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"

#include <cstring>
#include <string>

namespace {

// The default (unnamed) text value of HKEY_CLASSES_ROOT\path, or empty.
std::string classText(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char text[260] = {};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  const LONG error = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (error != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return std::string(text, strnlen(text, size));
}

std::string typeName(const std::string& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "File Folder";
  const auto cut = path.find_last_of("\\/:");
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return "File";
  const std::string extension = name.substr(dot);
  const std::string className = classText(extension);
  if (!className.empty()) {
    const std::string text = classText(className);
    if (!text.empty()) return text;
  }
  return platform::toUpperAscii(extension.substr(1)) + " File";
}

}  // namespace

DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT infoSize, UINT flags) {
  if (!path || !info || infoSize < sizeof(SHFILEINFOA) || (flags & ~(SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
    attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  }
  std::memset(info, 0, sizeof(SHFILEINFOA));
  info->dwAttributes = attributes;
  if (flags & SHGFI_TYPENAME) {
    const std::string name = typeName(path, attributes);
    std::strncpy(info->szTypeName, name.c_str(), sizeof info->szTypeName - 1);
  }
  return 1;
}
