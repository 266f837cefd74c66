// The record of one USB interface found by discovery (printer, still-image
// scanner or HID panel): identity (vendor and product id, serial number),
// the port it is known by and the handle the core uses for it, the device
// path and packet sizes its connection opens with, and its pipes. The
// record's attribute text is the property text the core stores for a found
// device, and the transport string the connection factories read back.
// Records are plain values: discoverers fill them, the discoverer manager
// correlates them, the device cache (UsbDevices) keeps copies by handle.
#pragma once

#include "transports/usb1/core/UsbEndpoint.h"

#include <string>
#include <vector>

class UsbDevice {
 public:
  // Every field at its start value, then reset() (which reads the packet
  // size settings).
  UsbDevice();
  // As the default constructor, then every attribute present in the text;
  // an absent (or mistyped) attribute leaves its field alone.
  explicit UsbDevice(const std::string& attributes);
  UsbDevice(const UsbDevice& other);
  UsbDevice& operator=(const UsbDevice& other);
  virtual ~UsbDevice();

  // The attribute text (Transport "USB1" included; the 1284 id never).
  virtual std::string getAttributes() const;
  virtual int getVid() const;
  virtual int getPid() const;
  virtual int getHandle() const;
  virtual std::string getSerialNumber() const;
  virtual std::string getDevicePath() const;
  virtual std::string getDeviceId() const;
  virtual std::string getPortname() const;
  virtual int getPortNumber() const;
  virtual int getReadPacketSize() const;
  virtual int getReadPacketSize2() const;
  virtual int getWritePacketSize() const;
  virtual std::string getDevice() const;
  virtual void setDevicePath(const std::string& value);
  virtual void setDeviceId(const std::string& value);
  virtual void setSerialNumber(const std::string& value);
  virtual void setVid(int value);
  virtual void setPid(int value);
  virtual void setHandle(int value);
  virtual void setPortname(const std::string& value);
  // "USB" + three digits for 0 to 127; any other number leaves the name.
  virtual void setPortnameFromNumber(int number);
  virtual void setPortNumber(int value);
  virtual void setDevice(const std::string& value);
  virtual void setReadPacketSize(int value);
  virtual void setReadPacketSize2(int value);
  virtual void setWritePacketSize(int value);

  std::string getUsbName() const { return usbName; }
  void setUsbName(const std::string& value) { usbName = value; }

  const std::vector<UsbEndpoint>& getEndpoints() const { return endpoints; }
  void clearEndpoints() { endpoints.clear(); }
  // Appends a copy unless an endpoint of the same address and type is there.
  void addEndpoint(const UsbEndpoint& endpoint);

  // Identity and port back to empty, packet sizes from the settings.
  void reset();
  // Same Vid, Pid, serial number and Handle (kind, path and class name
  // take no part).
  bool isSameDevice(const UsbDevice& other) const;

 private:
  int vid = 0;
  int pid = 0;
  std::string deviceId;
  std::string devicePath;
  std::string serialNumber;
  std::string portname = "USB000";
  std::string device;
  int portNumber = 0;
  int readPacketSize = 0;
  int readPacketSize2 = 0;
  int writePacketSize = 0;
  std::string usbName = "UsbDevice";
  int handle = 0;
  std::vector<UsbEndpoint> endpoints;
};
