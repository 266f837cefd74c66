// The factory of the "printernpaBidi" connections of a USB printer
// interface: Usb1NpaPrintProtocol, Usb1PrintProtocol, TraceFileProtocol and
// Usb1PrintAdapter.
#pragma once

#include "transports/usb1/print/Usb1PrinterConnectionFactory.h"

class Usb1NpaBidiPrintConnectionFactory : public Usb1PrinterConnectionFactory {
 public:
  static constexpr const char* kConnectionName = "printernpaBidi";

  Usb1NpaBidiPrintConnectionFactory();
  ~Usb1NpaBidiPrintConnectionFactory() override;

  LinkedComponent* makeConnection(LinkedComponent* upperPeer, const std::string& connectionName,
                                  const std::string& transportString, bool checkDevice) override;
  void doUnMake(LinkedComponent* connection) override;
};
