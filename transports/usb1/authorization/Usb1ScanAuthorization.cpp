#include "transports/usb1/authorization/Usb1ScanAuthorization.h"

#include "export/Common/FunctionTrace.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbDevice.h"

Usb1ScanAuthorization::Usb1ScanAuthorization() : Usb1VidPidAuthorization("Vids", "VidPidPairs") {
  setName("BpdScanner");
  doUpdate();
  Usb1AuthorizationManager::getInstance()->addAuthorization("BpdScanner", this);
  Usb1AuthorizationManager::getInstance()->addAuthorization("CpdScanner", this);
}

Usb1ScanAuthorization::~Usb1ScanAuthorization() {
  Usb1AuthorizationManager::getInstance()->removeAuthorization("BpdScanner");
  Usb1AuthorizationManager::getInstance()->removeAuthorization("CpdScanner");
}

bool Usb1ScanAuthorization::doAuthorize(const UsbDevice& device) {
  const std::string prefix = "Usb1ScanAuthorization::doAuthorize: (vid=" + std::to_string(device.getVid()) +
                             ", pid=" + std::to_string(device.getPid()) + "): ";
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery, prefix, 2, true);
  const bool noPairs = hasNoPairs();
  const bool accepted = noPairs || hasPair(device.getVid(), device.getPid());
  if (serviceLogEnabled(logChannelUsb1TransportDiscovery, 8))
    serviceLog(logChannelUsb1TransportDiscovery, 8,
               prefix.substr(0, prefix.size() - 3) + (noPairs ? "): no vid/pid pairs rc=true"
                                                              : accepted ? "): rc=true" : "): rc=false"));
  return accepted;
}
