// The factory of the "printeralert" connections of a USB printer
// interface: Usb1NpaPrintProtocol, Usb1PrintProtocol, TraceFileProtocol and
// Usb1PrintAdapter.
#pragma once

#include "transports/usb1/print/Usb1PrinterConnectionFactory.h"

class Usb1AlertPrintConnectionFactory : public Usb1PrinterConnectionFactory {
 public:
  static constexpr const char* kConnectionName = "printeralert";

  Usb1AlertPrintConnectionFactory();
  ~Usb1AlertPrintConnectionFactory() override;

  LinkedComponent* makeConnection(LinkedComponent* upperPeer, const std::string& connectionName,
                                  const std::string& transportString, bool checkDevice) override;
  void doUnMake(LinkedComponent* connection) override;
};
