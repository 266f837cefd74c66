// The bottom of a device's datagram connection in both network transports:
// a UDP socket connected to the device's address and port, and a receiving
// thread that hands each datagram to the upper link. The socket lives from
// construction to destruction; open and close do nothing. Each transport
// derives its own adapter, which its visitors know.
//
// A derived adapter calls stopReceiving() first in its destructor, so that
// the receiving thread has ended before any part of the adapter goes.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/UdpChannel.h"

#include <memory>

class UdpAdapter : public LinkedComponent {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  UdpAdapter(ULONG address, USHORT port);
  ~UdpAdapter() override;

  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  // Result 0 or the Winsock code in the data.
  void doWrite(Data& data) override;
  using LinkedComponent::doAccept;

  USHORT getLocalPort() const { return channel->getLocalPort(); }
  // The local address the system chose for the device's route.
  ULONG getLocalAddress() const { return channel->getLocalAddress(); }

 protected:
  // Ends the receiving thread; again, it does nothing.
  void stopReceiving() { channel->stop(); }

 private:
  std::unique_ptr<UdpChannel> channel;
};
