/*
 * Finds connected USB scanners and reports each one to discovery as an attribute text.
 * Construction registers the object with the discoverer manager; a discovery pass then drops the
 * old results and the shared device list, enumerates the hardware and sends a notification for
 * each result. On the NT line the setup library lists the devices of the image interface class,
 * while on Windows 9x numbered device names are tried in turn. Both ways get the vendor and
 * product numbers first and ask the authorization manager, so a refused device costs no
 * serial-number read and never enters the results.
 */
#include "transports/usb1/Usb1ScanDiscoverer.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/OsVersion.h"
#include "platform/devices/devices.h"
#include "service/ServiceLog.h"
#include "transports/usb1/Usb1AuthorizationManager.h"
#include "transports/usb1/Usb1DiscovererManager.h"
#include "transports/usb1/UsbDevices.h"
#include "transports/usb1/UsbFileHandle.h"
#include "transports/usb1/UsbIdentityProbes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr DWORD kInstanceIdSize = 512;
constexpr const char* kDeviceNamePrefix = "\\\\.\\Usbscan";

// Returned by value, so the trace lives until the end of the caller's scope and covers the whole
// method.
FunctionTrace trace(const std::string& name) {
  return FunctionTrace(serviceLogger(), &logChannelUsb1TransportDiscovery, name, 2, true);
}

std::string number(DWORD value) { return std::to_string(value); }

// Destroys the device information set however a pass ends.
class DeviceInfoSet {
 public:
  explicit DeviceInfoSet(HDEVINFO set) : set(set) {}
  ~DeviceInfoSet() {
    if (isValid()) SetupDiDestroyDeviceInfoList(set);
  }
  DeviceInfoSet(const DeviceInfoSet&) = delete;
  DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;
  // SetupDiGetClassDevs reports failure as INVALID_HANDLE_VALUE, not as null; testing both keeps
  // the destructor from freeing either.
  bool isValid() const { return set != INVALID_HANDLE_VALUE && set != nullptr; }
  HDEVINFO get() const { return set; }

 private:
  HDEVINFO set;
};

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
  // The name is set before the manager is handed the pointer, so the manager never meets this
  // discoverer without it.
  Usb1DiscovererManager::getInstance()->addDiscoverer(this);
}

Usb1ScanDiscoverer::~Usb1ScanDiscoverer() {
  // The manager has to outlive its discoverers for this removal to reach the right one; Usb1Main
  // ensures that by declaring the manager first.
  Usb1DiscovererManager::getInstance()->removeDiscoverer(this);
  results.clear();
}

// The argument is ignored. The answer is 0 even when the enumeration fails or finds nothing; a
// failure shows only in the log.
int Usb1ScanDiscoverer::doDiscover(const std::string&) {
  FunctionTrace discovery = trace("Usb1ScanDiscoverer::doDiscover: ");
  results.clear();
  // The cycle's reports refill the cache.
  UsbDevices::getInstance()->emptyList();
  if (isWindows9x())
    enumerate9x();
  else
    enumerate();
  // Reporting starts after the enumeration has returned, so the device information set is already
  // released when notify runs.
  for (const UsbScanner& found : results) {
    const UsbScanner copy = found;
    const std::string text = copy.getAttributes();
    notify(text);
    discovery.log("Found: " + text);
  }
  discovery.setResult(0);
  return 0;
}

// Writes neither the buffer nor the size, so both keep what the caller put there.
int Usb1ScanDiscoverer::doGetDiscoveryDefaults(char*, DWORD, DWORD*) {
  FunctionTrace defaults = trace("Usb1ScanDiscoverer::doGetDiscoveryDefaults: ");
  defaults.setResult(0);
  return 0;
}

int Usb1ScanDiscoverer::doSetDiscoveryDefaults(const std::string&) { return 1; }

// The comparison is exact, including case.
bool Usb1ScanDiscoverer::acceptsDeviceKind(const std::string& kind) {
  return kind == "CpdScanner" || kind == "BpdScanner";
}

