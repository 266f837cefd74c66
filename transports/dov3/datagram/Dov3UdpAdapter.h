// The bottom of a device's "cache" connection: the shared UDP adapter (connected to
// the device's address and port), visited by the Dov3 visitors.
#pragma once

#include "transports/iplib/adapters/UdpAdapter.h"

class Dov3UdpAdapter : public UdpAdapter {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  Dov3UdpAdapter(ULONG address, USHORT port) : UdpAdapter(address, port) {}
  ~Dov3UdpAdapter() override;

  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
};
