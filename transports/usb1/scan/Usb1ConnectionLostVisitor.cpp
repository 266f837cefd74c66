/*
 * Tells the components above that the connection is gone. The protocol and session handlers do
 * their own part first and then call the base handler for their kind of component, while the
 * device handler ends with the device's answer. Codes from device and protocol go to
 * setErrorCode().
 */
#include "transports/usb1/scan/Usb1ConnectionLostVisitor.h"

#include "service/model/frame/Device.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/scan/Usb1EscDataProtocol.h"
#include "transports/usb1/scan/Usb1Session.h"

Usb1ConnectionLostVisitor::Usb1ConnectionLostVisitor() : Usb1Visitor("Usb1Visitor", Registration::None) {}

void Usb1ConnectionLostVisitor::doAtDevice(Device& device, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1ConnectionLostVisitor::doAtDevice()"; });
  setErrorCode(device.onConnectionLost());
}

void Usb1ConnectionLostVisitor::doAtUsb1EscDataProtocol(LinkedComponent& component, LinkedComponent* from) {
  setErrorCode(static_cast<Usb1EscDataProtocol&>(component).reset());
  doAtPrintProtocol(component, from);
}

void Usb1ConnectionLostVisitor::doAtUsb1Session(LinkedComponent& component, LinkedComponent* from) {
  static_cast<Usb1Session&>(component).startRecovery();
  doAtSession(component, from);
}
