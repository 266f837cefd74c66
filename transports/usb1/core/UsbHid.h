// The record of a HID panel interface: a UsbDevice of kind "CpdHid" until
// correlation gives it its printer's port and handle.
#pragma once

#include "transports/usb1/core/UsbDevice.h"

class UsbHid : public UsbDevice {
 public:
  UsbHid();
};
