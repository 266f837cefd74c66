#include "transports/dov3/datagram/Dov3DiscoveryAdapter.h"

#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"

Dov3DiscoveryAdapter::Dov3DiscoveryAdapter(const IpEndpoint& network)
    : destinationAddress(network.address),
      destinationPort(network.port),
      mask(network.mask),
      networkAddress(network.address & network.mask) {
  UdpChannel::Options options;
  options.remote = SocketAddress(destinationAddress, destinationPort);
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    // The device's own address is read from the reply, not its source.
    Dov3DiscoveryInfoVisitor visitor(std::move(datagram), networkAddress, mask, destinationAddress, destinationPort);
    visitor.setTarget(this);
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
  });
}

Dov3DiscoveryAdapter::~Dov3DiscoveryAdapter() { channel->stop(); }

void Dov3DiscoveryAdapter::doWrite(Data& data) { channel->send(data); }

void Dov3DiscoveryAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3DiscoveryAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
