#include "export/Common/RegistryKey.h"

#include "export/Common/OsVersion.h"
#include "export/Common/Win32Exception.h"

namespace {

constexpr DWORD kNameLength = 260;

// The settings paths end with a backslash ("...\Settings\"); the registry
// calls take the key without it.
std::string keyName(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] == '\\') --end;
  return path.substr(0, end);
}

}  // namespace

RegistryKey::RegistryKey() = default;

RegistryKey::RegistryKey(const std::string& path, bool create, HKEY root) {
  try {
    openKey(path, root);
  } catch (const Win32Exception&) {
    if (!create) throw;
    createKey(path, root);
  }
}

RegistryKey::~RegistryKey() { close(); }

void RegistryKey::close() {
  if (key) RegCloseKey(key);
  key = nullptr;
}

void RegistryKey::openKey(const std::string& path, HKEY root) {
  if (!openExisting(path, root)) THROW_WIN32("RegistryKey::openKey()", ERROR_FILE_NOT_FOUND);
}

bool RegistryKey::openExisting(const std::string& path, HKEY root) {
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(root, keyName(path).c_str(), 0, KEY_ALL_ACCESS, &opened);
  if (result == ERROR_FILE_NOT_FOUND) return false;
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::openKey()", result);
  close();
  key = opened;
  return true;
}

void RegistryKey::createKey(const std::string& path, HKEY root) {
  const std::string name = keyName(path);
  if (!OsVersion::getInstance().isWindows9x()) {
    HKEY created = nullptr;
    char emptyClass[] = "";
    const LONG result = RegCreateKeyExA(root, name.c_str(), 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                        security.getSecurityAttributes(), &created, nullptr);
    if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::createKey()", result);
    close();
    key = created;
    security.applyTo(key);
    return;
  }
  // The 9x line: one level at a time, then open the whole path.
  std::size_t position = 0;
  for (;;) {
    const std::size_t slash = name.find('\\', position);
    const std::string prefix = name.substr(0, slash);
    HKEY created = nullptr;
    const LONG result = RegCreateKeyA(root, prefix.c_str(), &created);
    if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::createKey()", result);
    RegCloseKey(created);
    if (slash == std::string::npos) break;
    position = slash + 1;
  }
  openKey(name, root);
}

bool RegistryKey::getValue(const std::string& name, DWORD& value) {
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (result == ERROR_FILE_NOT_FOUND) return false;
  if (result != ERROR_SUCCESS || type != REG_DWORD) {
    THROW_WIN32("RegistryKey::getValue(ulong)" + name + (type != REG_DWORD ? " : incorrect value type" : ""),
                result);
  }
  value = data;
  return true;
}

bool RegistryKey::getValue(const std::string& name, std::string& value) {
  DWORD type = 0;
  DWORD size = 0;
  LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (result == ERROR_FILE_NOT_FOUND) return false;
  if (result != ERROR_SUCCESS || type != REG_SZ) {
    THROW_WIN32("RegistryKey::getValue(string) " + name + (type != REG_SZ ? " : incorrect value type" : ""), result);
  }
  std::vector<char> buffer(size + 1, '\0');
  result = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::getValue() " + name, result);
  value.assign(buffer.data());  // up to the first zero byte
  return true;
}

bool RegistryKey::getValue(const std::string& name, std::vector<unsigned char>& value) {
  DWORD type = 0;
  DWORD size = 0;
  LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (result != ERROR_SUCCESS) return false;
  if (type != REG_BINARY) THROW_WIN32("RegistryKey::getValue(binary)" + name + " : incorrect value type", 0);
  std::vector<unsigned char> buffer(size);
  result = RegQueryValueExA(key, name.c_str(), nullptr, &type, buffer.data(), &size);
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::getValue(binary)" + name, result);
  buffer.resize(size);
  value = std::move(buffer);
  return true;
}

bool RegistryKey::getValueType(const std::string& name, DWORD& type) {
  DWORD found = REG_NONE;
  const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &found, nullptr, nullptr);
  if (result == ERROR_FILE_NOT_FOUND) return false;
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::getValueType() " + name, result);
  type = found;
  return true;
}

void RegistryKey::setValue(const std::string& name, DWORD value) {
  const LONG result =
      RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::setValue(ulong): Unable to set " + name, result);
}

void RegistryKey::setValue(const std::string& name, const std::string& value) {
  const LONG result = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>(value.size() + 1));
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::setValue(string): Unable to set " + name, result);
}

void RegistryKey::setValue(const std::string& name, const std::vector<unsigned char>& value) {
  const LONG result =
      RegSetValueExA(key, name.c_str(), 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::setValue(binary): Unable to set " + name, result);
}

void RegistryKey::deleteValue(const std::string& name) {
  const LONG result = RegDeleteValueA(key, name.c_str());
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) THROW_WIN32("RegistryKey::deleteValue()", result);
}

void RegistryKey::getChildrenNames(std::list<std::string>& names, int maxCount) {
  for (int index = 0; index < maxCount; ++index) {
    char name[kNameLength + 1] = {};
    DWORD length = sizeof(name);
    const LONG result =
        RegEnumKeyExA(key, static_cast<DWORD>(index), name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return;
    if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::getChildrenNames()", result);
    names.emplace_back(name, length);
  }
}

void RegistryKey::getValueNames(std::list<std::string>& names) {
  for (DWORD index = 0;; ++index) {
    char name[kNameLength + 1] = {};
    DWORD length = sizeof(name);
    const LONG result = RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return;
    if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey:getValueNames()", result);
    names.emplace_back(name, length);
  }
}

void RegistryKey::flush() {
  const LONG result = RegFlushKey(key);
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::flush()", result);
}

void RegistryKey::setHandle(HKEY handle) {
  close();
  key = handle;
}

DWORD RegistryKey::recurseDeleteKey(const std::string& path, HKEY root) {
  const std::string name = keyName(path);
  HKEY opened = nullptr;
  LONG result = RegOpenKeyExA(root, name.c_str(), 0, KEY_ALL_ACCESS, &opened);
  if (result == ERROR_FILE_NOT_FOUND) return ERROR_FILE_NOT_FOUND;
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::recurseDeleteKey() RegOpenKey()", result);
  try {
    // A kept "SOFTWARE" child stays at its index: step past it so that the
    // walk comes to an end.
    DWORD index = 0;
    for (;;) {
      char child[256] = {};
      DWORD length = sizeof(child);
      if (RegEnumKeyExA(opened, index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      const std::string childName(child, length);
      recurseDeleteKey(childName, opened);
      if (platform::equalsIgnoreCase(childName, "SOFTWARE")) ++index;
    }
  } catch (...) {
    RegCloseKey(opened);
    throw;
  }
  RegCloseKey(opened);
  if (platform::equalsIgnoreCase(name, "SOFTWARE")) return 0;
  result = RegDeleteKeyA(root, name.c_str());
  if (result != ERROR_SUCCESS) THROW_WIN32("RegistryKey::recurseDeleteKey() RegDeleteKey()", result);
  return 0;
}

bool RegistryKey::recurseDelete(const std::string& path, HKEY root) {
  recurseDeleteKey(path, root);
  return true;
}
