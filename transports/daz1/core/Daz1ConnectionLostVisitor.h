// Sent up by the protocol when the device stopped answering: the session
// it reaches starts its recovery.
#pragma once

#include "transports/daz1/core/Daz1Visitor.h"

class Daz1ConnectionLostVisitor : public Daz1Visitor {
 public:
  Daz1ConnectionLostVisitor() : Daz1Visitor("Daz1ConnectionLostVisitor") {}
  void doAtDaz1Session(LinkedComponent& component, LinkedComponent* from) override;
};
