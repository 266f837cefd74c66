// The serial-number reader of a Cpd printer, built by the printer
// discoverer from the interface's record for one question: the serial
// number comes from the development setting, the printer's stored record or
// the printer itself (an NPA request over a "bidi" connection of its own,
// whose upper peer this object is, so that the reply comes up to doAccept).
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/usb1/core/UsbPrinter.h"

#include <atomic>
#include <mutex>
#include <string>

class UsbCpdPrinter : public UsbPrinter, public LinkedComponent {
 public:
  explicit UsbCpdPrinter(const std::string& attributes);

  // The record's own field stays readable through a const object; on a
  // reader, getSerialNumber() asks (setting, store, printer) and answers the
  // serial number, or the empty text.
  using UsbPrinter::getSerialNumber;
  std::string getSerialNumber();

  using LinkedComponent::doAccept;
  // Every packet that reaches the top of the query's chain; the first reply
  // to the serial-number request is taken, everything else ignored.
  void doAccept(Data& packet) override;

 private:
  std::atomic<bool> acceptData_{false};
  mutable std::mutex mutex;
  std::string serialNumberFromPrinter_;
};
