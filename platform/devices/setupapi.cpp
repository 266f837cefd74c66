// The setup library's enumeration of device interfaces, over the published
// records of the root (store.h).
#include "platform/devices/devices.h"
#include "platform/devices/store.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

// ------------------------------------------------------------- GUID text

std::string guidText(const GUID& guid) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

bool parseGuid(const std::string& text, GUID& guid) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::size_t at = 1;
  std::uint64_t values[5] = {};
  for (int group = 0; group < 5; ++group) {
    for (int i = 0; i < kGroups[group]; ++i, ++at) {
      const char c = text[at];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      values[group] = values[group] * 16 + static_cast<std::uint64_t>(digit);
    }
    if (group < 4 && text[at++] != '-') return false;
  }
  guid.Data1 = static_cast<DWORD>(values[0]);
  guid.Data2 = static_cast<WORD>(values[1]);
  guid.Data3 = static_cast<WORD>(values[2]);
  guid.Data4[0] = static_cast<BYTE>(values[3] >> 8);
  guid.Data4[1] = static_cast<BYTE>(values[3]);
  for (int i = 0; i < 6; ++i) guid.Data4[2 + i] = static_cast<BYTE>(values[4] >> (8 * (5 - i)));
  return true;
}

std::string deviceInterfacePath(const GUID& interfaceClass, const std::string& instanceId) {
  std::string path = "\\\\?\\" + toLowerAscii(instanceId);
  for (std::size_t i = 4; i < path.size(); ++i)
    if (path[i] == '\\') path[i] = '#';
  return path + "#" + guidText(interfaceClass);
}

DeviceParameter DeviceParameter::dword(const std::string& name, DWORD value) {
  DeviceParameter parameter;
  parameter.name = name;
  parameter.type = REG_DWORD;
  parameter.data.resize(4);
  std::memcpy(parameter.data.data(), &value, 4);
  return parameter;
}

DeviceParameter DeviceParameter::string(const std::string& name, const std::string& value) {
  DeviceParameter parameter;
  parameter.name = name;
  parameter.type = REG_SZ;
  parameter.data.assign(value.begin(), value.end());
  parameter.data.push_back(0);
  return parameter;
}

namespace {

struct InterfaceEntry {
  devices::StoredInterface record;
  std::size_t element;  // index of its device element
};

struct DeviceElement {
  std::string instanceId;
  GUID classGuid;
  std::vector<std::size_t> interfaces;  // indexes into the set's interfaces
  bool removed = false;                 // DIF_REMOVE forgot its node
};

constexpr const char* kEnumKey = "SYSTEM\\CurrentControlSet\\Enum";
constexpr const char* kClassKey = "SYSTEM\\CurrentControlSet\\Control\\Class";

// A value of a node's key as text; empty when absent.
std::string nodeValue(const std::string& instanceId, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kEnumKey) + "\\" + instanceId).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return {};
  char value[512] = {};
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

std::vector<std::string> subkeysOf(HKEY root, const std::string& path) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  char name[MAX_PATH];
  for (DWORD index = 0; RegEnumKeyA(key, index, name, sizeof name) == ERROR_SUCCESS; ++index) names.push_back(name);
  RegCloseKey(key);
  return names;
}

// The instance ids of the recorded nodes: enumerator\device\instance.
std::vector<std::string> recordedNodes() {
  std::vector<std::string> nodes;
  for (const std::string& enumerator : subkeysOf(HKEY_LOCAL_MACHINE, kEnumKey))
    for (const std::string& device : subkeysOf(HKEY_LOCAL_MACHINE, std::string(kEnumKey) + "\\" + enumerator))
      for (const std::string& instance :
           subkeysOf(HKEY_LOCAL_MACHINE, std::string(kEnumKey) + "\\" + enumerator + "\\" + device))
        nodes.push_back(enumerator + "\\" + device + "\\" + instance);
  return nodes;
}

// Deletes a key with its subkeys.
LONG deleteTree(HKEY root, const std::string& path) {
  for (const std::string& subkey : subkeysOf(root, path)) {
    const LONG result = deleteTree(root, path + "\\" + subkey);
    if (result != ERROR_SUCCESS) return result;
  }
  return RegDeleteKeyA(root, path.c_str());
}

struct DeviceInfoSet {
  std::vector<DeviceElement> elements;
  std::vector<InterfaceEntry> interfaces;
};

