// Sent down by the protocol's silence monitor before it reports the loss:
// the TCP adapter ends its connection at once. A device cut off without a
// word (a pulled cable) leaves a send blocked on a full buffer until TCP
// gives up, many minutes later, with the protocol's request lock held, so
// that the recovery's close would wait behind it.
#pragma once

#include "transports/dov3/core/Dov3Visitor.h"

class Dov3AbortConnectionVisitor : public Dov3Visitor {
 public:
  Dov3AbortConnectionVisitor();
  void doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent* from) override;
};
