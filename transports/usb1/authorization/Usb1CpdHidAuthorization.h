// The filter of Cpd operator panels, registered as "CpdHid": the vendor and
// pair lists decide as for Cpd printers.
#pragma once

#include "transports/usb1/authorization/Usb1VidPidAuthorization.h"

class Usb1CpdHidAuthorization : public Usb1VidPidAuthorization {
 public:
  Usb1CpdHidAuthorization();
  ~Usb1CpdHidAuthorization() override;

  bool doAuthorize(const UsbDevice& device) override;
  using Usb1VidPidAuthorization::doAuthorize;
  bool authorize(const UsbDevice& device);
};
