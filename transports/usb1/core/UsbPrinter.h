// The record of a USB printer interface, and the base of the two
// generations' serial-number readers (UsbCpdPrinter, UsbBpdPrinter). Adds
// the serial number the persistence store remembers for the printer's
// handle, which spares asking a printer that was seen before, and the
// steps the readers share to ask the printer itself over a connection of
// their own.
#pragma once

#include "platform/base/base.h"
#include "transports/usb1/core/UsbDevice.h"

#include <string>

class Data;
class FunctionTrace;
class LinkedComponent;

class UsbPrinter : public UsbDevice {
 public:
  UsbPrinter();
  explicit UsbPrinter(const std::string& attributes);

  // The SerialNumber of the "PrinterStore" record of this Handle; empty when
  // there is no record or it has no serial number.
  std::string getStoredSerialNumber() const;

 protected:
  // The printer's "bidi" connection, hung under the reply port and opened;
  // null (after logging on the trace) when it cannot be opened.
  LinkedComponent* openQueryConnection(LinkedComponent& replyPort, FunctionTrace& trace) const;
  void closeQueryConnection(LinkedComponent* connection) const;
  // Sends one request through the named visitor, answering to the reply
  // port; the visitor's error code.
  static DWORD visitWith(LinkedComponent& connection, const char* visitorName, Data& request,
                         LinkedComponent& replyPort);
};