// The live sets: an HDEVINFO is only ever looked up here, so a stale or
// made-up one is refused instead of followed.
std::mutex setsMutex;
std::map<HDEVINFO, std::shared_ptr<DeviceInfoSet>>& sets() {
  static auto* instance = new std::map<HDEVINFO, std::shared_ptr<DeviceInfoSet>>;
  return *instance;
}

std::shared_ptr<DeviceInfoSet> findSet(HDEVINFO handle) {
  std::lock_guard lock(setsMutex);
  const auto found = sets().find(handle);
  if (found == sets().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second;
}

// The element a SP_DEVINFO_DATA names (its Reserved field holds the index + 1).
const DeviceElement* elementOf(const DeviceInfoSet& set, const SP_DEVINFO_DATA* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (data->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return nullptr;
  }
  if (data->Reserved == 0 || data->Reserved > set.elements.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &set.elements[data->Reserved - 1];
}

const InterfaceEntry* interfaceOf(const DeviceInfoSet& set, const SP_DEVICE_INTERFACE_DATA* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return nullptr;
  }
  if (data->Reserved == 0 || data->Reserved > set.interfaces.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &set.interfaces[data->Reserved - 1];
}

void fillElement(const DeviceInfoSet& set, std::size_t index, SP_DEVINFO_DATA* data) {
  data->ClassGuid = set.elements[index].classGuid;
  data->DevInst = static_cast<DWORD>(index + 1);
  data->Reserved = index + 1;
}

bool startsWithIgnoreCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace
}  // namespace platform

using namespace platform;

HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, PCSTR enumerator, HWND, DWORD flags) {
  const bool allClasses = (flags & DIGCF_ALLCLASSES) != 0;
  if (!classGuid && !allClasses) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto set = std::make_shared<DeviceInfoSet>();
  const auto interfaces = devices::listInterfaces();
  if (flags & DIGCF_DEVICEINTERFACE) {
    for (auto record : interfaces) {
      if (!allClasses && !(record.interfaceClass == *classGuid)) continue;
      if (enumerator && *enumerator && !startsWithIgnoreCase(record.instanceId, std::string(enumerator) + "\\"))
        continue;
      if ((flags & DIGCF_PRESENT) && !devices::isPresent(record.node)) continue;
      std::size_t element = 0;
      while (element < set->elements.size() && !equalsIgnoreCase(set->elements[element].instanceId, record.instanceId))
        ++element;
      if (element == set->elements.size()) set->elements.push_back({record.instanceId, record.interfaceClass, {}});
      set->elements[element].interfaces.push_back(set->interfaces.size());
      set->interfaces.push_back({std::move(record), element});
    }
  } else {
    // The recorded device nodes, attached or not.
    for (const std::string& instanceId : recordedNodes()) {
      GUID nodeClass{};
      parseGuid(nodeValue(instanceId, "ClassGUID"), nodeClass);
      if (!allClasses && !(nodeClass == *classGuid)) continue;
      if (enumerator && *enumerator && !startsWithIgnoreCase(instanceId, std::string(enumerator) + "\\")) continue;
      if (flags & DIGCF_PRESENT) {
        const bool present = std::any_of(interfaces.begin(), interfaces.end(), [&](const auto& record) {
          return equalsIgnoreCase(record.instanceId, instanceId) && devices::isPresent(record.node);
        });
        if (!present) continue;
      }
      set->elements.push_back({instanceId, nodeClass, {}});
    }
  }
  // The set lives on the heap; its address is the handle.
  auto* handle = static_cast<HDEVINFO>(set.get());
  {
    std::lock_guard lock(setsMutex);
    sets().emplace(handle, std::move(set));
  }
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD memberIndex, PSP_DEVINFO_DATA deviceInfoData) {
  const auto set = findSet(handle);
  if (!set) return FALSE;
  if (!deviceInfoData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (deviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  if (memberIndex >= set->elements.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  fillElement(*set, memberIndex, deviceInfoData);
  return TRUE;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA deviceInfoData, const GUID* interfaceClass,
                                 DWORD memberIndex, PSP_DEVICE_INTERFACE_DATA interfaceData) {
  const auto set = findSet(handle);
  if (!set) return FALSE;
  if (!interfaceClass || !interfaceData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  std::vector<std::size_t> candidates;
  if (deviceInfoData) {
    const DeviceElement* element = elementOf(*set, deviceInfoData);
    if (!element) return FALSE;
    candidates = element->interfaces;
  } else {
    for (std::size_t i = 0; i < set->interfaces.size(); ++i) candidates.push_back(i);
  }
  DWORD seen = 0;
  for (const std::size_t index : candidates) {
    const auto& entry = set->interfaces[index];
    if (!(entry.record.interfaceClass == *interfaceClass)) continue;
    if (seen++ != memberIndex) continue;
    interfaceData->InterfaceClassGuid = entry.record.interfaceClass;
    interfaceData->Flags = devices::isPresent(entry.record.node) ? SPINT_ACTIVE : 0;
    interfaceData->Reserved = index + 1;
    return TRUE;
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return FALSE;
}

BOOL SetupDiGetDeviceInstanceIdA(HDEVINFO handle, PSP_DEVINFO_DATA deviceInfoData, PSTR instanceId, DWORD size,
                                 PDWORD requiredSize) {
  const auto set = findSet(handle);
  if (!set) return FALSE;
  const DeviceElement* element = elementOf(*set, deviceInfoData);
  if (!element) return FALSE;
  const DWORD needed = static_cast<DWORD>(element->instanceId.size() + 1);
  if (requiredSize) *requiredSize = needed;
  if (!instanceId || size < needed) {
    SetLastError(instanceId || size == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  std::memcpy(instanceId, element->instanceId.c_str(), needed);
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfoData) {
  const auto set = findSet(handle);
  if (!set) return FALSE;
  const InterfaceEntry* entry = interfaceOf(*set, interfaceData);
  if (!entry) return FALSE;
  if ((!detail && detailSize != 0) || (detail && detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  if (deviceInfoData && deviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  const std::string& path = entry->record.path;
  const DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
  if (requiredSize) *requiredSize = needed;
  if (!detail || detailSize < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
  if (deviceInfoData) fillElement(*set, entry->element, deviceInfoData);
  return TRUE;
}

HKEY SetupDiOpenDeviceInterfaceRegKey(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA interfaceData, DWORD,
                                      REGSAM desired) {
  HKEY const invalid = reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  const auto set = findSet(handle);
  if (!set) return invalid;
  const InterfaceEntry* entry = interfaceOf(*set, interfaceData);
  if (!entry) return invalid;
  HKEY key = nullptr;
  const LONG result =
      RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                    devices::parametersKeyPath(entry->record.interfaceClass, entry->record.path).c_str(), 0,
                    desired, &key);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return invalid;
  }
  return key;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
  std::lock_guard lock(setsMutex);
  if (sets().erase(handle) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO handle, PSP_DEVINFO_DATA deviceInfoData, DWORD property,
                                       PDWORD propertyRegDataType, BYTE* propertyBuffer, DWORD propertyBufferSize,
                                       PDWORD requiredSize) {
  const auto set = findSet(handle);
  if (!set) return FALSE;
  const DeviceElement* element = elementOf(*set, deviceInfoData);
  if (!element) return FALSE;
  if (element->removed) {
    SetLastError(ERROR_NO_SUCH_DEVINST);
    return FALSE;
  }
  HKEY key = nullptr;
  if (property != SPDRP_HARDWAREID ||
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kEnumKey) + "\\" + element->instanceId).c_str(), 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  DWORD type = 0;
  DWORD size = 0;
  LONG result = RegQueryValueExA(key, "HardwareID", nullptr, &type, nullptr, &size);
  std::vector<BYTE> data(size);
  if (result == ERROR_SUCCESS) result = RegQueryValueExA(key, "HardwareID", nullptr, &type, data.data(), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_MULTI_SZ) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (propertyRegDataType) *propertyRegDataType = type;
  if (requiredSize) *requiredSize = size;
  if (!propertyBuffer || propertyBufferSize < size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(propertyBuffer, data.data(), size);
  return TRUE;
}

HKEY SetupDiOpenDevRegKey(HDEVINFO handle, PSP_DEVINFO_DATA deviceInfoData, DWORD scope, DWORD, DWORD keyType,
                          REGSAM desired) {
  HKEY const invalid = reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  const auto set = findSet(handle);
  if (!set) return invalid;
  const DeviceElement* element = elementOf(*set, deviceInfoData);
  if (!element) return invalid;
  if (element->removed) {
    SetLastError(ERROR_NO_SUCH_DEVINST);
    return invalid;
  }
  if (scope != DICS_FLAG_GLOBAL || (keyType != DIREG_DRV && keyType != DIREG_DEV)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return invalid;
  }
  std::string path = std::string(kEnumKey) + "\\" + element->instanceId;
  if (keyType == DIREG_DRV) {
    const std::string driver = nodeValue(element->instanceId, "Driver");
    if (driver.empty()) {
      SetLastError(ERROR_KEY_DOES_NOT_EXIST);
      return invalid;
    }
    path = std::string(kClassKey) + "\\" + driver;
  }
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, desired, &key);
  if (result != ERROR_SUCCESS) {
    SetLastError(result == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DOES_NOT_EXIST : static_cast<DWORD>(result));
    return invalid;
  }
  return key;
}

BOOL SetupDiCallClassInstaller(DWORD installFunction, HDEVINFO handle, PSP_DEVINFO_DATA deviceInfoData) {
  const auto set = findSet(handle);
  if (!set) return FALSE;
  if (!elementOf(*set, deviceInfoData)) return FALSE;
  DeviceElement& element = set->elements[deviceInfoData->Reserved - 1];
  if (installFunction != DIF_REMOVE) {
    SetLastError(ERROR_DI_DO_DEFAULT);
    return FALSE;
  }
  if (element.removed) {
    SetLastError(ERROR_NO_SUCH_DEVINST);
    return FALSE;
  }
  const std::string driver = nodeValue(element.instanceId, "Driver");
  const std::string nodePath = std::string(kEnumKey) + "\\" + element.instanceId;
  const LONG result = deleteTree(HKEY_LOCAL_MACHINE, nodePath);
  if (result != ERROR_SUCCESS) {
    SetLastError(result == ERROR_FILE_NOT_FOUND ? ERROR_NO_SUCH_DEVINST : static_cast<DWORD>(result));
    return FALSE;
  }
  if (!driver.empty()) deleteTree(HKEY_LOCAL_MACHINE, std::string(kClassKey) + "\\" + driver);
  // The device's key goes with its last instance, as does the class key's
  // driver folder with its last driver.
  const std::string devicePath = nodePath.substr(0, nodePath.rfind('\\'));
  if (subkeysOf(HKEY_LOCAL_MACHINE, devicePath).empty()) RegDeleteKeyA(HKEY_LOCAL_MACHINE, devicePath.c_str());
  const std::string enumeratorPath = devicePath.substr(0, devicePath.rfind('\\'));
  if (enumeratorPath != kEnumKey && subkeysOf(HKEY_LOCAL_MACHINE, enumeratorPath).empty())
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, enumeratorPath.c_str());
  if (!driver.empty()) {
    const std::string classPath = std::string(kClassKey) + "\\" + driver.substr(0, driver.find('\\'));
    HKEY classKey = nullptr;
    DWORD values = 1;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, classPath.c_str(), 0, KEY_READ, &classKey) == ERROR_SUCCESS) {
      RegQueryInfoKeyA(classKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr);
      RegCloseKey(classKey);
      if (values == 0 && subkeysOf(HKEY_LOCAL_MACHINE, classPath).empty())
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, classPath.c_str());
    }
  }
  element.removed = true;
  return TRUE;
}

DWORD platform::recordDeviceNode(const DeviceNodeRecord& node) {
  // The driver's key: the class's next free four-digit number.
  const std::string classText = guidText(node.classGuid);
  std::string driver;
  for (unsigned number = 0; number < 10000 && driver.empty(); ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%04u", number);
    const std::string candidate = classText + "\\" + name;
    HKEY existing = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kClassKey) + "\\" + candidate).c_str(), 0, KEY_READ,
                      &existing) == ERROR_SUCCESS) {
      RegCloseKey(existing);
      continue;
    }
    driver = candidate;
  }
  auto write = [](const std::string& path, const char* name, DWORD type, const std::string& data) -> LONG {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr);
    if (result != ERROR_SUCCESS) return result;
    result = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return result;
  };
  std::string ids;
  for (const std::string& id : node.hardwareIds) ids += id + '\0';
  ids += '\0';
  const std::string nodePath = std::string(kEnumKey) + "\\" + node.instanceId;
  LONG result = write(nodePath, "HardwareID", REG_MULTI_SZ, ids);
  if (result == ERROR_SUCCESS) result = write(nodePath, "ClassGUID", REG_SZ, classText + '\0');
  if (result == ERROR_SUCCESS) result = write(nodePath, "Driver", REG_SZ, driver + '\0');
  if (result == ERROR_SUCCESS)
    result = write(std::string(kClassKey) + "\\" + driver, "InfPath", REG_SZ, node.infPath + '\0');
  return static_cast<DWORD>(result);
}
