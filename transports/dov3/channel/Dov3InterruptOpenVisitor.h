// Sent down a print connection by the session's close while its recovery
// may be reopening the channel: the TCP adapter ends a connect under way
// and the DOV3 layer its wait for the device's acknowledgement, so that
// the close keeps to its bound however long the device would take. Later
// opens fail at once until the same visitor comes with false (the
// session's next open).
#pragma once

#include "transports/dov3/core/Dov3Visitor.h"

class Dov3InterruptOpenVisitor : public Dov3Visitor {
 public:
  explicit Dov3InterruptOpenVisitor(bool on);
  void doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent* from) override;

 private:
  bool on;
};
