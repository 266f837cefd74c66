#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"

#include "service/model/Device.h"
#include "transports/dov3/channel/Dov3Protocol.h"

Dov3ConnectionLostVisitor::Dov3ConnectionLostVisitor() : Dov3Visitor("ConnectionLost") {}

void Dov3ConnectionLostVisitor::doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) {
  setErrorCode(static_cast<Dov3Protocol&>(component).onConnectionLost());
  doAtPrintProtocol(component, from);
}

void Dov3ConnectionLostVisitor::doAtDevice(Device& device, LinkedComponent*) { setErrorCode(device.onConnectionLost()); }
