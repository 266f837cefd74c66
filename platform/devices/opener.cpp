// Hands the interface paths of device peers to DeviceFile when CreateFileA
// meets them.
#include "platform/devices/DeviceFile.h"
#include "platform/devices/store.h"

namespace platform::devices {
namespace {

bool claimsDevicePath(const std::string& path) {
  std::string interfacePath, endPoint;
  return splitDevicePath(path, interfacePath, endPoint);
}

HANDLE openDevicePath(const std::string& path, DWORD access, DWORD, DWORD, DWORD flagsAndAttributes) {
  return DeviceFile::open(path, access, flagsAndAttributes);
}

// Registered when the module is loaded, before any caller can name a device.
struct Registration {
  Registration() { registerPathOpener(&claimsDevicePath, &openDevicePath); }
  ~Registration() { unregisterPathOpener(&claimsDevicePath); }
} registration;

}  // namespace
}  // namespace platform::devices
