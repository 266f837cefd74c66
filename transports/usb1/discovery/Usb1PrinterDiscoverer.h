// Finds the USB printer interfaces of the attached devices: walks the
// printer-class (then the generic USB device) interfaces through the setup
// library, takes vendor and product id from the instance id and the port
// number from the interface's "Port Number", reads the IEEE 1284 id to
// learn the printer's generation, asks the generation's reader for the
// serial number, and reports one record per printer, with the handle of its
// port, to the discoverer manager. Made by the transport's start for each
// enabled printer generation; the manager keeps the first one (the id, not
// the discoverer, decides the generation).
#pragma once

#include "platform/base/base.h"
#include "platform/devices/devices.h"
#include "service/model/plugins/Discoverer.h"
#include "transports/usb1/core/UsbDevice.h"

#include <list>
#include <string>

class Usb1PrinterDiscoverer : public Discoverer {
 public:
  // kind: "BpdPrinter" or "CpdPrinter", the kind every candidate takes
  // before the 1284 id tells.
  explicit Usb1PrinterDiscoverer(const std::string& kind);
  ~Usb1PrinterDiscoverer() override;

  // Enumerates and reports every printer found; always 0. A Portname in the
  // parameters reports only the printer on that port.
  DWORD doDiscover(const std::string& parameters) override;
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
  // "CpdPrinter" and "BpdPrinter".
  bool acceptsDeviceKind(const std::string& kind) override;

  void enumerate(const std::string& parameters);
  void getDevInfo(GUID interfaceClass, const std::string& parameters);

  const std::list<UsbDevice>& getResults() const { return results; }

 private:
  std::list<UsbDevice> results;
  std::string deviceKind;
};
