/*
 * Holds one device's fields and converts them to and from property text. Construction first runs
 * reset, which takes the packet sizes from the settings, and the text constructor then lays the
 * attributes it finds over those start values. getAttributes writes the fields and then the
 * endpoints, numbered from 1, so a record can be rebuilt from its text except for what the text
 * does not carry: the device id and the endpoint addresses.
 */
#include "transports/usb1/core/UsbDevice.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1Settings.h"

#include <algorithm>
#include <cstdio>

namespace {

// Goes through a local value so that the field changes only when getLongProperty returns 0, its
// success code; otherwise the start value from reset survives.
void readLong(const std::string& text, const char* key, int& field) {
  LONG value = 0;
  if (getLongProperty(text, key, value) == 0) field = value;
}

void readString(const std::string& text, const char* key, std::string& field) {
  std::string value;
  if (getStringProperty(text, key, value) == 0) field = value;
}

}  // namespace

UsbDevice::UsbDevice() { reset(); }

// The delegated default constructor must finish first, since the reads below leave absent fields
// untouched. A text without ReadPacketSize thus keeps the size from the settings, while one with
// 99 gets 99.
UsbDevice::UsbDevice(const std::string& text) : UsbDevice() {
  readString(text, PropertyKey::UsbName, usbName);
  readString(text, PropertyKey::Portname, portname);
  readLong(text, PropertyKey::PortNumber, portNumber);
  readLong(text, PropertyKey::Handle, handle);
  readLong(text, PropertyKey::Vid, vid);
  readLong(text, PropertyKey::Pid, pid);
  readString(text, PropertyKey::SerialNumber, serialNumber);
  readString(text, PropertyKey::DevicePath, devicePath);
  readLong(text, PropertyKey::ReadPacketSize, readPacketSize);
  readLong(text, PropertyKey::ReadPacketSize2, readPacketSize2);
  readLong(text, PropertyKey::WritePacketSize, writePacketSize);
  readString(text, PropertyKey::Device, device);
  static const char* const sizeKeys[] = {PropertyKey::Endpoint1MaxPacketSize, PropertyKey::Endpoint2MaxPacketSize,
                                         PropertyKey::Endpoint3MaxPacketSize};
  // The packet size element decides whether an endpoint exists. A text with sizes for 1 and 3 but
  // not 2 gives two endpoints, which getAttributes would then number 1 and 2.
  for (int index = 1; index <= 3; ++index) {
    LONG size = 0;
    // Each element of the text is a pipe of its own: the text carries no
    // addresses, so the duplicate test of addEndpoint would merge the two
    // bulk-in pipes of a Bpd scanner.
    if (getLongProperty(text, sizeKeys[index - 1], size) == 0) endpoints.push_back(UsbEndpoint(index, text));
  }
}

UsbDevice::UsbDevice(const UsbDevice& other) = default;

UsbDevice& UsbDevice::operator=(const UsbDevice& other) = default;

UsbDevice::~UsbDevice() = default;

std::string UsbDevice::getAttributes() const {
  std::string text;
  setStringProperty(text, PropertyKey::UsbName, usbName);
  setStringProperty(text, PropertyKey::Portname, portname);
  setLongProperty(text, PropertyKey::PortNumber, portNumber);
  setStringProperty(text, PropertyKey::Device, device);
  setStringProperty(text, PropertyKey::Transport, "USB1");
  setLongProperty(text, PropertyKey::Handle, handle);
  setLongProperty(text, PropertyKey::Vid, vid);
  setLongProperty(text, PropertyKey::Pid, pid);
  setStringProperty(text, PropertyKey::SerialNumber, serialNumber);
  setStringProperty(text, PropertyKey::DevicePath, devicePath);
  setLongProperty(text, PropertyKey::ReadPacketSize, readPacketSize);
  // Only the Bpd scanner has a second input pipe.
  if (device == "BpdScanner") setLongProperty(text, PropertyKey::ReadPacketSize2, readPacketSize2);
  setLongProperty(text, PropertyKey::WritePacketSize, writePacketSize);
  int index = 1;
  // The number comes from the position in the list, not from the endpoint. UsbEndpoint gives an
  // empty text for numbers above 3, so a fourth endpoint stays in the record but is not written.
  for (const UsbEndpoint& endpoint : endpoints) text += endpoint.getAttributes(index++);
  return text;
}

