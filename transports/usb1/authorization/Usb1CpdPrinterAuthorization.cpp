#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"

#include "export/Common/FunctionTrace.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbDevice.h"

Usb1CpdPrinterAuthorization::Usb1CpdPrinterAuthorization() : Usb1VidPidAuthorization("Vids", "VidPidPairs") {
  setName("CpdPrinter");
  doUpdate();
  Usb1AuthorizationManager::getInstance()->addAuthorization(getName(), this);
}

Usb1CpdPrinterAuthorization::~Usb1CpdPrinterAuthorization() {
  Usb1AuthorizationManager::getInstance()->removeAuthorization(getName());
}

bool Usb1CpdPrinterAuthorization::doAuthorize(const UsbDevice& device) { return authorize(device); }

bool Usb1CpdPrinterAuthorization::authorize(const UsbDevice& device) {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery,
                      "Usb1CpdPrinterAuthorization::authorize(vid=" + std::to_string(device.getVid()) +
                          ", pid=" + std::to_string(device.getPid()) + "): ",
                      2, true);
  bool accepted = true;
  switch (decide(device.getVid(), device.getPid())) {
    case Decision::NoLists:
      trace.log("no authorization vids or vid,pid pairs.");
      break;
    case Decision::VidFound:
      trace.log("authorization vid found.");
      break;
    case Decision::PairFound:
      trace.log("authorization vid, pid pair found.");
      break;
    case Decision::Refused:
      accepted = false;
      break;
  }
  trace.setResult(accepted ? 1 : 0);
  return accepted;
}
