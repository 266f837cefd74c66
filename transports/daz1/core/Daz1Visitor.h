// The visitor of the DAZ1 transport: the Visitor base plus one operation per
// DAZ1 layer class. By default the visitor passes through the protocol, the
// NPA layer and the sessions and ends at the adapters and the discoverer. A
// layer calls the operation of its own class with itself, so a visitor that
// overrides one may take the layer as that class. Visitors of another kind
// meet the DAZ1 layers through their generic visits.
#pragma once

#include "service/model/frame/Visitor.h"

#include <memory>
#include <string>

class Daz1Visitor : public Visitor {
 public:
  explicit Daz1Visitor(const std::string& visitorName);

  virtual void doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDaz1UdpAdapter(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDaz1Discoverer(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDaz1NpaProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDaz1Session(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDaz1ConfigurationSession(LinkedComponent& component, LinkedComponent* from);
  // A fresh copy for one use (the visitor manager hands out clones of its
  // prototypes); null for a class that has none.
  virtual std::unique_ptr<Daz1Visitor> clone() const;
};

// The DAZ1 visitor behind a visitor, or null for another kind.
Daz1Visitor* asDaz1Visitor(Visitor& visitor);
