// The data read pipe of a Bpd scanner interface (the interface's own path):
// job and page markers and image data, read by the data thread of
// Usb1BpdScanAdapter.
#pragma once

#include "transports/usb1/scan/Usb1BpdScanReadEndPoint.h"

class Usb1BpdScanDataReadEndPoint : public Usb1BpdScanReadEndPoint {
 public:
  explicit Usb1BpdScanDataReadEndPoint(const UsbDevice& record);
  ~Usb1BpdScanDataReadEndPoint() override;
};
