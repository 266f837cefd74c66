// The printer's settings readers. A key or value that cannot be read leaves
// its fields as they were: the devmode and the defaults stand.
#include "driver/render/Settings.h"

#include "driver/render/DriverLog.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <cstdio>
#include <cstring>

namespace driver {
namespace {

bool readDword(HKEY key, const char* name, DWORD& value) {
  if (!key) return false;
  DWORD type = 0;
  DWORD read = 0;
  DWORD size = sizeof read;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return false;
  value = read;
  return true;
}

struct ScopedKey {
  HKEY key = nullptr;
  explicit ScopedKey(HKEY opened) : key(opened) {}
  ~ScopedKey() {
    if (key) RegCloseKey(key);
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
};

HKEY openReadOnly(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

std::string registryRoot(const DEVICE& device) {
  char root[sizeof device.devmode.dmRegistryRoot + 1] = {};
  std::memcpy(root, device.devmode.dmRegistryRoot, sizeof device.devmode.dmRegistryRoot);
  return root;
}

}  // namespace

std::string SettingsKeyPath(HANDLE printer, const DEVICE& device) {
  char name[301] = {};
  DWORD type = 0;
  DWORD needed = 0;
  std::string friendly = "OFN1";
  if (printer && GetPrinterDataA(printer, const_cast<LPSTR>("OriginalFriendlyName"), &type,
                                 reinterpret_cast<LPBYTE>(name), 300, &needed) == ERROR_SUCCESS &&
      name[0])
    friendly = name;
  return registryRoot(device) + "\\IJPrtSettings\\" + friendly;
}

HKEY OpenSettingsKey(HANDLE printer, const DEVICE& device) { return openReadOnly(SettingsKeyPath(printer, device)); }

void ReadCartridgeIds(HANDLE printer, DEVICE& device) {
  ScopedKey key(OpenSettingsKey(printer, device));
  device.cartridgeId1 = 80;
  device.cartridgeId2 = 48;
  readDword(key.key, "CartID1", device.cartridgeId1);
  readDword(key.key, "CartID2", device.cartridgeId2);
}

void ReadAutoMediaTypes(HANDLE printer, DEVICE& device) {
  ScopedKey key(OpenSettingsKey(printer, device));
  // Absent values count as type 1 (plain paper), which the page output
  // assumes for anything outside 1 to 3.
  device.autoMediaType = 1;
  device.autoMediaType2 = 1;
  readDword(key.key, "AutoMediaType", device.autoMediaType);
  readDword(key.key, "AutoMediaType2", device.autoMediaType2);
}

void ReadTraySelect(HANDLE printer, DEVICE& device) {
  ScopedKey key(OpenSettingsKey(printer, device));
  device.traySelect = 0;
  readDword(key.key, "TraySelect", device.traySelect);
}

void ReadEdgeDetect(HANDLE, DEVICE& device) {
  char driverName[sizeof device.devmode.dmDriverName + 1] = {};
  std::memcpy(driverName, device.devmode.dmDriverName, sizeof device.devmode.dmDriverName);
  ScopedKey key(openReadOnly(registryRoot(device) + "\\" + driverName));
  readDword(key.key, "Edge Detect", device.edgeDetect);
}

void ReadAlignment(HANDLE printer, DEVICE& device) {
  ScopedKey key(OpenSettingsKey(printer, device));
  if (!key.key) return;
  DWORD cart1 = 0;
  DWORD cart2 = 0;
  readDword(key.key, "CartID1", cart1);
  readDword(key.key, "CartID2", cart2);
  int set = 3;
  if (cart2 == 112 || cart2 == 113 || cart2 == 114 || cart2 == 127)
    set = 1;
  else if (cart1 == 128 || cart1 == 129 || cart1 == 130 || cart1 == 143)
    set = 2;
  DWORD* slot = device.alignment;
  auto read = [&](int number, const char* name) { readDword(key.key, name, slot[number - 1]); };
  read(1, set == 1 ? "AlignG" : set == 2 ? "AlignK" : "AlignA");
  read(2, set == 1 ? "AlignH" : set == 2 ? "AlignL" : "AlignB");
  read(3, "AlignC");
  read(4, "AlignD");
  read(6, "AlignF");
  if (set == 1) {
    read(3, "AlignS");
    read(5, "AlignP");
  } else if (set == 2) {
    read(6, "AlignM");
  } else {
    read(5, "AlignE");
  }
  read(7, "AlignI");
  read(8, "AlignN");
  read(9, "AlignO");
  read(10, "AlignQ");
  read(11, "AlignR");
  read(12, "BlackSkewAdjustment");
  read(13, "BlackSkewActivatorPattern");
}

void ReadColorTable(HANDLE printer, DEVICE& device) {
  const std::string prefix = ModulePrefix() + "CLR";
  BYTE value[261] = {};
  DWORD type = 0;
  DWORD needed = 0;
  std::string file;
  if (printer && GetPrinterDataA(printer, const_cast<LPSTR>("Color DLL"), &type, value, 260, &needed) == ERROR_SUCCESS &&
      needed > 0) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      file = reinterpret_cast<const char*>(value);
    } else {
      DWORD number = 0;
      if (needed == 1)
        number = value[0];
      else
        std::memcpy(&number, value, sizeof number);
      file = prefix + std::to_string(number);
    }
  }
  if (file.empty()) {
    const int number = device.devmode.dmScannerJob ? 4 : RegionGroup(UserCountryCode().value_or(0));
    file = prefix + std::to_string(number);
  }
  device.colorTablePath = (DriverFolder() + file).substr(0, 259);
}

void ReadCompleteToPrint(HANDLE printer, DEVICE& device) {
  ScopedKey key(openReadOnly(SettingsKeyPath(printer, device) + "\\GUI\\PSW"));
  readDword(key.key, "CompleteToPrint", device.dwCompleteToPrint);
}

void ReadPrinterSettings(HANDLE printer, DEVICE& device) {
  ReadCartridgeIds(printer, device);
  ReadAutoMediaTypes(printer, device);
  ReadTraySelect(printer, device);
  ReadEdgeDetect(printer, device);
  ReadAlignment(printer, device);
  ReadColorTable(printer, device);
  ReadCompleteToPrint(printer, device);
}

HMODULE LoadConfigLibrary() {
  const std::string folder = DriverFolder();
  if (folder.empty()) return nullptr;
  return LoadLibraryA((folder + ModulePrefix() + "cfg.dll").c_str());
}

}  // namespace driver
