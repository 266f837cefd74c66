// The still-image probe of a Bpd scanner (kind "BpdScanner"): reads the
// interface's pipes; its write size comes from pipe 0 and its two read sizes
// from pipes 1 and 2. Built by interface correlation.
#pragma once

#include "transports/usb1/core/UsbScanner.h"

class UsbBpdScanner : public UsbScanner {
 public:
  UsbBpdScanner();
  void setPacketSizesFromPipes(const std::string& devicePath);
};
