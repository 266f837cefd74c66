// The bottom of a host-configuration channel: a UDP socket bound to the
// channel's local port (LocalIpPort, 0: any) with broadcast allowed, that
// sends to the channel's remote endpoint (IpAddress:IpPort, a directed
// broadcast address) and hands every datagram received, from any sender,
// up in an HcpDatagramVisitor with the network it was asked on
// (IpAddress AND IpMask, IpMask).
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/UdpChannel.h"

#include <memory>
#include <string>

class HcpUdpAdapter : public LinkedComponent {
 public:
  // From the channel's property text (IpAddress, IpPort, LocalIpPort,
  // IpMask; each 0 when missing). Throws Win32Exception "Socket failure"
  // with the Winsock code (a local port in use: 10048).
  explicit HcpUdpAdapter(const std::string& propertyText);
  ~HcpUdpAdapter() override;

  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  // Result 0 or the Winsock code in the data.
  void doWrite(Data& data) override;
  using LinkedComponent::doAccept;

  ULONG getSubnetAddress() const { return subnetAddress; }
  ULONG getSubnetMask() const { return subnetMask; }
  USHORT getLocalPort() const { return channel->getLocalPort(); }

 private:
  ULONG subnetAddress = 0;
  ULONG subnetMask = 0;
  std::unique_ptr<UdpChannel> channel;
};