int UsbDevice::getVid() const { return vid; }
int UsbDevice::getPid() const { return pid; }
int UsbDevice::getHandle() const { return handle; }
std::string UsbDevice::getSerialNumber() const { return serialNumber; }
std::string UsbDevice::getDevicePath() const { return devicePath; }
std::string UsbDevice::getDeviceId() const { return deviceId; }
std::string UsbDevice::getPortname() const { return portname; }
int UsbDevice::getPortNumber() const { return portNumber; }
int UsbDevice::getReadPacketSize() const { return readPacketSize; }
int UsbDevice::getReadPacketSize2() const { return readPacketSize2; }
int UsbDevice::getWritePacketSize() const { return writePacketSize; }
std::string UsbDevice::getDevice() const { return device; }

void UsbDevice::setDevicePath(const std::string& value) { devicePath = value; }
void UsbDevice::setDeviceId(const std::string& value) { deviceId = value; }
void UsbDevice::setSerialNumber(const std::string& value) { serialNumber = value; }
void UsbDevice::setVid(int value) { vid = value; }
void UsbDevice::setPid(int value) { pid = value; }
void UsbDevice::setHandle(int value) { handle = value; }
void UsbDevice::setPortname(const std::string& value) { portname = value; }

void UsbDevice::setPortnameFromNumber(int number) {
  // The range keeps the name at three digits: 7 gives "USB007" and 127 gives "USB127", six
  // characters and the terminator in the buffer of 8.
  if (number < 0 || number > 127) return;
  char text[8];
  std::snprintf(text, sizeof text, "USB%03d", number);
  portname = text;
}

void UsbDevice::setPortNumber(int value) { portNumber = value; }
void UsbDevice::setDevice(const std::string& value) { device = value; }
void UsbDevice::setReadPacketSize(int value) { readPacketSize = value; }
void UsbDevice::setReadPacketSize2(int value) { readPacketSize2 = value; }
void UsbDevice::setWritePacketSize(int value) { writePacketSize = value; }

void UsbDevice::addEndpoint(const UsbEndpoint& endpoint) {
  // A linear search with UsbEndpoint's equality; the first entry wins, and a duplicate does not
  // update its packet size or suffix.
  if (std::find(endpoints.begin(), endpoints.end(), endpoint) == endpoints.end()) endpoints.push_back(endpoint);
}

// Also the last step of default construction, so each new record reads the settings. The endpoints
// and usbName are not touched; callers that reuse a record for another device clear its pipes with
// clearEndpoints.
void UsbDevice::reset() {
  devicePath.clear();
  device.clear();
  serialNumber.clear();
  deviceId.clear();
  vid = 0;
  pid = 0;
  portNumber = 0;
  handle = 0;
  // The qualified name bypasses virtual dispatch, so portname becomes "USB000" even when a
  // subclass overrides the setter.
  UsbDevice::setPortnameFromNumber(0);
  // Never 0: a read of no bytes would refuse the device and spin its reader.
  readPacketSize = static_cast<int>(Usb1Settings::readSize());
  readPacketSize2 = readPacketSize;
  writePacketSize = static_cast<int>(Usb1Settings::writeSize());
}

bool UsbDevice::isSameDevice(const UsbDevice& other) const {
  // Goes through the virtual getters, so a subclass that overrides them is compared by what it
  // answers and not by the stored fields.
  return getVid() == other.getVid() && getPid() == other.getPid() && getSerialNumber() == other.getSerialNumber() &&
         getHandle() == other.getHandle();
}
