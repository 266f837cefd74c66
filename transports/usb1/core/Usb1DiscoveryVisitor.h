// Gives a device object of the core a new transport string and has it
// store its record: the connection factory manager sends it up to the
// requesting device when the device's interface has come back under another
// device path. Made for one use, never registered.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1DiscoveryVisitor : public Usb1Visitor {
 public:
  static constexpr const char* kName = "discoveryVisitor";

  explicit Usb1DiscoveryVisitor(const std::string& transportString, Registration registration = Registration::None);

  void doAtDevice(Device& device, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;

 private:
  std::string transportString;
};
