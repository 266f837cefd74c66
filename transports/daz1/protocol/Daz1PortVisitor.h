// Sent down by the protocol's open to learn the local end of the adapter's
// socket: the device names the host that holds its session by address and
// port, and the session is ours only when that is this socket.
#pragma once

#include "platform/base/base.h"
#include "transports/daz1/core/Daz1Visitor.h"

class Daz1PortVisitor : public Daz1Visitor {
 public:
  Daz1PortVisitor() : Daz1Visitor("Daz1PortVisitor") {}
  void doAtDaz1UdpAdapter(LinkedComponent& component, LinkedComponent* from) override;

  ULONG localAddress = 0;
  USHORT localPort = 0;
};
