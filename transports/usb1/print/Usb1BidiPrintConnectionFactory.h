// The factory of the "printerbidi" connections of a USB printer
// interface: Usb1NpaPrintProtocol, Usb1PrintProtocol, TraceFileProtocol and
// Usb1PrintAdapter.
#pragma once

#include "transports/usb1/print/Usb1PrinterConnectionFactory.h"

class Usb1BidiPrintConnectionFactory : public Usb1PrinterConnectionFactory {
 public:
  static constexpr const char* kConnectionName = "printerbidi";

  Usb1BidiPrintConnectionFactory();
  ~Usb1BidiPrintConnectionFactory() override;

  LinkedComponent* makeConnection(LinkedComponent* upperPeer, const std::string& connectionName,
                                  const std::string& transportString, bool checkDevice) override;
  void doUnMake(LinkedComponent* connection) override;
};
