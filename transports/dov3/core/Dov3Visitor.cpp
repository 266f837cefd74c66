/*
 * Maps the DOV3 operations onto three generic visits of the base: adapter, protocol and session.
 * The component and the side the visitor came from pass through unchanged. An override that wants
 * the visit to go on calls the version here after its own work, as Dov3DiscoveryInfoVisitor does
 * at the protocol.
 */
#include "transports/dov3/core/Dov3Visitor.h"

Dov3Visitor::Dov3Visitor(const std::string& visitorName) { setName(visitorName); }

// Treated as an adapter, the discoverer ends a visit unless the visitor overrides this operation,
// as the one that files a found device does.
void Dov3Visitor::doAtDov3Discoverer(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Dov3Visitor::doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Dov3Visitor::doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Dov3Visitor::doAtDov3UdpAdapter(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Dov3Visitor::doAtDov3DiscoveryAdapter(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Dov3Visitor::doAtDov3UdpListener(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Dov3Visitor::doAtDov3Session(LinkedComponent& component, LinkedComponent* from) { doAtSession(component, from); }

void Dov3Visitor::doAtDov3PrintSession(LinkedComponent& component, LinkedComponent* from) {
  doAtSession(component, from);
}

void Dov3Visitor::doAtDov3ScanSession(LinkedComponent& component, LinkedComponent* from) {
  doAtSession(component, from);
}

void Dov3Visitor::doAtDov3HidSession(LinkedComponent& component, LinkedComponent* from) {
  doAtSession(component, from);
}

void Dov3Visitor::doAtDov3NpaProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Dov3Visitor::doAtDov3HidReportLayer(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Dov3Visitor::doAtDov3HidReportListener(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Dov3Visitor::doAtDov3ConfigurationSession(LinkedComponent& component, LinkedComponent* from) {
  doAtSession(component, from);
}

void Dov3Visitor::doAtDov3EscCommandLayer(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

std::unique_ptr<Dov3Visitor> Dov3Visitor::clone() const { return nullptr; }

// The pointer form of the cast gives null on a mismatch instead of throwing. The adapters'
// doAccept() relies on that to fall back to doAtPrintAdapter().
Dov3Visitor* asDov3Visitor(Visitor& visitor) { return dynamic_cast<Dov3Visitor*>(&visitor); }
