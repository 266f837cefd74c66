// Made by the Cpd scan adapter's reader thread when the bulk-in pipe fails
// and passed up the chain: the ESC data protocol hands up the scan data it
// holds, with what arrived of a scan-data packet cut short, and drops the
// rest of its stream; the session starts looking for the scanner again,
// and the device object of the core learns that its connection is lost
// (after every byte read before the loss). One use only; never registered.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1ConnectionLostVisitor : public Usb1Visitor {
 public:
  static constexpr const char* kClassText = "Usb1ConnectionLostVisitor";

  Usb1ConnectionLostVisitor();

  void doAtDevice(Device& device, LinkedComponent* from) override;
  void doAtUsb1EscDataProtocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtUsb1Session(LinkedComponent& component, LinkedComponent* from) override;

  const char* getClassText() const { return kClassText; }
};
