// The bottom of a device's connections: a UDP socket connected to the
// device's address and port, and a receiving thread that hands each
// datagram up. The socket lives from construction to destruction; open and
// close do nothing.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/UdpChannel.h"

#include <memory>

class Daz1UdpAdapter : public LinkedComponent {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  Daz1UdpAdapter(ULONG address, USHORT port);
  ~Daz1UdpAdapter() override;

  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  // Result 0 or the Winsock code in the data.
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  USHORT getLocalPort() const { return channel->getLocalPort(); }
  // The local address the system chose for the device's route.
  ULONG getLocalAddress() const { return channel->getLocalAddress(); }

 private:
  std::unique_ptr<UdpChannel> channel;
};
