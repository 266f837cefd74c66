#include "transports/usb1/discovery/UsbIdentityProbes.h"

#include "export/Common/Data.h"
#include "platform/base/scoped.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"

#include <cctype>
#include <vector>

namespace {

// The driver answers at most this many bytes of the id.
constexpr DWORD kDeviceIdBufferSize = 1024;

HANDLE openHid(const std::string& devicePath) {
  return CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int idFromPath(const std::string& path, const char* tag) {
  if (path.empty()) return 0;
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t at = upper.find(tag);
  if (at == std::string::npos || at + 7 > upper.size()) return 0;
  int value = 0;
  for (std::size_t i = at + 4; i < at + 8 && i < upper.size(); ++i) value = value * 16 + hexValue(upper[i]);
  return value & 0xFFFF;
}

bool getHidAttributes(const std::string& devicePath, HIDD_ATTRIBUTES& attributes) {
  platform::ScopedHandle device(openHid(devicePath));
  if (!device.isValid()) return false;
  attributes = HIDD_ATTRIBUTES{};
  attributes.Size = sizeof attributes;
  return HidD_GetAttributes(device.get(), &attributes);
}

}  // namespace

std::string read1284DeviceId(const std::string& devicePath) {
  if (devicePath.empty()) return {};
  platform::ScopedHandle printer(
      CreateFileA(devicePath.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!printer.isValid()) return {};
  unsigned char input[16] = {};
  std::vector<char> output(kDeviceIdBufferSize);
  DWORD returned = 0;
  if (!DeviceIoControl(printer.get(), IOCTL_USBPRINT_GET_1284_ID, input, sizeof input, output.data(),
                       kDeviceIdBufferSize, &returned, nullptr))
    return {};
  if (returned > kDeviceIdBufferSize) returned = kDeviceIdBufferSize;
  return std::string(output.data(), returned);
}

std::size_t deviceIdTextOffset(const std::string& deviceId) {
  // Printers put the id's length in front of it, big-endian, some counting
  // the two bytes themselves and some not. Text cannot be taken for it: two
  // printable characters make a number far above anything the driver
  // answers.
  if (deviceId.size() < 2) return 0;
  const std::size_t length = static_cast<unsigned char>(deviceId[0]) * 256u + static_cast<unsigned char>(deviceId[1]);
  return length >= 2 && length <= kDeviceIdBufferSize ? 2 : 0;
}

bool isCpdDeviceId(const std::string& deviceId) {
  static const std::string kCommandSet = "CPDNPA00";
  const std::size_t start = deviceIdTextOffset(deviceId);
  if (deviceId.size() < start + kCommandSet.size()) return false;
  std::string upper;
  for (std::size_t i = start; i < deviceId.size() && deviceId[i] != '\0'; ++i)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(deviceId[i])));
  return upper.find(kCommandSet) != std::string::npos;
}

std::string printerKindFromDeviceId(const std::string& deviceId) {
  return isCpdDeviceId(deviceId) ? "CpdPrinter" : "BpdPrinter";
}

int vidFromPath(const std::string& path) { return idFromPath(path, "VID_"); }

int pidFromPath(const std::string& path) { return idFromPath(path, "PID_"); }

int getHidVendorId(const std::string& devicePath) {
  HIDD_ATTRIBUTES attributes{};
  return getHidAttributes(devicePath, attributes) ? attributes.VendorID : 0;
}

int getHidProductId(const std::string& devicePath) {
  HIDD_ATTRIBUTES attributes{};
  return getHidAttributes(devicePath, attributes) ? attributes.ProductID : 0;
}

int getHidInputReportLength(const std::string& devicePath) {
  PHIDP_PREPARSED_DATA preparsed = nullptr;
  {
    platform::ScopedHandle device(openHid(devicePath));
    if (!device.isValid()) return 0;
    if (!HidD_GetPreparsedData(device.get(), &preparsed)) return 0;
  }
  HIDP_CAPS caps{};
  const NTSTATUS status = HidP_GetCaps(preparsed, &caps);
  HidD_FreePreparsedData(preparsed);
  return status == HIDP_STATUS_SUCCESS ? caps.InputReportByteLength : 0;
}

std::string getHidSerialNumber(const std::string& devicePath) {
  platform::ScopedHandle device(openHid(devicePath));
  if (!device.isValid()) return {};
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  if (!HidD_GetAttributes(device.get(), &attributes)) return {};
  constexpr ULONG kBufferBytes = 1024;
  std::vector<WCHAR> buffer(kBufferBytes / sizeof(WCHAR) + 1, 0);
  if (HidD_GetSerialNumberString(device.get(), buffer.data(), kBufferBytes) != TRUE) return {};
  // The device's string may lack its terminator; the extra element is one.
  return toNarrowString(WideString(buffer.data()));
}

int printerHandle(int portNumber) { return 0x2000 | (portNumber & 0x7FF); }

int hidHandle(int portNumber) { return 0x2000 | ((portNumber + 200) & 0x7FF); }

int scannerHandle(int portNumber) { return 0x2000 | ((portNumber + 400) & 0x7FF); }
