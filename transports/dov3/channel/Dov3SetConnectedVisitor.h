// Sent down by the protocol once the device acknowledged a channel (true)
// and when the host closes it (false), so that only a loss the host did not
// ask for is reported up.
#pragma once

#include "transports/dov3/core/Dov3Visitor.h"

class Dov3SetConnectedVisitor : public Dov3Visitor {
 public:
  explicit Dov3SetConnectedVisitor(bool connected);
  void doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent* from) override;

 private:
  bool connected;
};
