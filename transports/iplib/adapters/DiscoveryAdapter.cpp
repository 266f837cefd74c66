/*
 * Sends queries through an unconnected UdpChannel and passes each reply to the upper peer as a
 * visitor, dropping it when there is no peer.
 */
#include "transports/iplib/adapters/DiscoveryAdapter.h"

#include "service/model/frame/Visitor.h"

DiscoveryAdapter::DiscoveryAdapter(const IpEndpoint& network, ReplyVisitor replyVisitor)
    : asked(network), replyVisitor(std::move(replyVisitor)) {
  UdpChannel::Options options;
  options.remote = SocketAddress(asked.address, asked.port);
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    LinkedComponent* upper = getPeer(0);
    if (!upper) return;
    std::unique_ptr<Visitor> visitor =
        this->replyVisitor(std::move(datagram), asked.address & asked.mask, asked.mask, asked.address, asked.port);
    visitor->setTarget(this);
    upper->doAccept(*visitor);
  });
}

DiscoveryAdapter::~DiscoveryAdapter() { stopReceiving(); }

void DiscoveryAdapter::doWrite(Data& data) { channel->send(data); }
