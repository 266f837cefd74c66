#include "transports/usb1/core/Usb1DiscoveryVisitor.h"

#include "service/model/frame/Device.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1DiscoveryVisitor::Usb1DiscoveryVisitor(const std::string& transportString, Registration registration)
    : Usb1Visitor(kName, registration), transportString(transportString) {}

void Usb1DiscoveryVisitor::doAtDevice(Device& device, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1DiscoveryVisitor::doAtDevice"; });
  device.setTransportString(transportString);
  device.doUpdate();
}

Usb1Visitor* Usb1DiscoveryVisitor::clone() const { return new Usb1DiscoveryVisitor(transportString); }
