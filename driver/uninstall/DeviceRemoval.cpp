#include "driver/uninstall/DeviceRemoval.h"

#include "driver/uninstall/FileRemoval.h"
#include "driver/uninstall/Model.h"
#include "driver/uninstall/UnstLog.h"
#include "driver/uninstall/resource.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <cstring>
#include <vector>

namespace uninstall {
namespace {

constexpr const char* kOemNameKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\SetupX\\INF\\OEM Name";
constexpr int kMostInstances = 20;
// The image class, whose device keys Windows 98 and Me keep for the
// scanner interfaces.
constexpr const char* kImageClassKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{6bdd1fc6-810f-11d0-bec7-08002be2092f}";

// A list of all device nodes and the first with the id (case-insensitive);
// false when none has it (the list is destroyed then).
bool RetrieveDeviceInfo(const std::string& id, HDEVINFO& set, SP_DEVINFO_DATA& device) {
  UnstLog("RetrieveDeviceInfo for <%s>\n", id.c_str());
  set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES);
  if (set == INVALID_HANDLE_VALUE) {
    UnstLog("RetrieveDeviceInfo: SetupDiGetClassDevs failed with error %lu\n",
            static_cast<unsigned long>(GetLastError()));
    return false;
  }
  const std::string wanted = platform::toUpperAscii(id);
  device = SP_DEVINFO_DATA{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    DWORD needed = 0;
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID, &type, nullptr, 0, &needed) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      continue;
    std::vector<BYTE> ids(needed + 2, 0);
    if (!SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID, &type, ids.data(), needed, &needed)) {
      UnstLog("RetrieveDeviceInfo: SetupDiGetDeviceRegistryProperty failed with error %lu\n",
              static_cast<unsigned long>(GetLastError()));
      continue;
    }
    for (const char* each = reinterpret_cast<const char*>(ids.data()); *each; each += std::strlen(each) + 1) {
      const std::string candidate = platform::toUpperAscii(each);
      UnstLog("Looking for <%s>: <%.200s>\n", wanted.c_str(), candidate.c_str());
      if (candidate == wanted) {
        UnstLog("MATCH !!!\n");
        return true;
      }
    }
  }
  SetLastError(ERROR_NO_SUCH_DEVINST);
  SetupDiDestroyDeviceInfoList(set);
  set = INVALID_HANDLE_VALUE;
  return false;
}

// The full path of the node's driver INF, or "".
std::string GetDeviceInfPath(HDEVINFO set, SP_DEVINFO_DATA& device) {
  HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
  if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) return {};
  char name[260] = {};
  DWORD size = sizeof name - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, "InfPath", nullptr, &type, reinterpret_cast<LPBYTE>(name), &size);
  RegCloseKey(key);
  // A name from the registry is used only as a bare file name.
  if (result != ERROR_SUCCESS || !IsBareFileName(name)) return {};
  for (const char* folder : {"\\inf\\", "\\inf\\other\\"}) {
    const std::string path = WindowsFolder() + folder + name;
    if (PathExists(path)) return path;
  }
  return {};
}

bool RemoveDevice(HDEVINFO set, SP_DEVINFO_DATA& device) {
  UnstLog("RemoveDevice: Start - call [SetupDiCallClassInstaller]\n");
  const bool removed = SetupDiCallClassInstaller(DIF_REMOVE, set, &device) != FALSE;
  if (removed) UnstLog("RemoveDevice: Device removed successfully\n");
  else ShowError(GetLastError());
  SetupDiDestroyDeviceInfoList(set);
  return removed;
}

void deleteOne(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileA(path.c_str())) UnstLog("Delete file <%s> \n", path.c_str());
  else UnstLog("Faild to delete file <%s> error<%lu>\n", path.c_str(), static_cast<unsigned long>(GetLastError()));
}

}  // namespace

bool DeleteInfFile(const std::string& nameOrPath) {
  std::string path;
  if (PathExists(nameOrPath) && nameOrPath.find('\\') != std::string::npos) {
    path = nameOrPath;
  } else if (IsBareFileName(nameOrPath)) {
    for (const char* folder : {"\\inf\\", "\\inf\\other\\"})
      if (path.empty() && PathExists(WindowsFolder() + folder + nameOrPath))
        path = WindowsFolder() + folder + nameOrPath;
  }
  if (path.empty()) return false;
  DecrementSharedCount(kOemNameKey, path, 1);
  deleteOne(path);
  std::string twin = platform::toUpperAscii(path);
  const auto dot = twin.rfind(".INF");
  if (dot == std::string::npos) return true;
  twin.replace(dot, 4, ".PNF");
  if (PathExists(twin)) deleteOne(twin);
  return true;
}

