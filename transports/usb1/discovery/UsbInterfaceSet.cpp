/*
 * Wraps one setup-library device set for a discovery pass. The constructor opens the set, and a
 * caller checks isValid before it walks the elements by rising index until enumDevice answers
 * false. The element's info leads to its interface data, detailSize turns that into a byte count,
 * and devicePath uses the count to fetch the path. The destructor releases the set.
 */
#include "transports/usb1/discovery/UsbInterfaceSet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr DWORD kInstanceIdSize = 512;

std::string number(DWORD value) { return std::to_string(value); }

}  // namespace

// The class GUID is copied into the member because firstInterface needs it again after the
// constructor's argument may be gone.
UsbInterfaceSet::UsbInterfaceSet(const GUID& interfaceClass)
    : interfaceClass(interfaceClass),
      set(SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT)) {}

UsbInterfaceSet::~UsbInterfaceSet() {
  if (!isValid()) return;
  // Destroying the set may change the last error, which a caller may still want to report after
  // the pass ends.
  const DWORD error = GetLastError();
  SetupDiDestroyDeviceInfoList(set);
  SetLastError(error);
}

bool UsbInterfaceSet::enumDevice(DWORD index, SP_DEVINFO_DATA& info, FunctionTrace& pass) {
  // The library checks cbSize to know the structure's version, so it is set before each call.
  info = SP_DEVINFO_DATA{};
  info.cbSize = sizeof info;
  if (SetupDiEnumDeviceInfo(set, index, &info)) return true;
  const DWORD error = GetLastError();
  // The index that runs past the end equals the count: a failure at index 3 means elements 0 to 2
  // were found.
  if (error == ERROR_NO_MORE_ITEMS)
    pass.log("Found " + number(index) + " items.");
  else
    pass.log("SetupDiEnumDeviceInfo rc=FALSE lastError=" + number(error) + ".");
  return false;
}

bool UsbInterfaceSet::firstInterface(SP_DEVINFO_DATA& info, SP_DEVICE_INTERFACE_DATA& interfaceData,
                                     FunctionTrace& pass) {
  interfaceData = SP_DEVICE_INTERFACE_DATA{};
  interfaceData.cbSize = sizeof interfaceData;
  if (SetupDiEnumDeviceInterfaces(set, &info, &interfaceClass, 0, &interfaceData)) return true;
  pass.log("SetupDiEnumDeviceInterfaces rc=FALSE lastError=" + number(GetLastError()) + ".");
  return false;
}

bool UsbInterfaceSet::instanceId(SP_DEVINFO_DATA& info, std::string& instance, FunctionTrace& pass) {
  char buffer[kInstanceIdSize] = {};
  // An id of 25 characters is reported as 26, so 25 are kept; a reported 0 gives an empty id.
  DWORD required = 0;
  if (!SetupDiGetDeviceInstanceIdA(set, &info, buffer, kInstanceIdSize, &required)) {
    pass.log("SetupDiGetDeviceInstanceId rc=FALSE lastError=" + number(GetLastError()) + ".");
    return false;
  }
  // The reported size counts the terminating zero.
  instance.assign(buffer, std::min<DWORD>(required > 0 ? required - 1 : 0, kInstanceIdSize - 1));
  return true;
}

bool UsbInterfaceSet::detailSize(SP_DEVICE_INTERFACE_DATA& interfaceData, DWORD& size) {
  // Asking without a buffer is meant to fail with ERROR_INSUFFICIENT_BUFFER; the needed size is
  // filled in all the same.
  size = 0;
  return SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &size, nullptr) ||
         GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

bool UsbInterfaceSet::devicePath(SP_DEVICE_INTERFACE_DATA& interfaceData, DWORD size, std::string& path) {
  const std::size_t detailBytes = std::max<std::size_t>(size, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A));
  // Rounds up to whole DWORDs: 101 bytes need 26 of them, 104 bytes. The data pointer is taken
  // only afterwards, as growing may move the buffer.
  if (detailBuffer.size() * sizeof(DWORD) < detailBytes) detailBuffer.resize(detailBytes / sizeof(DWORD) + 1);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(detailBuffer.data());
  // The size of the fixed structure, not of the buffer; the library rejects any other value.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  const DWORD bufferBytes = static_cast<DWORD>(detailBuffer.size() * sizeof(DWORD));
  if (!SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, bufferBytes, nullptr, nullptr)) return false;
  // The path ends within the buffer even when the library left it unterminated.
  const std::size_t pathRoom = bufferBytes - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
  path.assign(detail->DevicePath, strnlen(detail->DevicePath, pathRoom));
  return true;
}
