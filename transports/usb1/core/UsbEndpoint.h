// One pipe of a USB interface as the transport records it: the pipe's type,
// its maximum packet size, the suffix that opens it below the interface's
// device path and its endpoint address. Held by value in the endpoint list
// of a UsbDevice and written into (and read back from) the device's
// attribute text as Endpoint1..3 elements.
#pragma once

#include <string>

class UsbEndpoint {
 public:
  enum Type {
    BULK_IN = 0,
    BULK_OUT = 1,
    CONTROL = 2,
    INTERRUPT = 3,
    ISOCHRONOUS_IN = 4,
    ISOCHRONOUS_OUT = 5,
  };

  UsbEndpoint() = default;
  UsbEndpoint(int type, int maxPacketSize, std::string devicePathSuffix, int endpointAddress);
  // The endpoint of index 1, 2 or 3 of an attribute text; any other index
  // gives the defaults. The address is not part of the text and stays 0.
  UsbEndpoint(int index, const std::string& attributes);

  int getMaxPacketSize() const { return maxPacketSize; }
  void setMaxPacketSize(int value) { maxPacketSize = value; }
  int getEndpointAddress() const { return endpointAddress; }
  void setEndpointAddress(int value) { endpointAddress = value; }
  std::string getDevicePathSuffix() const { return devicePathSuffix; }
  void setDevicePathSuffix(const std::string& value) { devicePathSuffix = value; }
  int getType() const { return type; }
  void setType(int value) { type = value; }

  // "BULK_IN" ... "ISOCHRONOUS_OUT"; empty for a value that names no type.
  std::string typeName() const;
  // A text that names no type leaves the type as it is.
  void setTypeName(const std::string& name);

  // The three elements of index 1, 2 or 3 (empty text for another index).
  std::string getAttributes(int index) const;

  // Same address and same type: a pipe is listed once per record.
  bool operator==(const UsbEndpoint& other) const {
    return endpointAddress == other.endpointAddress && type == other.type;
  }

 private:
  int maxPacketSize = 32;
  int endpointAddress = 0;
  std::string devicePathSuffix;
  int type = CONTROL;
};
