/*
 * Turns still-image interfaces into scanner records and reports each one as attribute text. A
 * discovery clears the result list, empties the shared device cache, lets one of two passes append
 * to the list and notifies observers only after that pass has ended. Both passes put the vendor
 * and product ids through the authorization manager before they read a serial number. The object
 * registers itself with the discoverer manager when constructed and takes itself out when
 * destroyed, so the manager must be reachable at both moments.
 */
#include "transports/usb1/discovery/Usb1ScanDiscoverer.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/OsVersion.h"
#include "platform/base/scoped.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/discovery/UsbInterfaceSet.h"

#include <new>

namespace {

// With the escapes resolved this reads \\.\Usbscan; the 9x pass appends a number from 0 to 127.
constexpr const char* kDeviceNamePrefix = "\\\\.\\Usbscan";

FunctionTrace trace(const std::string& name) {
  return FunctionTrace(serviceLogger(), &logChannelUsb1TransportDiscovery, name, 2, true);
}

std::string number(DWORD value) { return std::to_string(value); }

bool isWindows9x() {
  try {
    return OsVersion::getInstance().isWindows9x();
  } catch (...) {
    // No version record: the NT line, where the setup library answers.
    return false;
  }
}

}  // namespace

Usb1ScanDiscoverer::Usb1ScanDiscoverer() {
  setName("Usb1ScanDiscoverer");
  Usb1DiscovererManager::getInstance()->addDiscoverer(this);
}

Usb1ScanDiscoverer::~Usb1ScanDiscoverer() {
  Usb1DiscovererManager::getInstance()->removeDiscoverer(this);
  results.clear();
}

// A pass that ends early does not change the result: the records it had already appended are still
// reported and the return value stays 0.
DWORD Usb1ScanDiscoverer::doDiscover(const std::string&) {
  FunctionTrace discovery = trace("Usb1ScanDiscoverer::doDiscover: ");
  results.clear();
  // The cycle's reports refill the cache.
  UsbDevices::getInstance()->emptyList();
  if (isWindows9x())
    enumerate9x();
  else
    enumerate();
  for (const UsbScanner& found : results) {
    const UsbScanner copy = found;
    const std::string text = copy.getAttributes();
    notify(text);
    discovery.log("Found: " + text);
  }
  discovery.setResult(0);
  return 0;
}

// Nothing is written to the buffer or the size, so null pointers are accepted.
DWORD Usb1ScanDiscoverer::doGetDiscoveryDefaults(char*, DWORD, DWORD*) {
  FunctionTrace defaults = trace("Usb1ScanDiscoverer::doGetDiscoveryDefaults: ");
  defaults.setResult(0);
  return 0;
}

DWORD Usb1ScanDiscoverer::doSetDiscoveryDefaults(const std::string&) { return 1; }

// The comparison is exact, including letter case.
bool Usb1ScanDiscoverer::acceptsDeviceKind(const std::string& kind) {
  return kind == "CpdScanner" || kind == "BpdScanner";
}

void Usb1ScanDiscoverer::enumerate() {
  FunctionTrace pass = trace("Usb1ScanDiscoverer::enumerate: ");
  UsbInterfaceSet set(GUID_DEVINTERFACE_IMAGE);
  if (!set.isValid()) {
    pass.log("SetupDiGetClassDevs rc=INVALID_HANDLE_VALUE lastError=" + number(GetLastError()) + ".");
    return;
  }
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();

  for (DWORD index = 0; index < kMaxDevices; ++index) {
    UsbScanner record;
    SP_DEVINFO_DATA info;
    // A failed step here ends the whole pass, while the failures below cost just the one device.
    if (!set.enumDevice(index, info, pass)) return;
    SP_DEVICE_INTERFACE_DATA interfaceData;
    std::string instance;
    if (!set.firstInterface(info, interfaceData, pass) || !set.instanceId(info, instance, pass)) continue;
    // The ids are parsed out of the instance id text, before the interface path is known.
    record.setVid(vidFromPath(instance));
    record.setPid(pidFromPath(instance));
    if (!filter->doAuthorize(record)) continue;

    DWORD detailSize = 0;
    // The path is fetched in two steps: first the size of the detail data, then the data itself
    // with that size.
    if (!set.detailSize(interfaceData, detailSize)) {
      pass.log("SetupDiGetInterfaceDeviceDetail rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    std::string path;
    try {
      if (!set.devicePath(interfaceData, detailSize, path)) {
        pass.log("SetupDiGetInterfaceDeviceDetail rc=FALSE lastError=" + number(GetLastError()) + ".");
        continue;
      }
    } catch (const std::bad_alloc&) {
      // Running out of memory ends the pass, but records found so far stay in the list.
      serviceLog(logChannelUsb1TransportDiscovery, 1,
                 std::string("Usb1ScanDiscoverer::getDevInfo:Unable") + " to get memory for storage." +
                     number(ERROR_NOT_ENOUGH_MEMORY) + ".");
      return;
    }
    pass.log("SetupDiGetInterfaceDeviceDetail DevicePath=" + path + ".");
    record.setDevicePath(path);
    record.setSerialNumber(UsbScanner::readSerialNumber(path));
    results.push_back(record);
  }
}

void Usb1ScanDiscoverer::enumerate9x() {
  FunctionTrace pass = trace("Usb1ScanDiscoverer::enumerate9x: ");
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();
  for (DWORD n = 0; n < kMaxDevices; ++n) {
    const std::string name = kDeviceNamePrefix + std::to_string(n);
    platform::ScopedHandle device(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    // Numbers may have gaps, so a name that does not open is skipped and the remaining ones are
    // still tried.
    if (!device.isValid()) continue;
    UsbScanner record;
    record.setVid(readDescriptorVendorId(name));
    record.setPid(readDescriptorProductId(name));
    // An id of 0 means there is nothing to judge the device by, so it is dropped before the filter
    // is asked.
    if (record.getVid() == 0 || record.getPid() == 0 || !filter->doAuthorize(record)) continue;
    record.setDevicePath(name);
    record.setSerialNumber(UsbScanner::readSerialNumber(name));
    results.push_back(record);
  }
}
