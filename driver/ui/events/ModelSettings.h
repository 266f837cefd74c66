// The names the events derive from the installed driver: the driver files
// folder, the edition's items (model name, short prefix, registry root,
// usage file) from the configuration library, the model resource library,
// and the printer's settings key.
#pragma once

#include "platform/base/base.h"
#include "platform/registry/registry.h"

#include <string>

namespace driver::ui {

// A registry key closed exactly once.
class ScopedKey {
 public:
  ScopedKey() = default;
  ~ScopedKey() { reset(); }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  HKEY get() const { return key_; }
  HKEY* out() {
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

// An HKLM key opened with the access, or a null key.
void OpenMachineKey(const std::string& path, REGSAM access, ScopedKey& key);
// A DWORD value; false (and the value untouched) when missing or of
// another type.
bool ReadDword(HKEY key, const char* name, DWORD& value);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

// The printer driver directory with "\3\" (the driver files directory);
// empty when the spooler does not answer it.
std::string DriverFilesFolder();

struct ModelNames {
  std::string modelName;     // configuration item 10000
  std::string shortPrefix;   // 10001
  std::string registryRoot;  // 10002
  std::string usageFile;     // 10006
  // Short prefix, " ", model name: the driver's name and the model key.
  std::string title() const { return shortPrefix + " " + modelName; }
};
// Read from the edition configuration library of the driver files folder
// (prefix + "cfg"); items it lacks stay empty.
ModelNames ReadModelNames(const std::string& prefix);

// The model resource library (prefix + "PCFG" in the driver files folder),
// null when missing. The caller frees it.
HMODULE LoadModelResources(const std::string& prefix);
// The first 16-bit value of a raw-data resource, 0 when absent.
WORD ModelResourceValue(HMODULE library, WORD id);

// The name of the printer's settings key: its "OriginalFriendlyName" printer
// data as narrow text (at most 300 bytes), or "OFN1".
std::string SettingsName(HANDLE printer);
// registry root + "\IjPrtSettings\" + SettingsName.
std::string SettingsKeyPath(HANDLE printer, const std::string& registryRoot);

}  // namespace driver::ui
