#include "transports/usb1/core/UsbHid.h"

UsbHid::UsbHid() {
  setUsbName("UsbHid");
  setDevice("CpdHid");
}
