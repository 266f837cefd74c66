#include "transports/usb1/core/UsbScanner.h"

#include "export/Common/Data.h"
#include "platform/base/scoped.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"

#include <vector>

namespace {

constexpr USHORT kUsEnglish = 0x0409;
constexpr DWORD kStringBufferSize = 259;
constexpr DWORD kDeviceDescriptorSize = 18;
constexpr DWORD kConfigurationDescriptorSize = 9;

HANDLE openStillImage(const std::string& devicePath) {
  return CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// One descriptor into a zeroed buffer of `size` bytes; false when the driver
// refuses.
bool getDescriptor(HANDLE device, BYTE type, BYTE index, USHORT language, std::vector<BYTE>& buffer, DWORD size) {
  GET_USB_DESCRIPTOR request{type, index, language};
  buffer.assign(size, 0);
  DWORD returned = 0;
  return DeviceIoControl(device, IOCTL_GET_USB_DESCRIPTOR, &request, sizeof request, buffer.data(), size, &returned,
                         nullptr);
}

// The string that byte `indexOffset` of a descriptor of type `type` names.
std::string readNamedString(const std::string& devicePath, BYTE type, DWORD size, std::size_t indexOffset) {
  platform::ScopedHandle device(openStillImage(devicePath));
  if (!device.isValid()) return {};
  std::vector<BYTE> descriptor;
  if (!getDescriptor(device.get(), type, 0, 0, descriptor, size)) return {};
  std::string text;
  UsbScanner::readStringDescriptor(device.get(), descriptor[indexOffset], text);
  return text;
}

int readDeviceDescriptorWord(const std::string& devicePath, std::size_t offset) {
  platform::ScopedHandle device(openStillImage(devicePath));
  if (!device.isValid()) return 0;
  std::vector<BYTE> descriptor;
  if (!getDescriptor(device.get(), USB_DEVICE_DESCRIPTOR_TYPE, 0, 0, descriptor, kDeviceDescriptorSize)) return 0;
  return descriptor[offset] | (descriptor[offset + 1] << 8);
}

int endpointType(const USBSCAN_PIPE_INFORMATION& pipe) {
  const bool in = (pipe.EndpointAddress & 0x80) != 0;
  switch (pipe.PipeType) {
    case USBSCAN_PIPE_CONTROL: return UsbEndpoint::CONTROL;
    case USBSCAN_PIPE_ISOCHRONOUS: return in ? UsbEndpoint::ISOCHRONOUS_IN : UsbEndpoint::ISOCHRONOUS_OUT;
    case USBSCAN_PIPE_BULK: return in ? UsbEndpoint::BULK_IN : UsbEndpoint::BULK_OUT;
    case USBSCAN_PIPE_INTERRUPT: return UsbEndpoint::INTERRUPT;
    default: return 0;
  }
}

}  // namespace

UsbScanner::UsbScanner() {
  setUsbName("UsbScanner");
  setDevice("BpdScanner");
}

UsbScanner::UsbScanner(const std::string& attributes) : UsbDevice(attributes) { setUsbName("UsbScanner"); }

bool UsbScanner::readStringDescriptor(HANDLE device, int index, std::string& text) {
  text.clear();
  std::vector<BYTE> descriptor;
  if (!getDescriptor(device, USB_STRING_DESCRIPTOR_TYPE, static_cast<BYTE>(index), kUsEnglish, descriptor,
                     kStringBufferSize))
    return false;
  // bLength counts the two header bytes; the rest are UTF-16LE code units.
  const std::size_t length = descriptor[0];
  WideString wide;
  for (std::size_t i = 2; i + 1 < length && i + 1 < descriptor.size(); i += 2)
    wide.push_back(static_cast<WCHAR>(descriptor[i] | (descriptor[i + 1] << 8)));
  text = toNarrowString(wide);
  return true;
}

std::string UsbScanner::readSerialNumber(const std::string& devicePath) {
  return readNamedString(devicePath, USB_DEVICE_DESCRIPTOR_TYPE, kDeviceDescriptorSize, 16);
}

std::string UsbScanner::readConfigurationString(const std::string& devicePath) {
  return readNamedString(devicePath, USB_CONFIGURATION_DESCRIPTOR_TYPE, kConfigurationDescriptorSize, 6);
}

void UsbScanner::readPipes(const std::string& devicePath) {
  platform::ScopedHandle device(openStillImage(devicePath));
  if (!device.isValid()) return;
  USBSCAN_PIPE_CONFIGURATION configuration{};
  DWORD returned = 0;
  if (!DeviceIoControl(device.get(), IOCTL_GET_PIPE_CONFIGURATION, nullptr, 0, &configuration, sizeof configuration,
                       &returned, nullptr))
    return;
  const ULONG count = configuration.NumberOfPipes < MAX_NUM_PIPES ? configuration.NumberOfPipes : MAX_NUM_PIPES;
  for (ULONG i = 0; i < count; ++i) {
    const USBSCAN_PIPE_INFORMATION& pipe = configuration.PipeInfo[i];
    addEndpoint(UsbEndpoint(endpointType(pipe), pipe.MaximumPacketSize, "\\" + std::to_string(i),
                            pipe.EndpointAddress));
  }
}

void UsbScanner::setPacketSizes(const PipeSize* table, int count) {
  for (const UsbEndpoint& endpoint : getEndpoints()) {
    for (int i = 0; i < count; ++i)
      if (endpoint.getDevicePathSuffix() == table[i].suffix) (this->*table[i].set)(endpoint.getMaxPacketSize());
  }
}

int readDescriptorVendorId(const std::string& devicePath) { return readDeviceDescriptorWord(devicePath, 8); }

int readDescriptorProductId(const std::string& devicePath) { return readDeviceDescriptorWord(devicePath, 10); }
