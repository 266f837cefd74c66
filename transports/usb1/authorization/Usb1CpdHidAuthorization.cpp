#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"

#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbDevice.h"

Usb1CpdHidAuthorization::Usb1CpdHidAuthorization() : Usb1VidPidAuthorization("Vids", "VidPidPairs") {
  setName("CpdHid");
  doUpdate();
  Usb1AuthorizationManager::getInstance()->addAuthorization(getName(), this);
}

Usb1CpdHidAuthorization::~Usb1CpdHidAuthorization() {
  Usb1AuthorizationManager::getInstance()->removeAuthorization(getName());
}

bool Usb1CpdHidAuthorization::doAuthorize(const UsbDevice& device) { return authorize(device); }

bool Usb1CpdHidAuthorization::authorize(const UsbDevice& device) {
  const char* outcome = "rc=false.";
  bool accepted = true;
  switch (decide(device.getVid(), device.getPid())) {
    case Decision::NoLists:
      outcome = "no authorization vids or vid,pid pairs, rc=true.";
      break;
    case Decision::VidFound:
      outcome = "authorization vid found, rc=true.";
      break;
    case Decision::PairFound:
      outcome = "authorization vid, pid pair found, rc=true.";
      break;
    case Decision::Refused:
      accepted = false;
      break;
  }
  if (serviceLogEnabled(logChannelUsb1TransportDiscovery, 8))
    serviceLog(logChannelUsb1TransportDiscovery, 8,
               "Usb1CpdHidAuthorization::authorize(vid=" + std::to_string(device.getVid()) +
                   ", pid=" + std::to_string(device.getPid()) + "): " + outcome);
  return accepted;
}
