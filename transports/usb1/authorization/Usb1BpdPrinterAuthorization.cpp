#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryPaths.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbDevice.h"

namespace {

// A switch of "Filters\"; false when it cannot be read.
bool readFilterSwitch(const char* valueName, DWORD& value) {
  try {
    QmxSettings settings;
    return settings.getLong("Filters\\", valueName, value, 0);
  } catch (...) {
    return false;
  }
}

bool isSupportedVendor(const std::string& deviceId) {
  try {
    return ::isSupportedVendor(Localize::getInstance()->getModule(), deviceId) != 0;
  } catch (...) {
    return false;
  }
}

}  // namespace

Usb1BpdPrinterAuthorization::Usb1BpdPrinterAuthorization() : Usb1VidPidAuthorization("Vids", "VidPidPairs") {
  setName("BpdPrinter");
  doUpdate();
  Usb1AuthorizationManager::getInstance()->addAuthorization(getName(), this);
}

Usb1BpdPrinterAuthorization::~Usb1BpdPrinterAuthorization() {
  Usb1AuthorizationManager::getInstance()->removeAuthorization(getName());
}

bool Usb1BpdPrinterAuthorization::doAuthorize(const UsbDevice& device) { return authorize(device); }

bool Usb1BpdPrinterAuthorization::authorize(const UsbDevice& device) {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery,
                      "Usb1BpdPrinterAuthorization::authorize(vid=" + std::to_string(device.getVid()) +
                          ", pid=" + std::to_string(device.getPid()) + "): ",
                      2, true);
  bool accepted = true;
  DWORD filtering = 1;
  if (readFilterSwitch("Filtering", filtering) && filtering == 0) {
    trace.setResult(1);
    return true;
  }
  switch (decide(device.getVid(), device.getPid())) {
    case Decision::NoLists:
      trace.log("no authorization vids or vid,pid pairs.");
      break;
    case Decision::VidFound:
      trace.log("authorization vid found.");
      break;
    case Decision::Refused:
      accepted = false;
      break;
    case Decision::PairFound: {
      trace.log("authorization vid, pid pair found.");
      const std::string deviceId = device.getDeviceId();
      DWORD oem = 0;
      if (!deviceId.empty() && readFilterSwitch("Oem", oem) && oem != 0) {
        accepted = isSupportedVendor(deviceId);
        if (!accepted) trace.log("Tarnel doesn't support this Vendor");
      }
      break;
    }
  }
  trace.setResult(accepted ? 1 : 0);
  return accepted;
}
