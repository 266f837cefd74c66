// The filter of scanners, registered as both "BpdScanner" and "CpdScanner":
// only the pair list counts (an empty one accepts every scanner).
#pragma once

#include "transports/usb1/authorization/Usb1VidPidAuthorization.h"

class Usb1ScanAuthorization : public Usb1VidPidAuthorization {
 public:
  Usb1ScanAuthorization();
  ~Usb1ScanAuthorization() override;

  bool doAuthorize(const UsbDevice& device) override;
  using Usb1VidPidAuthorization::doAuthorize;
};