// Walks the set element by element. A failure that concerns one device skips it, while a failed
// SetupDiEnumDeviceInfo or a lack of memory ends the pass; scanners found before that stay in the
// results and are still reported.
void Usb1ScanDiscoverer::enumerate() {
  FunctionTrace pass = trace("Usb1ScanDiscoverer::enumerate: ");
  GUID imageClass = GUID_DEVINTERFACE_IMAGE;
  // DIGCF_PRESENT leaves out devices that are installed but not connected now.
  DeviceInfoSet set(SetupDiGetClassDevsA(&imageClass, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT));
  if (!set.isValid()) {
    pass.log("SetupDiGetClassDevs rc=INVALID_HANDLE_VALUE lastError=" + number(GetLastError()) + ".");
    return;
  }
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();
  // One detail buffer for the pass, grown as needed; aligned for its header.
  std::vector<DWORD> detailBuffer;

  // The index counts elements of the set, also the skipped and refused ones, so the "Found" number
  // in the log can exceed the number of results. The limit bounds the loop should the end never be
  // reported.
  for (DWORD index = 0; index < kMaxDevices; ++index) {
    UsbScanner record;
    SP_DEVINFO_DATA info{};
    // The setup functions check cbSize to recognise the structure and fail when it is not set
    // beforehand.
    info.cbSize = sizeof info;
    if (!SetupDiEnumDeviceInfo(set.get(), index, &info)) {
      const DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_ITEMS)
        pass.log("Found " + number(index) + " items.");
      else
        pass.log("SetupDiEnumDeviceInfo rc=FALSE lastError=" + number(error) + ".");
      return;
    }
    // Only the first interface of each element is looked at.
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    if (!SetupDiEnumDeviceInterfaces(set.get(), &info, &imageClass, 0, &interfaceData)) {
      pass.log("SetupDiEnumDeviceInterfaces rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    // Room for 511 characters and the zero. A reported size of 30 gives a text of 29 characters, 0
    // gives an empty one, and anything above 512 is cut to 511.
    char instanceId[kInstanceIdSize] = {};
    DWORD required = 0;
    if (!SetupDiGetDeviceInstanceIdA(set.get(), &info, instanceId, kInstanceIdSize, &required)) {
      pass.log("SetupDiGetDeviceInstanceId rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    // The reported size counts the terminating zero.
    const std::string instance(instanceId, std::min<DWORD>(required > 0 ? required - 1 : 0, kInstanceIdSize - 1));
    // The instance ID of a USB device carries both numbers as VID_ and PID_ parts, so the filter
    // can decide without the device being opened.
    record.setVid(vidFromPath(instance));
    record.setPid(pidFromPath(instance));
    if (!filter->doAuthorize(record)) continue;

    DWORD detailSize = 0;
    // The first call only asks for the size. It is expected to fail with
    // ERROR_INSUFFICIENT_BUFFER; any other error skips the device.
    if (!SetupDiGetDeviceInterfaceDetailA(set.get(), &interfaceData, nullptr, 0, &detailSize, nullptr) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      pass.log("SetupDiGetInterfaceDeviceDetail rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    // Never less than the fixed structure, so its header fits even when a smaller size is
    // reported.
    const std::size_t detailBytes = std::max<std::size_t>(detailSize, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A));
    if (detailBuffer.size() * sizeof(DWORD) < detailBytes) {
      try {
        // The division rounds down and the 1 makes up for it: 101 bytes give 25 + 1 = 26 elements,
        // which is 104 bytes.
        detailBuffer.resize(detailBytes / sizeof(DWORD) + 1);
      } catch (const std::bad_alloc&) {
        serviceLog(logChannelUsb1TransportDiscovery, 1,
                   std::string("Usb1ScanDiscoverer::getDevInfo:Unable") + " to get memory for storage." +
                       number(ERROR_NOT_ENOUGH_MEMORY) + ".");
        return;
      }
    }
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(detailBuffer.data());
    // This is the size of the fixed structure, not of the buffer; the call fails with any other
    // value. The buffer's size is passed separately.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    const DWORD bufferBytes = static_cast<DWORD>(detailBuffer.size() * sizeof(DWORD));
    if (!SetupDiGetDeviceInterfaceDetailA(set.get(), &interfaceData, detail, bufferBytes, nullptr, nullptr)) {
      pass.log("SetupDiGetInterfaceDeviceDetail rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    // The search for the zero stops at the end of the buffer, which also holds the header in front
    // of the path.
    const std::size_t pathRoom = bufferBytes - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    const std::string path(detail->DevicePath, strnlen(detail->DevicePath, pathRoom));
    pass.log("SetupDiGetInterfaceDeviceDetail DevicePath=" + path + ".");
    record.setDevicePath(path);
    record.setSerialNumber(UsbScanner::readSerialNumber(path));
    results.push_back(record);
  }
}

void Usb1ScanDiscoverer::enumerate9x() {
  FunctionTrace pass = trace("Usb1ScanDiscoverer::enumerate9x: ");
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();
  // Tries \\.\Usbscan0, \\.\Usbscan1 and so on. A name that does not open is skipped rather than
  // taken as the end, so gaps in the numbering do no harm.
  for (DWORD n = 0; n < kMaxDevices; ++n) {
    const std::string name = kDeviceNamePrefix + std::to_string(n);
    UsbFileHandle device(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device.isValid()) continue;
    UsbScanner record;
    record.setVid(readDescriptorVendorId(name));
    record.setPid(readDescriptorProductId(name));
    // A number of 0 counts as not read, and such a device is dropped before the filter is asked.
    if (record.getVid() == 0 || record.getPid() == 0 || !filter->doAuthorize(record)) continue;
    record.setDevicePath(name);
    record.setSerialNumber(UsbScanner::readSerialNumber(name));
    results.push_back(record);
  }
}
