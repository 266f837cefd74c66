/*
 * Tells each layer on the way up that the channel is lost and then, except at the print session,
 * hands the visit on. Layers are reached through the loss-handler interface, apart from the
 * protocol and the device, which are called directly. The visit's error code is the last one set,
 * so a session or device replaces what the protocol returned.
 */
#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"

#include "service/model/frame/Device.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/core/Dov3ConnectionLossHandler.h"

Dov3ConnectionLostVisitor::Dov3ConnectionLostVisitor() : Dov3Visitor("ConnectionLost") {}

void Dov3ConnectionLostVisitor::doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) {
  setErrorCode(static_cast<Dov3Protocol&>(component).onConnectionLost());
  doAtPrintProtocol(component, from);
}

// The request layers end their wait; the visit's result stays the
// protocol's.
void Dov3ConnectionLostVisitor::doAtDov3NpaProtocol(LinkedComponent& component, LinkedComponent* from) {
  // A layer that does not implement the handler is passed over, and the visit still goes on.
  if (auto* layer = dynamic_cast<Dov3ConnectionLossHandler*>(&component)) layer->onConnectionLost();
  doAtPrintProtocol(component, from);
}

void Dov3ConnectionLostVisitor::doAtDov3EscCommandLayer(LinkedComponent& component, LinkedComponent* from) {
  if (auto* layer = dynamic_cast<Dov3ConnectionLossHandler*>(&component)) layer->onConnectionLost();
  doAtPrintProtocol(component, from);
}

void Dov3ConnectionLostVisitor::doAtDov3PrintSession(LinkedComponent& component, LinkedComponent*) {
  if (auto* session = dynamic_cast<Dov3ConnectionLossHandler*>(&component)) setErrorCode(session->onConnectionLost());
}

void Dov3ConnectionLostVisitor::doAtDov3ScanSession(LinkedComponent& component, LinkedComponent* from) {
  if (auto* session = dynamic_cast<Dov3ConnectionLossHandler*>(&component)) setErrorCode(session->onConnectionLost());
  // The device above may replace the session's result.
  doAtSession(component, from);
}

void Dov3ConnectionLostVisitor::doAtDevice(Device& device, LinkedComponent*) { setErrorCode(device.onConnectionLost()); }
