// The visitor the USB visitor manager answers for a name it does not know:
// every visit of a protocol, adapter or multiplexer fails with 1 (sessions
// pass it on, a device ignores it). Callers that must know whether they got
// a real visitor compare its name with "Usb1NullVisitor".
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1NullVisitor : public Usb1Visitor {
 public:
  static constexpr const char* kName = "Usb1NullVisitor";

  explicit Usb1NullVisitor(Registration registration = Registration::None);

  void doAtPrintProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtPrintAdapter(LinkedComponent& component, LinkedComponent* from) override;
  void doAtMux(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1PrintProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1NpaWrapPrintProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1LocalScanProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1ObjectStoreProtocol(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;

 private:
  void fail(const char* operation);
};
