// The record of a USB printer interface, and the base of the two
// generations' serial-number readers (UsbCpdPrinter, UsbBpdPrinter). Adds
// the serial number the persistence store remembers for the printer's
// handle, which spares asking a printer that was seen before.
#pragma once

#include "transports/usb1/UsbDevice.h"

#include <string>

class UsbPrinter : public UsbDevice {
 public:
  UsbPrinter();
  explicit UsbPrinter(const std::string& attributes);

  // The SerialNumber of the "PrinterStore" record of this Handle; empty when
  // there is no record or it has no serial number.
  std::string getStoredSerialNumber() const;
};
