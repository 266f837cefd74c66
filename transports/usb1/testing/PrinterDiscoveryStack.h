// The objects of the transport that a printer discovery uses, made as the
// transport's start makes them for both printer generations (filters,
// "bidi" connection factories, the visitors of the serial-number queries
// and of the NPA exchange below them, the device cache and the printer
// discoverers) and torn down in the order of its stop. For the tests of
// discovery against simulated printers.
#pragma once

#include <string>
#include <vector>

namespace usb1_testing {

class PrinterDiscoveryStack {
 public:
  // One printer discoverer per kind, made in this order.
  explicit PrinterDiscoveryStack(std::vector<std::string> discovererKinds = {"BpdPrinter", "CpdPrinter"});
  ~PrinterDiscoveryStack();
  PrinterDiscoveryStack(const PrinterDiscoveryStack&) = delete;
  PrinterDiscoveryStack& operator=(const PrinterDiscoveryStack&) = delete;

 private:
  struct Objects;
  Objects* objects;
};

}  // namespace usb1_testing
