#include "transports/usb1/discovery/Usb1HidDiscoverer.h"

#include "export/Common/FunctionTrace.h"
#include "platform/devices/devices.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/discovery/UsbInterfaceSet.h"

namespace {

FunctionTrace trace(const std::string& name) {
  return FunctionTrace(serviceLogger(), &logChannelUsb1TransportDiscovery, name, 2, true);
}

std::string number(DWORD value) { return std::to_string(value); }

}  // namespace

Usb1HidDiscoverer::Usb1HidDiscoverer() {
  setName("Usb1HidDiscoverer");
  Usb1DiscovererManager::getInstance()->addDiscoverer(this);
}

Usb1HidDiscoverer::~Usb1HidDiscoverer() {
  Usb1DiscovererManager::getInstance()->removeDiscoverer(this);
  results.clear();
}

DWORD Usb1HidDiscoverer::doDiscover(const std::string& parameters) {
  FunctionTrace discovery = trace("Usb1HidDiscoverer::doDiscover: ");
  results.clear();
  enumerate(parameters);
  for (const UsbHid& found : results) {
    const UsbHid copy = found;
    const std::string text = copy.getAttributes();
    notify(text);
    discovery.log("Found: " + text);
  }
  discovery.setResult(0);
  return 0;
}

DWORD Usb1HidDiscoverer::doGetDiscoveryDefaults(char*, DWORD, DWORD*) {
  FunctionTrace defaults = trace("Usb1HidDiscoverer::doGetDiscoveryDefaults: ");
  defaults.setResult(0);
  return 0;
}

DWORD Usb1HidDiscoverer::doSetDiscoveryDefaults(const std::string&) {
  FunctionTrace defaults = trace("Usb1HidDiscoverer::doSetDiscoveryDefaults: ");
  defaults.setResult(0);
  return 0;
}

bool Usb1HidDiscoverer::acceptsDeviceKind(const std::string& kind) { return kind == "CpdHid" || kind == "BpdHid"; }

void Usb1HidDiscoverer::enumerate(const std::string& parameters) {
  FunctionTrace pass = trace("Usb1HidDiscoverer::enumerate: ");
  GUID hidClass{};
  HidD_GetHidGuid(&hidClass);

  // The panel looked for; an attribute that is absent keeps its default.
  LONG vidFilter = 0;
  LONG pidFilter = 0;
  std::string serialFilter;
  if (getLongProperty(parameters, PropertyKey::Vid, vidFilter) != 0) vidFilter = 0;
  if (getLongProperty(parameters, PropertyKey::Pid, pidFilter) != 0) pidFilter = 0;
  if (getStringProperty(parameters, PropertyKey::SerialNumber, serialFilter) != 0) serialFilter.clear();

  UsbInterfaceSet set(hidClass);
  if (!set.isValid()) {
    pass.log("SetupDiGetClassDevs failed lastErr=" + number(GetLastError()) + ".");
    return;
  }
  Usb1AuthorizationManager* filter = Usb1AuthorizationManager::getInstance();

  for (DWORD index = 0; index < kMaxInterfaces; ++index) {
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    if (!SetupDiEnumDeviceInterfaces(set.get(), nullptr, &hidClass, index, &interfaceData)) {
      const DWORD error = GetLastError();
      if (error != ERROR_NO_MORE_ITEMS)
        pass.log("SetupDiEnumDeviceInterfaces rc=FALSE lastError=" + number(error) + ", idx=" + number(index) + ".");
      return;
    }
    DWORD detailSize = 0;
    if (!set.detailSize(interfaceData, detailSize)) {
      pass.log("SetupDiGetDeviceInterfaceDetail 1st call rc=FALSE lastError=" + number(GetLastError()) +
               ", idx=" + number(index) + ".");
      continue;
    }
    std::string path;
    if (!set.devicePath(interfaceData, detailSize, path)) {
      pass.log("SetupDiGetDeviceInterfaceDetail 2nd call rc=FALSE lastError=" + number(GetLastError()) +
               ", idx=" + number(index) + ".");
      continue;
    }

    UsbHid record;
    record.setDevicePath(path);
    record.setPid(getHidProductId(path));
    record.setVid(getHidVendorId(path));
    // Only a filter that names both ids narrows the search.
    if (vidFilter != 0 && pidFilter != 0 && (record.getVid() != vidFilter || record.getPid() != pidFilter)) continue;
    record.setSerialNumber(getHidSerialNumber(path));
    if (record.getVid() == 0 && record.getPid() == 0) continue;
    if (!serialFilter.empty() && serialFilter != record.getSerialNumber()) continue;
    if (!filter->doAuthorize(record)) continue;
    record.setPortname("USB000");
    record.setPortNumber(0);
    record.setHandle(0);
    record.setReadPacketSize(getHidInputReportLength(path));
    // A panel without input reports has nothing to say.
    if (record.getReadPacketSize() == 0) continue;
    results.push_back(record);
  }
}
