#include "transports/daz1/protocol/Daz1DiscoveryAdapter.h"

#include "transports/daz1/protocol/Daz1DiscoveryInfoVisitor.h"

Daz1DiscoveryAdapter::Daz1DiscoveryAdapter(const IpEndpoint& target)
    : targetAddress(target.address), targetPort(target.port), mask(target.mask), subnet(target.address & target.mask) {
  UdpChannel::Options options;
  options.remote = SocketAddress(targetAddress, targetPort);
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    // The device's own address is read from its Reply, not the source.
    Daz1DiscoveryInfoVisitor visitor(std::move(datagram), subnet, mask, targetAddress, targetPort);
    visitor.setTarget(this);
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
  });
}

Daz1DiscoveryAdapter::~Daz1DiscoveryAdapter() { channel->stop(); }

void Daz1DiscoveryAdapter::doWrite(Data& data) { channel->send(data); }

void Daz1DiscoveryAdapter::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
