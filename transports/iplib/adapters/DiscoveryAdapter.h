// The bottom of a network's "discovery" connection in both network
// transports: an unconnected UDP socket with broadcast allowed that sends to
// the network's (broadcast) address and port, and a receiving thread that
// hands every reply up in the transport's reply visitor together with the
// network asked. The socket lives from construction to destruction; open
// and close do nothing. Each transport derives its own adapter, which its
// visitors know.
//
// A derived adapter calls stopReceiving() first in its destructor, so that
// the receiving thread has ended before any part of the adapter goes.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/IpEndpoint.h"
#include "transports/iplib/UdpChannel.h"

#include <functional>
#include <memory>

class DiscoveryAdapter : public LinkedComponent {
 public:
  // The visitor that carries one reply up: made from the datagram, the
  // network's address and mask (address & mask), and the endpoint asked.
  // The device's own address is read from its reply, not from the source.
  using ReplyVisitor = std::function<std::unique_ptr<Visitor>(std::unique_ptr<Data> datagram, ULONG network, ULONG mask,
                                                              ULONG address, USHORT port)>;

  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  DiscoveryAdapter(const IpEndpoint& network, ReplyVisitor replyVisitor);
  ~DiscoveryAdapter() override;

  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  void doWrite(Data& data) override;
  using LinkedComponent::doAccept;

 protected:
  // Ends the receiving thread; again, it does nothing.
  void stopReceiving() { channel->stop(); }

 private:
  const IpEndpoint asked;
  const ReplyVisitor replyVisitor;
  std::unique_ptr<UdpChannel> channel;
};
