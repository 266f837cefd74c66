#include "export/Common/RegistrySettings.h"

#include "export/Common/RegistryKey.h"
#include "export/Common/Win32Exception.h"
#include "platform/registry/RegistryReadBatch.h"

#include <vector>

namespace {

// Runs a registry operation; an Exception becomes false plus the last error.
template <class Operation>
bool guarded(Operation operation) {
  try {
    return operation();
  } catch (const Exception& e) {
    SetLastError(e.getCode());
    return false;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
}

// A value whose key and value are there, read as one snapshot of the
// registry: the key's opening and each query would otherwise take the
// registry's locks apart, and settings are read at every job and
// connection. False when the key or the value is missing (or the value
// cannot be read): the caller then goes the whole way.
template <class Value>
bool readExisting(const std::string& path, const std::string& valueName, Value& value) {
  platform::RegistryReadBatch snapshot;
  try {
    RegistryKey registryKey;
    return registryKey.openExisting(path) && registryKey.getValue(valueName, value);
  } catch (const Exception&) {
    return false;
  }
}

std::string withBackslash(std::string text) {
  if (!text.empty() && text.back() != '\\') text += '\\';
  return text;
}

}  // namespace

RegistrySettings::RegistrySettings(const std::string& root, const std::string& section)
    : root(root.empty() || root.back() != '\\' ? root + "\\" : root), section(withBackslash(section)) {}

RegistrySettings::~RegistrySettings() = default;

std::string RegistrySettings::keyPath(int scope) {
  if (section.empty()) return root;
  return scope == 0 ? root + "Local\\" + section : root + "Shared\\";
}

bool RegistrySettings::getBinaryOrDefault(const std::string& key, const std::string& valueName, Data& value,
                                          const Data& defaultValue, int scope) {
  return guarded([&] {
    RegistryKey registryKey(keyPath(scope) + key, true);
    std::vector<unsigned char> bytes;
    if (!registryKey.getValue(valueName, bytes)) {
      bytes.assign(defaultValue.getBuffer(), defaultValue.getBuffer() + defaultValue.size());
      registryKey.setValue(valueName, bytes);
    }
    value.append(bytes.data(), static_cast<int>(bytes.size()));
    return true;
  });
}

bool RegistrySettings::getBinary(const std::string& key, const std::string& valueName, Data& value, int scope) {
  return guarded([&] {
    platform::RegistryReadBatch snapshot;
    value.clear();
    RegistryKey registryKey;
    std::vector<unsigned char> bytes;
    if (!registryKey.openExisting(keyPath(scope) + key) || !registryKey.getValue(valueName, bytes)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    value.append(bytes.data(), static_cast<int>(bytes.size()));
    return true;
  });
}

bool RegistrySettings::setBinary(const std::string& key, const std::string& valueName, const Data& value,
                                 int scope) {
  return guarded([&] {
    RegistryKey registryKey(keyPath(scope) + key, true);
    registryKey.setValue(valueName, std::vector<unsigned char>(value.getBuffer(), value.getBuffer() + value.size()));
    return true;
  });
}

bool RegistrySettings::getLongOrDefault(const std::string& key, const std::string& valueName, DWORD& value,
                                        DWORD defaultValue, int scope) {
  return guarded([&] {
    if (readExisting(keyPath(scope) + key, valueName, value)) return true;
    RegistryKey registryKey(keyPath(scope) + key, true);
    DWORD read = 0;
    if (!registryKey.getValue(valueName, read)) {
      registryKey.setValue(valueName, defaultValue);
      read = defaultValue;
    }
    value = read;
    return true;
  });
}

bool RegistrySettings::getLong(const std::string& key, const std::string& valueName, DWORD& value, int scope) {
  return guarded([&] {
    platform::RegistryReadBatch snapshot;
    RegistryKey registryKey;
    if (!registryKey.openExisting(keyPath(scope) + key) || !registryKey.getValue(valueName, value)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    return true;
  });
}

bool RegistrySettings::getStringOrDefault(const std::string& key, const std::string& valueName, std::string& value,
                                          const std::string& defaultValue, int scope) {
  return guarded([&] {
    if (readExisting(keyPath(scope) + key, valueName, value)) return true;
    RegistryKey registryKey(keyPath(scope) + key, true);
    std::string read;
    if (!registryKey.getValue(valueName, read)) {
      registryKey.setValue(valueName, defaultValue);
      read = defaultValue;
    }
    value = read;
    return true;
  });
}

bool RegistrySettings::getString(const std::string& key, const std::string& valueName, std::string& value,
                                 int scope) {
  return guarded([&] {
    platform::RegistryReadBatch snapshot;
    RegistryKey registryKey;
    if (!registryKey.openExisting(keyPath(scope) + key) || !registryKey.getValue(valueName, value)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    return true;
  });
}

bool RegistrySettings::setString(const std::string& key, const std::string& valueName, const std::string& value,
                                 int scope) {
  return guarded([&] {
    RegistryKey registryKey(keyPath(scope) + key, true);
    registryKey.setValue(valueName, value);
    return true;
  });
}

bool RegistrySettings::setLong(const std::string& key, const std::string& valueName, DWORD value, int scope) {
  return guarded([&] {
    RegistryKey registryKey(keyPath(scope) + key, true);
    registryKey.setValue(valueName, value);
    return true;
  });
}

bool RegistrySettings::getValueNames(const std::string& key, std::list<std::string>& names, int scope) {
  if (key.empty()) return false;
  return guarded([&] {
    RegistryKey registryKey(keyPath(scope) + key, false);
    registryKey.getValueNames(names);
    return true;
  });
}

bool RegistrySettings::deleteKey(const std::string& key, int scope) {
  const std::string path = keyPath(scope) + key;
  { RegistryKey existing(path, false); }
  RegistryKey::recurseDeleteKey(path);
  return true;
}

DWORD RegistrySettings::deleteValue(const std::string& key, const std::string& valueName, int scope) {
  try {
    RegistryKey registryKey(keyPath(scope) + key, false);
    registryKey.deleteValue(valueName);
    return ERROR_SUCCESS;
  } catch (const Exception& e) {
    SetLastError(e.getCode());
    return e.getCode();
  }
}

bool RegistrySettings::uninstall() {
  if (section.empty()) {
    RegistryKey::recurseDeleteKey(root);
    return true;
  }
  RegistryKey::recurseDeleteKey(root + "Local\\" + section);
  std::list<std::string> left;
  {
    RegistryKey local(root + "Local\\", false);
    local.getChildrenNames(left, 100);
  }
  if (!left.empty()) return false;
  RegistryKey::recurseDeleteKey(root);
  return true;
}

bool RegistrySettings::isSecretValue(const std::string& valueName) {
  return platform::equalsIgnoreCase(valueName, "UserName") || platform::equalsIgnoreCase(valueName, "Password");
}
