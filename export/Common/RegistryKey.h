// The communication system's only way into the registry: opens or creates a
// key (created keys are usable by every account), reads and writes DWORD,
// string and binary values, lists sub-keys and values and deletes subtrees.
// Failures throw Win32Exception with the registry call's own result.
#pragma once

#include "export/Common/SecurityEveryone.h"
#include "platform/registry/registry.h"

#include <list>
#include <string>
#include <vector>

class RegistryKey {
 public:
  // A key that setHandle() will wrap.
  RegistryKey();
  // Opens the key; when that fails and create is set, creates it (and its
  // missing parents).
  RegistryKey(const std::string& path, bool create, HKEY root = HKEY_LOCAL_MACHINE);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  void openKey(const std::string& path, HKEY root);
  // As openKey, but a key that does not exist is answered false instead of
  // thrown (a missing setting is common, and a throw costs more than the
  // look).
  bool openExisting(const std::string& path, HKEY root = HKEY_LOCAL_MACHINE);
  void createKey(const std::string& path, HKEY root);

  // False when the value does not exist; throws for another failure or type.
  bool getValue(const std::string& name, DWORD& value);
  bool getValue(const std::string& name, std::string& value);
  // False also when the size cannot be queried.
  bool getValue(const std::string& name, std::vector<unsigned char>& value);
  // The value's type; false when it does not exist.
  bool getValueType(const std::string& name, DWORD& type);

  void setValue(const std::string& name, DWORD value);
  void setValue(const std::string& name, const std::string& value);
  void setValue(const std::string& name, const char* value) { setValue(name, std::string(value ? value : "")); }
  void setValue(const std::string& name, const std::vector<unsigned char>& value);
  // A value that does not exist is no error.
  void deleteValue(const std::string& name);

  // Appends the names of the first maxCount sub-keys.
  void getChildrenNames(std::list<std::string>& names, int maxCount);
  void getValueNames(std::list<std::string>& names);

  void flush();
  HKEY getHandle() const { return key; }
  // Takes over a key the caller opened; it is closed by the destructor.
  void setHandle(HKEY handle);

  // Deletes the key and everything below it; 2 when it does not exist. A key
  // named "SOFTWARE" (any case) is emptied but kept.
  static DWORD recurseDeleteKey(const std::string& path, HKEY root = HKEY_LOCAL_MACHINE);
  static bool recurseDelete(const std::string& path, HKEY root = HKEY_LOCAL_MACHINE);

 private:
  void close();

  HKEY key = nullptr;
  SecurityEveryone security{true};
};