bool unstDevice(const char* hardwareId, const char* infName) {
  UnstLog("unstDevice: Start with DevID=<%s> and INF=<%s>\n", hardwareId ? hardwareId : "(null)",
          infName ? infName : "(null)");
  std::string deviceInf;
  for (int pass = 1; pass <= kMostInstances; ++pass) {
    UnstLog("unstDevice: Circle -> #%d\n", pass);
    if (!hardwareId) break;
    HDEVINFO set = INVALID_HANDLE_VALUE;
    SP_DEVINFO_DATA device{};
    if (!RetrieveDeviceInfo(hardwareId, set, device)) {
      UnstLog("Unable to retrieve DeviceInfo for <%s> error <%lu>\n      Break circle\n", hardwareId,
              static_cast<unsigned long>(GetLastError()));
      break;
    }
    const std::string path = GetDeviceInfPath(set, device);
    if (!path.empty()) {
      deviceInf = path;
      UnstLog("unstDevice: Got INF name for device <%s>\n", path.c_str());
    } else {
      UnstLog("Unable to retrieve Device Inf for <%s> error <%lu>\n", hardwareId,
              static_cast<unsigned long>(GetLastError()));
    }
    if (!RemoveDevice(set, device)) {
      UnstLog("Failed to Remove Device for <%s> error <%lu>\n", hardwareId, static_cast<unsigned long>(GetLastError()));
      break;
    }
  }
  if (!infName || !*infName) return true;
  DeleteInfFile(infName);
  if (!deviceInf.empty()) {
    const std::string upper = platform::toUpperAscii(deviceInf);
    if (upper.find(kProductPrefix) != std::string::npos || upper.find("OEM") != std::string::npos)
      DeleteInfFile(deviceInf);
  }
  return true;
}

void osUninstallUSB() {
  UnstLog("Win2K UninstallUSB: Start\n");
  const struct {
    const char* id;
    const char* inf;
    const char* shown;
  } devices[] = {
      {"USB\\VID_0C5D&PID_2F71", "pnqtcomp.inf", "USB\\VID_0C5D&PID_2F71"},
      {"USB\\VID_0C5D&PID_2F71&MI_01", "pnqthid.inf", "USB\\VID_0C5D&PID_2F71&MI_01"},
      {"USB\\VID_0C5D&PID_2F71&MI_00", nullptr, "VID_0C5D&PID_2F71&MI_00"},
      {"USBPRINT\\Nuvela_K47071FF", nullptr, "Nuvela_K47071FF"},
  };
  for (const auto& device : devices) {
    unstDevice(device.id, device.inf);
    UnstLog("Win2K UninstallUSB: Removed <%s> device\n", device.shown);
  }
}

void DeleteRegistryKey(const char* key, const char* valueName, const std::vector<std::string>& texts) {
  // The three steps of the prune, as they are logged: the key and the
  // value compared, then each text it is compared with.
  UnstLog("DeleteRegistryKey: <%s> <%s> <%s>\n", key, valueName, "");
  for (const std::string& text : texts) UnstLog("DeleteRegistryKey: <%s> <%s> <%s>\n", "", "", text.c_str());
  HKEY parent = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &parent) != ERROR_SUCCESS) return;
  std::vector<std::string> matching;
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    DWORD length = sizeof name;
    if (RegEnumKeyExA(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_QUERY_VALUE, &child) != ERROR_SUCCESS) continue;
    char value[512] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const bool read =
        RegQueryValueExA(child, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ;
    RegCloseKey(child);
    if (!read) continue;
    const std::string found = platform::toUpperAscii(std::string(value, strnlen(value, size)));
    for (const std::string& text : texts)
      if (found == platform::toUpperAscii(text)) matching.emplace_back(name);
  }
  // Deleted after the walk: the enumeration's indexes stay valid.
  for (const std::string& name : matching) RegDeleteKeyA(parent, name.c_str());
  RegCloseKey(parent);
}

void UninstallMiscDevices() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version) && version.dwMajorVersion == 4) {
    unstDevice("USB\\VID_0C5D&PID_2F71&MI_01", "pnqthid.inf");
    unstDevice("USB\\VID_0C5D&PID_2F71", "pnqtcomp.inf");
    unstDevice("USB\\VID_0C5D&PID_2F71&MI_02", "pnqtpdr.inf");
    // Windows 98 and Me keep the scanner interfaces' image-class keys too.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMinorVersion >= 10)
      DeleteRegistryKey(kImageClassKey, "MatchingDeviceID", {"USB\\VID_0C5D&PID_2F71&MI_01", "USB\\VID_0C5D&PID_2F71"});
  }
  UnstLog("Uninstall for misc devices with INF success... \n");
}

void UninstallScannerBlock(const UninstallState& state) {
  const char* rule = "-------------------------------------\n";
  UnstLog("%s", rule);
  UnstLog("     Start scanner uninstall\n");
  UnstLog("%s", rule);
  // The texts are the run's own library; it is loaded already.
  if (!state.resources) {
    UnstLog("Unable to locate resource DLL\n ");
    return;
  }
  UninstallMiscDevices();
  UnstLog("Scanner uninstall mostly failed ... \n\n");
  UnstLog("%s", rule);
  UnstLog("     End scanner uninstall\n");
  UnstLog("-------------------------------------\n\n");
}

}  // namespace uninstall
