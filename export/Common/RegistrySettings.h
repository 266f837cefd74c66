// Typed access to the settings below a registry root (HKEY_LOCAL_MACHINE)
// and a section. Values are addressed by (key, value name, scope): scope 0
// the module's Local section, 1 the Shared section. No accessor throws: each
// answers false (or a Win32 number) and leaves the error as the thread's
// last error.
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

#include <list>
#include <string>

class RegistrySettings {
 public:
  RegistrySettings(const std::string& root, const std::string& section);
  virtual ~RegistrySettings();

  // The getters with a default write it when the value is missing.
  virtual bool getBinaryOrDefault(const std::string& key, const std::string& valueName, Data& value,
                                  const Data& defaultValue, int scope);
  virtual bool getBinary(const std::string& key, const std::string& valueName, Data& value, int scope);
  virtual bool getLongOrDefault(const std::string& key, const std::string& valueName, DWORD& value,
                                DWORD defaultValue, int scope);
  virtual bool getLong(const std::string& key, const std::string& valueName, DWORD& value, int scope);
  virtual bool getStringOrDefault(const std::string& key, const std::string& valueName, std::string& value,
                                  const std::string& defaultValue, int scope);
  virtual bool getString(const std::string& key, const std::string& valueName, std::string& value, int scope);
  virtual bool setString(const std::string& key, const std::string& valueName, const std::string& value, int scope);
  virtual bool setLong(const std::string& key, const std::string& valueName, DWORD value, int scope);
  virtual bool getValueNames(const std::string& key, std::list<std::string>& names, int scope);
  // Throws Win32Exception when the key does not exist.
  virtual bool deleteKey(const std::string& key, int scope);
  // 0 when deleted or absent, else the error number.
  virtual DWORD deleteValue(const std::string& key, const std::string& valueName, int scope);
  // Lets registry exceptions pass.
  virtual bool uninstall();
  virtual std::string keyPath(int scope);

  bool setBinary(const std::string& key, const std::string& valueName, const Data& value, int scope);

  // The Runtime values that hold credentials ("UserName", "Password"): they
  // are read where needed and never written to a log.
  static bool isSecretValue(const std::string& valueName);

  const std::string& getRoot() const { return root; }
  const std::string& getSection() const { return section; }

 protected:
  std::string root;
  std::string section;
};
