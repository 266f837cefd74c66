// Travels up from where a channel was lost (the TCP adapter's receiving
// thread, or the protocol's monitor after a long silence): the protocol
// empties its stream buffer, the request layers fail a request waiting for
// its reply, the session above reacts, and the owning
// device learns of the loss. The print session ends the visit (it recovers
// the channel and tells the core by an alert); the scan session passes it
// on to the device. One use only.
#pragma once

#include "transports/dov3/core/Dov3Visitor.h"

class Dov3ConnectionLostVisitor : public Dov3Visitor {
 public:
  Dov3ConnectionLostVisitor();
  void doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDov3NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDov3EscCommandLayer(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDov3PrintSession(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDov3ScanSession(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDevice(Device& device, LinkedComponent* from) override;
};
