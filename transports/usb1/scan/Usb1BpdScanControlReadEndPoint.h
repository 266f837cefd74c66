// The control read pipe ("\1") of a Bpd scanner interface: the device's
// replies to object-store requests and its events, read by the control
// thread of Usb1BpdScanAdapter. The pipe is given a moment to settle after
// each open.
#pragma once

#include "transports/usb1/scan/Usb1BpdScanReadEndPoint.h"

class Usb1BpdScanControlReadEndPoint : public Usb1BpdScanReadEndPoint {
 public:
  static constexpr const char* kSuffix = "\\1";
  static constexpr DWORD kSettleTime = 750;

  explicit Usb1BpdScanControlReadEndPoint(const UsbDevice& record);
  ~Usb1BpdScanControlReadEndPoint() override;
};
