// The visitor the visitor manager base stands for when it knows no name:
// its three generic visits refuse (error code 1); everything else is the
// Visitor base's.
#pragma once

#include "service/model/frame/Visitor.h"

class NullVisitor : public Visitor {
 public:
  void doAtPrintProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtMux(LinkedComponent& component, LinkedComponent* from) override;
  void doAtSession(LinkedComponent& component, LinkedComponent* from) override;
};
