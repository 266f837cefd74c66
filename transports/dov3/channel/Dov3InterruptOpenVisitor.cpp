/*
 * Carries one on or off flag down to the protocol and then to the TCP adapter, where the visit
 * ends.
 */
#include "transports/dov3/channel/Dov3InterruptOpenVisitor.h"

#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/channel/Dov3TcpAdapter.h"

Dov3InterruptOpenVisitor::Dov3InterruptOpenVisitor(bool on) : Dov3Visitor("InterruptOpen"), on(on) {}

void Dov3InterruptOpenVisitor::doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) {
  static_cast<Dov3Protocol&>(component).interrupt(on);
  // The adapter needs the flag too, as an open may still be in its connect.
  Dov3Visitor::doAtDov3Protocol(component, from);
}

void Dov3InterruptOpenVisitor::doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent*) {
  static_cast<Dov3TcpAdapter&>(component).interrupt(on);
}
