// The setup library's enumeration of device interfaces, over the published
// records of the root (store.h).
#include "platform/devices/devices.h"
#include "platform/devices/store.h"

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
};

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
  if (!(flags & DIGCF_DEVICEINTERFACE)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return INVALID_HANDLE_VALUE;
  }
  const bool allClasses = (flags & DIGCF_ALLCLASSES) != 0;
  if (!classGuid && !allClasses) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto set = std::make_shared<DeviceInfoSet>();
  for (auto& record : devices::listInterfaces()) {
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
