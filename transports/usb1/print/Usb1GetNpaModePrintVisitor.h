// "getNpaModeVisitor": a Bpd printer over USB always speaks NPA, so at the
// NPA print protocol the visitor answers 1 (01 00 00 00) in its data without
// asking the printer.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1GetNpaModePrintVisitor : public Usb1Visitor {
 public:
  explicit Usb1GetNpaModePrintVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;
};
