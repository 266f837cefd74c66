#include "export/Common/QmxSettings.h"

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryPaths.h"
#include "export/Common/Win32Exception.h"

#include <cstring>

QmxSettings::QmxSettings()
    : RegistrySettings(Localize::getInstance()->getQmxRoot(), Localize::getInstance()->getLocalId()),
      localize(Localize::getInstance()) {}

QmxSettings::~QmxSettings() = default;

std::string QmxSettings::keyPath(int scope) { return localize->getRegistryPath(scope); }

bool QmxSettings::exists() {
  // Asked for rarely, while a settings object is built for every read: the
  // section is looked for on the first question only.
  if (!existsKnown) {
    try {
      RegistryKey key(keyPath(0), false);
      existsFlag = true;
    } catch (const Exception&) {
      existsFlag = false;
    }
    existsKnown = true;
  }
  return existsFlag;
}

DWORD QmxSettings::install() {
  try {
    RegistryKey key(keyPath(0), true);
    existsFlag = true;
    existsKnown = true;
    return ERROR_SUCCESS;
  } catch (const Exception&) {
    existsFlag = false;
    existsKnown = true;
    return ERROR_INTERNAL_ERROR;
  }
}

bool QmxSettings::uninstall() {
  const std::string local = keyPath(0);
  // local is root + "Local\" + prefix + "\": cut "prefix\" and the backslash before it.
  std::string localRoot = local.substr(0, local.size() - 1);
  localRoot = localRoot.substr(0, localRoot.rfind('\\'));
  DWORD deleteStore = 1;
  if (!getLong("Settings\\", "DeleteStoreOnUninstall", deleteStore, 0)) deleteStore = 1;
  RegistryKey::recurseDeleteKey(local);
  existsFlag = false;
  existsKnown = true;
  std::list<std::string> left;
  {
    RegistryKey key(localRoot, false);
    key.getChildrenNames(left, 100);
  }
  if (!left.empty()) return false;
  RegistryKey::recurseDeleteKey(root + "Shared\\" + "Ip1\\Settings\\");
  if (deleteStore != 0) {
    // The store is the communication system's whole key. The maker's product
    // key above it goes too only when nothing else is left in it: the
    // maker's other products keep their settings there.
    RegistryKey::recurseDeleteKey(root);
    deleteWhenEmpty(localize->getProductKeyPath());
  }
  return true;
}

void QmxSettings::deleteWhenEmpty(const std::string& path) {
  std::list<std::string> children, values;
  {
    RegistryKey key;
    try {
      key.openKey(path, HKEY_LOCAL_MACHINE);
    } catch (const Win32Exception& e) {
      if (e.getCode() == ERROR_FILE_NOT_FOUND) return;
      throw;
    }
    key.getChildrenNames(children, 1);
    key.getValueNames(values);
  }
  if (children.empty() && values.empty()) RegistryKey::recurseDeleteKey(path);
}

bool QmxSettings::isLaserBrand() { return ::isLaserBrand(localize->getModule()) != 0; }

DWORD QmxSettings::getNetworkTransport(std::string& name) {
  name.clear();
  std::list<std::string> names;
  getValueNames("Transports\\Network", names, 0);
  for (const std::string& transport : names) {
    if (transport == "DOV3") name = transport;
    else if (transport == "DAZ1" && name.empty()) name = transport;
  }
  return name.empty() ? ERROR_NOT_FOUND : ERROR_SUCCESS;
}

DWORD QmxSettings::getSupportedDevices(std::list<std::string>& ids, const char* prefix) {
  std::list<std::string> names;
  if (!getValueNames("Runtime\\SupportedDevices\\", names, 0)) return ERROR_NOT_FOUND;
  const std::string head = prefix ? prefix : "";
  for (const std::string& name : names) {
    DWORD enabled = 0;
    if (!getLong("Runtime\\SupportedDevices\\", name, enabled, 0) || enabled == 0) continue;
    if (name.size() < head.size() || !platform::equalsIgnoreCase(name.substr(0, head.size()), head)) continue;
    ids.push_back(name.substr(head.size()));
  }
  return ERROR_SUCCESS;
}
