#include "transports/usb1/core/UsbNullDevice.h"

UsbNullDevice::UsbNullDevice() { setUsbName("UsbNullDevice"); }

std::string UsbNullDevice::getAttributes() const { return {}; }
int UsbNullDevice::getVid() const { return 0; }
int UsbNullDevice::getPid() const { return 0; }
int UsbNullDevice::getHandle() const { return 0; }
std::string UsbNullDevice::getSerialNumber() const { return {}; }
std::string UsbNullDevice::getDevicePath() const { return {}; }
std::string UsbNullDevice::getDeviceId() const { return {}; }
std::string UsbNullDevice::getPortname() const { return {}; }
int UsbNullDevice::getPortNumber() const { return 0; }
int UsbNullDevice::getReadPacketSize() const { return 0; }
int UsbNullDevice::getWritePacketSize() const { return 0; }
std::string UsbNullDevice::getDevice() const { return {}; }
