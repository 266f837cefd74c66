// The bottom of a network's "discovery" connection: an unconnected UDP
// socket with broadcast allowed that sends to the network's address and
// port, and a receiving thread that hands every reply up in a
// Dov3DiscoveryInfoVisitor together with the network asked. The socket lives
// from construction to destruction; open and close do nothing.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/IpEndpoint.h"
#include "transports/iplib/UdpChannel.h"

#include <memory>

class Dov3DiscoveryAdapter : public LinkedComponent {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  explicit Dov3DiscoveryAdapter(const IpEndpoint& network);
  ~Dov3DiscoveryAdapter() override;

  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

 private:
  ULONG destinationAddress;
  USHORT destinationPort;
  ULONG mask;
  ULONG networkAddress;
  std::unique_ptr<UdpChannel> channel;
};
