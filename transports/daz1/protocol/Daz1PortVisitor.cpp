/*
 * Copies the local address and port out of a DAZ1 UDP adapter; over another adapter both stay 0,
 * which Daz1Protocol::isOwnedByUs() reads as not ours.
 */
#include "transports/daz1/protocol/Daz1PortVisitor.h"

#include "transports/daz1/protocol/Daz1UdpAdapter.h"

void Daz1PortVisitor::doAtDaz1UdpAdapter(LinkedComponent& component, LinkedComponent*) {
  auto* adapter = dynamic_cast<Daz1UdpAdapter*>(&component);
  if (!adapter) return;
  localAddress = adapter->getLocalAddress();
  localPort = adapter->getLocalPort();
}
