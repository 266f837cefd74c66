// The bottom of a device's connections: the shared UDP adapter (connected to
// the device's address and port), visited by the Daz1 visitors.
#pragma once

#include "transports/iplib/adapters/UdpAdapter.h"

class Daz1UdpAdapter : public UdpAdapter {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  Daz1UdpAdapter(ULONG address, USHORT port) : UdpAdapter(address, port) {}
  ~Daz1UdpAdapter() override;

  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
};
