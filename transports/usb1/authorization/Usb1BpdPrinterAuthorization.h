// The filter of Bpd printers, registered as "BpdPrinter": the vendor and
// pair lists decide unless "Filters\Filtering" is 0; with "Filters\Oem" set
// a printer accepted by its pair must also be of a maker the edition sells
// (judged from its IEEE 1284 id).
#pragma once

#include "transports/usb1/authorization/Usb1VidPidAuthorization.h"

class Usb1BpdPrinterAuthorization : public Usb1VidPidAuthorization {
 public:
  Usb1BpdPrinterAuthorization();
  ~Usb1BpdPrinterAuthorization() override;

  bool doAuthorize(const UsbDevice& device) override;
  using Usb1VidPidAuthorization::doAuthorize;
  bool authorize(const UsbDevice& device);
};
