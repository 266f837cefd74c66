#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"

Dov3DiscoveryInfoVisitor::Dov3DiscoveryInfoVisitor(std::unique_ptr<Data> datagram, ULONG networkAddress, ULONG mask,
                                                   ULONG destinationAddress, USHORT destinationPort)
    : Dov3Visitor("DiscoveryInfo"),
      datagram(std::move(datagram)),
      networkAddress(networkAddress),
      mask(mask),
      destinationAddress(destinationAddress),
      destinationPort(destinationPort) {}
