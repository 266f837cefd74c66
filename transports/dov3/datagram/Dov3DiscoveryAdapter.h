// The bottom of a network's "discovery" connection: the shared discovery
// adapter (broadcast to the network's address and port), whose replies go
// up in a Dov3DiscoveryInfoVisitor.
#pragma once

#include "transports/iplib/adapters/DiscoveryAdapter.h"

class Dov3DiscoveryAdapter : public DiscoveryAdapter {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  explicit Dov3DiscoveryAdapter(const IpEndpoint& network);
  ~Dov3DiscoveryAdapter() override;

  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
};
