// Carries one datagram up from a discovery adapter with the network it was
// asked on. At the protocol it is read: only a Reply with its whole
// information block and some cache data describes a device (anything else
// would be filed as a device with a zero MAC address), and its cache goes
// on wrapped as an NPA packet. At the discoverer above it hands the device
// over.
#pragma once

#include "transports/daz1/core/Daz1DeviceSink.h"
#include "transports/daz1/core/Daz1Visitor.h"

#include <memory>

class Daz1DiscoveryInfoVisitor : public Daz1Visitor {
 public:
  Daz1DiscoveryInfoVisitor(std::unique_ptr<Data> datagram, ULONG subnet, ULONG mask, ULONG broadcast, USHORT port);

  void doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDaz1Discoverer(LinkedComponent& component, LinkedComponent* from) override;

  // Whether the protocol found a device in the datagram.
  bool isDevice() const { return device; }
  const Daz1DiscoveredDevice& getDevice() const { return found; }

 private:
  std::unique_ptr<Data> datagram;
  Daz1DiscoveredDevice found;
  bool device = false;
};
