// Finds the still-image (scanner) interfaces of the attached devices: on the
// NT line through the setup library's still-image interface class, on the
// Windows 9x line by opening the still-image driver's device names
// "\\.\Usbscan0" to "\\.\Usbscan127". Reports one raw scanner record per
// interface (kind "BpdScanner" whatever its generation, its ids, device path
// and serial number, no port and handle 0); the discoverer manager ties it
// to its printer and builds the scanner record the core sees. Each scan
// discovery also empties the device cache, which the cycle refills. Made by
// the transport's start (the manager keeps the first of the name).
#pragma once

#include "platform/base/base.h"
#include "service/model/plugins/Discoverer.h"
#include "transports/usb1/core/UsbScanner.h"

#include <list>
#include <string>

class Usb1ScanDiscoverer : public Discoverer {
 public:
  // Still-image elements asked of the setup library, and device names tried.
  static constexpr DWORD kMaxDevices = 128;

  Usb1ScanDiscoverer();
  ~Usb1ScanDiscoverer() override;

  // Enumerates (by the line of the running system) and reports every
  // scanner interface found; always 0. The parameters are not read.
  DWORD doDiscover(const std::string& parameters) override;
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  // 1: nothing to set.
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
  // "CpdScanner" and "BpdScanner".
  bool acceptsDeviceKind(const std::string& kind) override;

  // The setup-library pass and the device-name pass; both append.
  void enumerate();
  void enumerate9x();

  const std::list<UsbScanner>& getResults() const { return results; }

 private:
  std::list<UsbScanner> results;
};
