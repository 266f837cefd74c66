// "objectStoreDataVisitor": at the object-store protocol of a Bpd scanner
// chain it sends its data as one object-store request and returns once the
// reply has gone up to the scanner object, or the wait failed (1460 in the
// data's error code). Used by the core's object-store exchange task.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1ObjectStoreDataVisitor : public Usb1Visitor {
 public:
  explicit Usb1ObjectStoreDataVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1ObjectStoreProtocol(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;
};
