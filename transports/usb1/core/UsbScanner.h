// The record of a still-image (scanner) interface, with the probes that read
// it through the still-image driver: the device's serial number and
// configuration text (string descriptors) and the interface's pipes. The
// scan discoverer reports raw scanner records; interface correlation builds
// the scanner records the core sees from probes of the two generations
// (UsbCpdScanner, UsbBpdScanner).
#pragma once

#include "platform/base/base.h"
#include "transports/usb1/core/UsbDevice.h"

#include <string>

class UsbScanner : public UsbDevice {
 public:
  UsbScanner();
  explicit UsbScanner(const std::string& attributes);

  // String descriptor `index` (US English) as 8-bit text; false when the
  // driver does not answer.
  static bool readStringDescriptor(HANDLE device, int index, std::string& text);
  // The device's serial number and configuration strings; empty on any
  // failure.
  static std::string readSerialNumber(const std::string& devicePath);
  static std::string readConfigurationString(const std::string& devicePath);
  // Adds one endpoint per pipe of the interface (path suffix "\" + index).
  void readPipes(const std::string& devicePath);

 protected:
  // Takes the packet size of each pipe whose suffix the table names.
  struct PipeSize {
    const char* suffix;
    void (UsbDevice::*set)(int);
  };
  void setPacketSizes(const PipeSize* table, int count);
};

// idVendor and idProduct of the device descriptor; 0 on failure.
int readDescriptorVendorId(const std::string& devicePath);
int readDescriptorProductId(const std::string& devicePath);
