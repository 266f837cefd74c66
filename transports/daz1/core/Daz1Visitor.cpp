#include "transports/daz1/core/Daz1Visitor.h"

Daz1Visitor::Daz1Visitor(const std::string& visitorName) { setName(visitorName); }

void Daz1Visitor::doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Daz1Visitor::doAtDaz1UdpAdapter(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Daz1Visitor::doAtDaz1Discoverer(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Daz1Visitor::doAtDaz1NpaProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Daz1Visitor::doAtDaz1Session(LinkedComponent& component, LinkedComponent* from) { doAtSession(component, from); }

void Daz1Visitor::doAtDaz1ConfigurationSession(LinkedComponent& component, LinkedComponent* from) {
  doAtSession(component, from);
}

std::unique_ptr<Daz1Visitor> Daz1Visitor::clone() const { return nullptr; }

Daz1Visitor* asDaz1Visitor(Visitor& visitor) { return dynamic_cast<Daz1Visitor*>(&visitor); }
