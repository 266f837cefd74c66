// The version API: a module's version record copied out by file name and
// queried by path. The copy is the record as stored (a UTF-16 tree) and,
// after it, the ANSI forms of its strings, so that VerQueryValueA can hand
// out ANSI pointers into the caller's buffer.
#include "platform/resources/resources.h"

#include "platform/modules/modules.h"
#include "platform/resources/VersionNode.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::resources::detail::VersionNode;
using platform::resources::detail::readVersionNode;

WORD wordAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
std::size_t align4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// Calls `visit` for each child; false when one is damaged.
template <class Visit>
bool forEachChild(const VersionNode& parent, Visit visit) {
  for (std::size_t at = 0; at < parent.childBytes;) {
    VersionNode child;
    if (!readVersionNode(parent.children + at, parent.childBytes - at, child)) return false;
    if (!visit(child)) return true;
    at += align4(child.length);
  }
  return true;
}

bool sameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "table\key\0value\0" for each string, then an empty key.
bool ansiStrings(const BYTE* raw, std::size_t size, std::vector<BYTE>& out) {
  VersionNode root;
  if (!readVersionNode(raw, size, root)) return false;
  bool sound = true;
  auto addString = [&](const VersionNode& table, const VersionNode& string) {
    std::u16string text(string.valueBytes / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), string.value, text.size() * 2);
    // The value ends at its first NUL: one inside would split it in the
    // NUL-separated list below, and VerQueryValueA would walk past its end.
    text.resize(std::min(text.find(u'\0'), text.size()));
    const std::string entry =
        platform::resources::toAnsi(table.key) + "\\" + platform::resources::toAnsi(string.key);
    const std::string value = platform::resources::toAnsi(text);
    out.insert(out.end(), entry.begin(), entry.end());
    out.push_back(0);
    out.insert(out.end(), value.begin(), value.end());
    out.push_back(0);
    return true;
  };
  sound = forEachChild(root, [&](const VersionNode& info) {
    if (info.key != u"StringFileInfo") return true;
    sound = sound && forEachChild(info, [&](const VersionNode& table) {
              sound = sound && forEachChild(table, [&](const VersionNode& string) { return addString(table, string); });
              return true;
            });
    return true;
  }) && sound;
  out.push_back(0);
  return sound;
}

// The caller's copy: the record, padding, the ANSI strings.
bool versionCopy(LPCSTR fileName, std::vector<BYTE>& copy) {
  copy.clear();
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  HMODULE module = ::LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  bool made = false;
  if (HRSRC resource = ::FindResourceA(module, reinterpret_cast<LPCSTR>(1), RT_VERSION)) {
    const auto* raw = static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
    const DWORD size = ::SizeofResource(module, resource);
    VersionNode root;
    std::vector<BYTE> strings;
    if (raw && readVersionNode(raw, size, root) && ansiStrings(raw, root.length, strings)) {
      copy.assign(raw, raw + root.length);
      copy.resize(align4(copy.size()));
      copy.insert(copy.end(), strings.begin(), strings.end());
      made = true;
    } else {
      SetLastError(ERROR_INVALID_DATA);
    }
  }
  const DWORD error = GetLastError();
  ::FreeLibrary(module);
  SetLastError(error);
  return made;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  std::vector<BYTE> copy;
  if (!versionCopy(fileName, copy)) return 0;
  return static_cast<DWORD>(copy.size());
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, LPVOID data) {
  std::vector<BYTE> copy;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!versionCopy(fileName, copy)) return FALSE;
  if (size < copy.size()) {
    // A short buffer gets what fits of the record; its queries then fail
    // rather than read past it.
    std::memset(data, 0, size);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, copy.data(), copy.size());
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  if (buffer) *buffer = nullptr;
  if (length) *length = 0;
  if (!block || !subBlock || !buffer) return FALSE;
  const auto* raw = static_cast<const BYTE*>(block);
  VersionNode root;
  if (!readVersionNode(raw, wordAt(raw), root)) return FALSE;
  std::string path(subBlock);
  while (!path.empty() && path.front() == '\\') path.erase(0, 1);
  if (path.empty()) {
    if (root.valueBytes < sizeof(VS_FIXEDFILEINFO)) return FALSE;
    *buffer = const_cast<BYTE*>(root.value);
    if (length) *length = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
  }
  const std::string varPrefix = "VarFileInfo\\";
  if (path.size() > varPrefix.size() && sameKey(path.substr(0, varPrefix.size()), varPrefix)) {
    const std::string name = path.substr(varPrefix.size());
    bool found = false;
    forEachChild(root, [&](const VersionNode& info) {
      if (!sameKey(platform::resources::toAnsi(info.key), "VarFileInfo")) return true;
      forEachChild(info, [&](const VersionNode& var) {
        if (!sameKey(platform::resources::toAnsi(var.key), name)) return true;
        *buffer = const_cast<BYTE*>(var.value);
        if (length) *length = static_cast<UINT>(var.valueBytes);
        found = true;
        return false;
      });
      return false;
    });
    return found;
  }
  const std::string stringPrefix = "StringFileInfo\\";
  if (path.size() <= stringPrefix.size() || !sameKey(path.substr(0, stringPrefix.size()), stringPrefix)) return FALSE;
  const std::string wanted = path.substr(stringPrefix.size());
  // The ANSI strings follow the record.
  const char* at = reinterpret_cast<const char*>(raw + align4(root.length));
  while (*at) {
    const std::string entry(at);
    const char* value = at + entry.size() + 1;
    const std::size_t valueLength = std::strlen(value);
    if (sameKey(entry, wanted)) {
      *buffer = const_cast<char*>(value);
      if (length) *length = static_cast<UINT>(valueLength + 1);
      return TRUE;
    }
    at = value + valueLength + 1;
  }
  return FALSE;
}
