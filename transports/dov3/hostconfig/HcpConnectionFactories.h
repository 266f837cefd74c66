// Who builds and takes apart the two kinds of host-configuration channel:
// the protocol component over an HcpUdpAdapter made from the channel's
// property text, linked below its owner. Only the host-configuration
// clients use them; they are not among the transport's connection factories.
#pragma once

#include <string>

class LinkedComponent;

class HcpChannelFactory {
 public:
  enum class Kind { Discovery, Configuration };
  explicit HcpChannelFactory(Kind kind) : kind(kind) {}

  // The protocol component (named "discovery" or "configuration"), or null
  // when its adapter cannot be made (a socket error, such as a local port
  // in use).
  LinkedComponent* doMake(LinkedComponent* owner, const std::string& propertyText);
  // Deletes the adapter (which stops its receiving thread), then the
  // component. Null is ignored.
  void doUnMake(LinkedComponent* component);

 private:
  Kind kind;
};

// The process's two factories.
HcpChannelFactory& hcpDiscoveryConnectionFactory();
HcpChannelFactory& hcpConfigurationConnectionFactory();
