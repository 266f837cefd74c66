// The visitor of the DOV3 transport: the Visitor base plus one operation per
// DOV3 component class, each defaulting to the generic visit of its kind
// (the protocol passes the visitor on, the adapters do nothing). A
// component calls the operation of its own class with itself, so a visitor
// that overrides one may take the component as that class. Visitors of
// another kind meet the DOV3 components through their generic visits.
#pragma once

#include "service/model/frame/Visitor.h"

#include <memory>
#include <string>

class Dov3Visitor : public Visitor {
 public:
  explicit Dov3Visitor(const std::string& visitorName);

  // A new unregistered visitor of the same class (what the visitor manager
  // hands out for a registered prototype); null for a class that is never
  // registered.
  virtual std::unique_ptr<Dov3Visitor> clone() const;

  // The discoverer, owner of the networks' discovery connections; an
  // adapter-like end of a visit.
  virtual void doAtDov3Discoverer(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3UdpAdapter(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3DiscoveryAdapter(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3UdpListener(LinkedComponent& component, LinkedComponent* from);
  // The layers above the protocol: sessions pass the visitor on as
  // sessions, the NPA and report layers as protocols; the report listener
  // is an owner and does nothing.
  virtual void doAtDov3Session(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3PrintSession(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3ScanSession(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3HidSession(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3NpaProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3HidReportLayer(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtDov3HidReportListener(LinkedComponent& component, LinkedComponent* from);
  // The configuration connection's only layer; a session.
  virtual void doAtDov3ConfigurationSession(LinkedComponent& component, LinkedComponent* from);
  // The ESC request layer of the scanner and HID connections; a protocol.
  // (The ESC reply filter below it has no operation of its own: a visitor
  // meets it as any protocol.)
  virtual void doAtDov3EscCommandLayer(LinkedComponent& component, LinkedComponent* from);
};

// The DOV3 visitor behind a visitor, or null for another kind.
Dov3Visitor* asDov3Visitor(Visitor& visitor);
