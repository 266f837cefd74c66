// "escCommandVisitor": at the Cpd scanner chain's ESC protocol it writes its
// data as one ESC request and, when the request expects an answer, returns
// once the matching reply has gone up to the device (or the wait failed
// with ERROR_TIMEOUT). The data takes back the exchange's error code and transferred
// count. Used by the core's Cpd scanner.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1EscVisitor : public Usb1Visitor {
 public:
  explicit Usb1EscVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1EscProtocol(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;
};
