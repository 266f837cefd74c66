// The filter of Cpd printers, registered as "CpdPrinter": the vendor and
// pair lists decide (empty lists accept every printer).
#pragma once

#include "transports/usb1/authorization/Usb1VidPidAuthorization.h"

class Usb1CpdPrinterAuthorization : public Usb1VidPidAuthorization {
 public:
  Usb1CpdPrinterAuthorization();
  ~Usb1CpdPrinterAuthorization() override;

  bool doAuthorize(const UsbDevice& device) override;
  using Usb1VidPidAuthorization::doAuthorize;
  bool authorize(const UsbDevice& device);
};
