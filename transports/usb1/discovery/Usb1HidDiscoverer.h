// Finds the HID interfaces of the devices' operator panels: walks the HID
// class interfaces through the setup library, asks the HID library for each
// one's vendor and product id, serial number and input report length, and
// reports one raw panel record (kind "CpdHid", no port, handle 0) per panel
// that the supported-device filter accepts. The discoverer manager ties
// each panel to its printer and gives it the panel handle of the printer's
// port. Parameters with Vid, Pid and SerialNumber narrow the search to one
// panel (the HID adapter's rediscovery). Made by the transport's start and
// registered with Usb1DiscovererManager.
#pragma once

#include "platform/base/base.h"
#include "service/model/plugins/Discoverer.h"
#include "transports/usb1/core/UsbHid.h"

#include <list>
#include <string>

class Usb1HidDiscoverer : public Discoverer {
 public:
  // The setup library is asked for at most this many HID interfaces.
  static constexpr DWORD kMaxInterfaces = 127;

  Usb1HidDiscoverer();
  ~Usb1HidDiscoverer() override;

  // Enumerates and reports every panel found; always 0.
  DWORD doDiscover(const std::string& parameters) override;
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
  // "CpdHid" and "BpdHid".
  bool acceptsDeviceKind(const std::string& kind) override;

  void enumerate(const std::string& parameters);

  const std::list<UsbHid>& getResults() const { return results; }

 private:
  std::list<UsbHid> results;
};
