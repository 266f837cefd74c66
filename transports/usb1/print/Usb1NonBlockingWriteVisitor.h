// "nonBlockingWriteVisitor": at the print adapter it writes its data with
// the time-out "NpaWriteTimeout" (read when the visitor is made), so that a
// stalled printer fails an NPA request instead of holding it. Used by the
// NPA print protocol for every request.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1NonBlockingWriteVisitor : public Usb1Visitor {
 public:
  explicit Usb1NonBlockingWriteVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;

  unsigned getWriteTimeout() const { return writeTimeout; }

 private:
  unsigned writeTimeout;
};
