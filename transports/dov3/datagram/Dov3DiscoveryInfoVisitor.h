// Carries one discovery reply up from the discovery adapter, with the
// network it was asked on: the discovery layer above reads the device's
// own address from the reply (its source address is not used).
#pragma once

#include "export/Common/Data.h"
#include "transports/dov3/core/Dov3Visitor.h"

#include <memory>

class Dov3DiscoveryInfoVisitor : public Dov3Visitor {
 public:
  Dov3DiscoveryInfoVisitor(std::unique_ptr<Data> datagram, ULONG networkAddress, ULONG mask,
                           ULONG destinationAddress, USHORT destinationPort);

  Data& getDatagram() { return *datagram; }
  ULONG getNetworkAddress() const { return networkAddress; }
  ULONG getMask() const { return mask; }
  ULONG getDestinationAddress() const { return destinationAddress; }
  USHORT getDestinationPort() const { return destinationPort; }

 private:
  std::unique_ptr<Data> datagram;
  ULONG networkAddress;
  ULONG mask;
  ULONG destinationAddress;
  USHORT destinationPort;
};
