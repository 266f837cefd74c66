// "npaDataVisitor": at the NPA print protocol it sends its data as one NPA
// request and, when the request expects an answer, returns once the reply
// has gone up to the device (or the wait failed with 1460). The data takes
// back the exchange's error code and transferred count. Used by the core's
// exchange tasks and by the NPA wrapping protocol.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1NpaPrintVisitor : public Usb1Visitor {
 public:
  explicit Usb1NpaPrintVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;
};
