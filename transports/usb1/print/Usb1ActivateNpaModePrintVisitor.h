// "startNpaModeVisitor": at the print adapter it writes its data (the
// start-NPA-mode packet of a Bpd printer); the data's error code is the
// outcome.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1ActivateNpaModePrintVisitor : public Usb1Visitor {
 public:
  explicit Usb1ActivateNpaModePrintVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;
};
