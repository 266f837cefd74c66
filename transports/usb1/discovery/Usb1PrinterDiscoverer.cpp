#include "transports/usb1/discovery/Usb1PrinterDiscoverer.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/Win32Exception.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbPrinter.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/UsbBpdPrinter.h"
#include "transports/usb1/discovery/UsbCpdPrinter.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/discovery/UsbInterfaceSet.h"

#include <algorithm>

namespace {

// The setup library lists at most this many devices per pass.
constexpr DWORD kMaxDevices = 128;

FunctionTrace trace(const std::string& name) {
  return FunctionTrace(serviceLogger(), &logChannelUsb1TransportDiscovery, name, 2, true);
}

std::string number(DWORD value) { return std::to_string(value); }

// The "Port Number" of the interface's key; 0 when it has none (or not as
// a DWORD).
DWORD readPortNumber(HKEY key, FunctionTrace& pass) {
  DWORD port = 0;
  RegistryKey registryKey;
  registryKey.setHandle(key);
  try {
    std::list<std::string> names;
    registryKey.getValueNames(names);
    for (const std::string& name : names) {
      DWORD type = REG_NONE;
      if (!platform::equalsIgnoreCase(name, "Port Number") || !registryKey.getValueType(name, type) ||
          type != REG_DWORD)
        continue;
      registryKey.getValue(name, port);
    }
  } catch (const Win32Exception& e) {
    pass.log(e.toString());
  }
  return port;
}

}  // namespace

Usb1PrinterDiscoverer::Usb1PrinterDiscoverer(const std::string& kind) {
  setName("Usb1PrinterDiscoverer");
  Usb1DiscovererManager::getInstance()->addDiscoverer(this);
  deviceKind = kind;
}

Usb1PrinterDiscoverer::~Usb1PrinterDiscoverer() {
  Usb1DiscovererManager::getInstance()->removeDiscoverer(this);
  results.clear();
}

DWORD Usb1PrinterDiscoverer::doDiscover(const std::string& parameters) {
  FunctionTrace discovery = trace("Usb1PrinterDiscoverer::doDiscover: ");
  enumerate(parameters);
  for (const UsbDevice& found : results) {
    const UsbDevice copy = found;
    const std::string text = copy.getAttributes();
    notify(text);
    discovery.log("Found: " + text);
  }
  discovery.setResult(0);
  return 0;
}

DWORD Usb1PrinterDiscoverer::doGetDiscoveryDefaults(char*, DWORD, DWORD*) {
  FunctionTrace defaults = trace("Usb1PrinterDiscoverer::doGetDiscoveryDefaults: ");
  defaults.setResult(0);
  return 0;
}

DWORD Usb1PrinterDiscoverer::doSetDiscoveryDefaults(const std::string&) {
  FunctionTrace defaults = trace("Usb1PrinterDiscoverer::doSetDiscoveryDefaults: ");
  defaults.setResult(0);
  return 0;
}

bool Usb1PrinterDiscoverer::acceptsDeviceKind(const std::string& kind) {
  return kind == "CpdPrinter" || kind == "BpdPrinter";
}

void Usb1PrinterDiscoverer::enumerate(const std::string& parameters) {
  FunctionTrace enumeration = trace("Usb1PrinterDiscoverer::enumerate(): ");
  results.clear();
  getDevInfo(GUID_DEVINTERFACE_USBPRINT, parameters);
  getDevInfo(GUID_DEVINTERFACE_USB_DEVICE, parameters);
}

void Usb1PrinterDiscoverer::getDevInfo(GUID interfaceClass, const std::string& parameters) {
  FunctionTrace pass = trace("Usb1PrinterDiscoverer::getDevInfo(): ");
  std::string portFilter;
  if (!parameters.empty() && getStringProperty(parameters, PropertyKey::Portname, portFilter) != 0)
    portFilter.clear();

  UsbInterfaceSet set(interfaceClass);
  if (!set.isValid()) {
    pass.log("SetupDiGetClassDevs rc=INVALID_HANDLE_VALUE lastError=" + number(GetLastError()) + ".");
    return;
  }
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();

  for (DWORD index = 0; index < kMaxDevices; ++index) {
    UsbPrinter record;
    SP_DEVINFO_DATA info;
    if (!set.enumDevice(index, info, pass)) return;
    SP_DEVICE_INTERFACE_DATA interfaceData;
    std::string instance;
    if (!set.firstInterface(info, interfaceData, pass) || !set.instanceId(info, instance, pass)) continue;
    record.setVid(vidFromPath(instance));
    record.setPid(pidFromPath(instance));
    record.setDevice(deviceKind);
    if (!filter->doAuthorize(record)) continue;

    DWORD detailSize = 0;
    if (!set.detailSize(interfaceData, detailSize)) {
      pass.log("SetupDiGetInterfaceDeviceDetail rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    HKEY key = SetupDiOpenDeviceInterfaceRegKey(set.get(), &interfaceData, 0, KEY_QUERY_VALUE);
    if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) {
      pass.log("SetupDiOpenDeviceInterfaceRegKey rc=invalidHandle, lastError=" + number(GetLastError()) + ".");
      continue;
    }
    const DWORD port = readPortNumber(key, pass);
    record.setPortnameFromNumber(static_cast<int>(port));
    record.setPortNumber(static_cast<int>(port));
    record.setHandle(printerHandle(static_cast<int>(port)));
    if (record.getPortNumber() == 0) {
      pass.log("Port=0, continuing.");
      continue;
    }
    if (!portFilter.empty() && portFilter != record.getPortname()) continue;
    pass.log("port number=" + record.getPortname());

    std::string path;
    if (!set.devicePath(interfaceData, detailSize, path)) {
      pass.log("SetupDiGetInterfaceDeviceDetail rc=FALSE lastError=" + number(GetLastError()) + ".");
      continue;
    }
    pass.log("SetupDiGetInterfaceDeviceDetail DevicePath=" + path + ".");
    record.setDevicePath(path);

    const std::string deviceId = read1284DeviceId(path);
    if (deviceId.empty()) {
      pass.log("1284 DeviceId empty, handle=" + std::to_string(record.getHandle()) + ".");
      continue;
    }
    record.setDeviceId(deviceId);
    record.setDevice(printerKindFromDeviceId(deviceId));

    std::string serial;
    if (isCpdDeviceId(deviceId)) {
      UsbCpdPrinter reader(record.getAttributes());
      serial = reader.getSerialNumber();
    } else {
      // The Bpd filter also looks at the printer's 1284 id.
      if (!filter->doAuthorize(record)) continue;
      UsbBpdPrinter reader(record.getAttributes());
      serial = reader.getSerialNumber();
    }
    record.setSerialNumber(serial);
    if (serial.empty()) {
      pass.log("Serial# empty, handle=" + std::to_string(record.getHandle()) + ".");
      continue;
    }
    const bool known = std::any_of(results.begin(), results.end(),
                                   [&](const UsbDevice& other) { return other.isSameDevice(record); });
    if (known) continue;
    results.push_back(record);
    pass.log("Found handle=" + std::to_string(record.getHandle()) + ".");
  }
}
