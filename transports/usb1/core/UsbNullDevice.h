// The record answered where no device is: every getter reads empty or 0 (the
// attribute text included), so a caller recognises it by Handle 0 or by its
// empty device path. The device cache answers it for a handle it cannot
// find.
#pragma once

#include "transports/usb1/core/UsbDevice.h"

class UsbNullDevice : public UsbDevice {
 public:
  UsbNullDevice();

  std::string getAttributes() const override;
  int getVid() const override;
  int getPid() const override;
  int getHandle() const override;
  std::string getSerialNumber() const override;
  std::string getDevicePath() const override;
  std::string getDeviceId() const override;
  std::string getPortname() const override;
  int getPortNumber() const override;
  int getReadPacketSize() const override;
  // getReadPacketSize2 answers the stored value, as for any record.
  int getWritePacketSize() const override;
  std::string getDevice() const override;
};
