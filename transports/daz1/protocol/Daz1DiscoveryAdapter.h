// The bottom of a network's "discovery" connection: the shared discovery
// adapter (broadcast to the target endpoint), whose replies go up in a
// Daz1DiscoveryInfoVisitor; the DAZ1 visitors visit it as the UDP adapter.
#pragma once

#include "transports/iplib/adapters/DiscoveryAdapter.h"

class Daz1DiscoveryAdapter : public DiscoveryAdapter {
 public:
  // Throws Win32Exception "Socket failure" with the Winsock code when a
  // socket call fails.
  explicit Daz1DiscoveryAdapter(const IpEndpoint& target);
  ~Daz1DiscoveryAdapter() override;

  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
};
