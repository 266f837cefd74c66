/*
 * Wraps each datagram the shared discovery adapter passes to its factory in a
 * Daz1DiscoveryInfoVisitor, together with the network it was asked on, and routes visitors by kind
 * when they reach this bottom layer.
 */
#include "transports/daz1/protocol/Daz1DiscoveryAdapter.h"

#include "transports/daz1/protocol/Daz1DiscoveryInfoVisitor.h"

Daz1DiscoveryAdapter::Daz1DiscoveryAdapter(const IpEndpoint& target)
    : DiscoveryAdapter(target,
                       [](std::unique_ptr<Data> datagram, ULONG subnet, ULONG mask, ULONG address,
                          USHORT port) -> std::unique_ptr<Visitor> {
                         return std::make_unique<Daz1DiscoveryInfoVisitor>(std::move(datagram), subnet, mask, address,
                                                                           port);
                       }) {}

// Receiving ends here, not in the base destructor, because by then this class's doAccept() would
// no longer be the one that virtual calls reach.
Daz1DiscoveryAdapter::~Daz1DiscoveryAdapter() { stopReceiving(); }

void Daz1DiscoveryAdapter::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
