// The still-image probe of a Cpd scanner (kind "CpdScanner"): reads the
// interface's pipes; its write size comes from pipe 0, its read size from
// pipe 1. Built by interface correlation.
#pragma once

#include "transports/usb1/core/UsbScanner.h"

class UsbCpdScanner : public UsbScanner {
 public:
  UsbCpdScanner();
  void setPacketSizesFromPipes(const std::string& devicePath);
};
