#include "driver/ui/events/ModelSettings.h"

#include "config/GetConfigData.h"
#include "driver/common/DriverDevmode.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <cctype>
#include <cstring>

namespace driver::ui {

void OpenMachineKey(const std::string& path, REGSAM access, ScopedKey& key) {
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key.out()) != ERROR_SUCCESS) key.reset();
}

bool ReadDword(HKEY key, const char* name, DWORD& value) {
  DWORD type = 0;
  DWORD read = 0;
  DWORD size = sizeof read;
  if (!key || RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return false;
  value = read;
  return true;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string DriverFilesFolder() {
  char directory[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, const_cast<LPSTR>("Windows NT x86"), 1, reinterpret_cast<LPBYTE>(directory),
                                  sizeof directory, &needed))
    return std::string();
  return std::string(directory) + "\\3\\";
}

ModelNames ReadModelNames(const std::string& prefix) {
  ModelNames names;
  const std::string folder = DriverFilesFolder();
  if (folder.empty()) return names;
  HMODULE library = LoadLibraryA((folder + prefix + "cfg.dll").c_str());
  if (!library) return names;
  const auto get = reinterpret_cast<GetConfigDataFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, kGetConfigDataName)));
  auto text = [get](DWORD item) {
    if (!get) return std::string();
    char buffer[260] = {};
    DWORD size = sizeof buffer;
    if (get(0, item, 0, buffer, &size) != ERROR_CONFIG_SUCCESS) return std::string();
    buffer[sizeof buffer - 1] = 0;
    return std::string(buffer);
  };
  names.modelName = text(CONFIG_MODEL_NAME);
  names.shortPrefix = text(CONFIG_SHORT_PREFIX);
  names.registryRoot = text(CONFIG_REGISTRY_ROOT);
  names.usageFile = text(CONFIG_USAGE_FILE);
  FreeLibrary(library);
  return names;
}

HMODULE LoadModelResources(const std::string& prefix) {
  const std::string folder = DriverFilesFolder();
  if (folder.empty()) return nullptr;
  return LoadLibraryA((folder + prefix + "PCFG.dll").c_str());
}

WORD ModelResourceValue(HMODULE library, WORD id) { return ReadCapsValue(id, library); }

std::string SettingsName(HANDLE printer) {
  char name[301] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (printer &&
      GetPrinterDataA(printer, const_cast<LPSTR>("OriginalFriendlyName"), &type, reinterpret_cast<LPBYTE>(name), 300,
                      &needed) == ERROR_SUCCESS &&
      name[0])
    return name;
  return "OFN1";
}

std::string SettingsKeyPath(HANDLE printer, const std::string& registryRoot) {
  return registryRoot + "\\IjPrtSettings\\" + SettingsName(printer);
}

}  // namespace driver::ui
