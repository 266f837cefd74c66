// The settings store rooted at the communication system's registry key
// ("Software\" + product key + "\Qmx\"), with the module's Local section and
// the Shared section; adds what installation, uninstallation and the choice
// of transport need. Built wherever a setting is read; requires Localize.
#pragma once

#include "export/Common/RegistrySettings.h"

class Localize;

class QmxSettings : public RegistrySettings {
 public:
  QmxSettings();
  ~QmxSettings() override;

  // Scope 0: the module's Local section, 1: Shared, other: the temporary key.
  std::string keyPath(int scope) override;
  // Deletes the module's section; when it was the last module's, also the
  // shared IP settings and (unless "DeleteStoreOnUninstall" is 0) the
  // communication system's whole key, and the product key when that leaves
  // it empty. True when it was the last.
  bool uninstall() override;

  // Whether the module's Local section existed when first asked (or was
  // installed or uninstalled since).
  virtual bool exists();
  // Creates the module's Local section: 0, or 1359.
  virtual DWORD install();
  virtual bool isLaserBrand();
  // "DOV3" when registered under "Transports\Network", else "DAZ1"; 1168
  // and an empty name when neither is.
  virtual DWORD getNetworkTransport(std::string& name);
  // The enabled device ids under "Runtime\SupportedDevices\" whose names
  // begin with prefix (without case), the prefix cut off; 1168 when the key
  // cannot be listed.
  virtual DWORD getSupportedDevices(std::list<std::string>& ids, const char* prefix);

 private:
  // Deletes the key at path (HKLM) when it has neither sub-keys nor values.
  static void deleteWhenEmpty(const std::string& path);

  Localize* localize;
  bool existsFlag = false;
  bool existsKnown = false;
};
