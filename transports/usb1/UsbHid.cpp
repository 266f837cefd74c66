/*
 * Makes a record that starts out with the kind "CpdHid".
 */
#include "transports/usb1/UsbHid.h"

UsbHid::UsbHid() {
  setUsbName("UsbHid");
  setDevice("CpdHid");
}
