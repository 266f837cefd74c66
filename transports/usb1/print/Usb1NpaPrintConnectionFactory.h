// The factory of the "printernpaWrapPrint" connections of a USB printer
// interface: Usb1NpaPrintProtocol, Usb1PrintProtocol, TraceFileProtocol and
// Usb1PrintAdapter.
#pragma once

#include "transports/usb1/print/Usb1PrinterConnectionFactory.h"

class Usb1NpaPrintConnectionFactory : public Usb1PrinterConnectionFactory {
 public:
  static constexpr const char* kConnectionName = "printernpaWrapPrint";

  Usb1NpaPrintConnectionFactory();
  ~Usb1NpaPrintConnectionFactory() override;

  LinkedComponent* makeConnection(LinkedComponent* upperPeer, const std::string& connectionName,
                                  const std::string& transportString, bool checkDevice) override;
  void doUnMake(LinkedComponent* connection) override;
};
