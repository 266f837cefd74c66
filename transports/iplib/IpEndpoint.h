// The address record of a discovery connection: a network's address, mask
// and port, all in host order.
#pragma once

#include "platform/base/base.h"

class IpEndpoint {
 public:
  IpEndpoint() = default;
  IpEndpoint(ULONG address, ULONG mask, USHORT port) : port(port), address(address), mask(mask) {}
  USHORT getPort() const { return port; }

  USHORT port = 0;
  ULONG address = 0;
  ULONG mask = 0;
};
