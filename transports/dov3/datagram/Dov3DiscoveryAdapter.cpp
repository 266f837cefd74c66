/*
 * Gives the shared adapter a factory that wraps a received datagram and its network in a
 * Dov3DiscoveryInfoVisitor, and routes visitors to the DOV3 operation or the generic one.
 */
#include "transports/dov3/datagram/Dov3DiscoveryAdapter.h"

#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"

Dov3DiscoveryAdapter::Dov3DiscoveryAdapter(const IpEndpoint& network)
    : DiscoveryAdapter(network,
                       [](std::unique_ptr<Data> datagram, ULONG networkAddress, ULONG mask, ULONG address,
                          USHORT port) -> std::unique_ptr<Visitor> {
                         return std::make_unique<Dov3DiscoveryInfoVisitor>(std::move(datagram), networkAddress, mask,
                                                                           address, port);
                       }) {}

// Stopped here because once the base destructor runs, virtual calls no longer reach this class's
// doAccept().
Dov3DiscoveryAdapter::~Dov3DiscoveryAdapter() { stopReceiving(); }

void Dov3DiscoveryAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3DiscoveryAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
