#include "transports/usb1/core/UsbEndpoint.h"

#include "service/model/settings/PropertyText.h"

#include <iterator>

namespace {

const char* const kTypeNames[] = {"BULK_IN", "BULK_OUT", "CONTROL", "INTERRUPT", "ISOCHRONOUS_IN", "ISOCHRONOUS_OUT"};

// The descriptor of element EndpointN<name> of the given type.
std::string endpointKey(int index, const char* name, const char* type) {
  const std::string element = "Endpoint" + std::to_string(index) + name;
  return "<Name>" + element + "</Name><Type>" + type + "</Type><Access>ReadOnly</Access>";
}

bool isTextIndex(int index) { return index >= 1 && index <= 3; }

}  // namespace

UsbEndpoint::UsbEndpoint(int type, int maxPacketSize, std::string devicePathSuffix, int endpointAddress)
    : maxPacketSize(maxPacketSize),
      endpointAddress(endpointAddress),
      devicePathSuffix(std::move(devicePathSuffix)),
      type(type) {}

UsbEndpoint::UsbEndpoint(int index, const std::string& attributes) {
  if (!isTextIndex(index)) return;
  std::string name;
  if (getStringProperty(attributes, endpointKey(index, "Type", "String"), name) == 0) setTypeName(name);
  LONG size = 0;
  if (getLongProperty(attributes, endpointKey(index, "MaxPacketSize", "Long"), size) == 0) maxPacketSize = size;
  std::string suffix;
  if (getStringProperty(attributes, endpointKey(index, "DevicePathSuffix", "String"), suffix) == 0)
    devicePathSuffix = suffix;
}

std::string UsbEndpoint::typeName() const {
  if (type < 0 || type >= static_cast<int>(std::size(kTypeNames))) return {};
  return kTypeNames[type];
}

void UsbEndpoint::setTypeName(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kTypeNames)); ++i) {
    if (name == kTypeNames[i]) {
      type = i;
      return;
    }
  }
}

std::string UsbEndpoint::getAttributes(int index) const {
  std::string text;
  if (!isTextIndex(index)) return text;
  setStringProperty(text, endpointKey(index, "Type", "String"), typeName());
  setLongProperty(text, endpointKey(index, "MaxPacketSize", "Long"), maxPacketSize);
  setStringProperty(text, endpointKey(index, "DevicePathSuffix", "String"), devicePathSuffix);
  return text;
}
