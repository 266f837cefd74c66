// The factory of the "scannerbidi" connections of a Cpd scanner interface:
// Usb1Session, Usb1EscProtocol, TraceFileProtocol, Usb1EscDataProtocol and
// Usb1CpdScanAdapter, top to bottom. It builds the chain from any transport
// string (each component reads what it needs) and makes the requesting
// device's connection link point at the session.
#pragma once

#include "transports/usb1/scan/Usb1ScanConnectionFactory.h"

class Usb1CpdScanConnectionFactory : public Usb1ScanConnectionFactory {
 public:
  static constexpr const char* kConnectionName = "scannerbidi";

  Usb1CpdScanConnectionFactory();
  ~Usb1CpdScanConnectionFactory() override;

  LinkedComponent* doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                          const std::string& transportString) override;
  // Deletes a five-component chain of this factory, the adapter first; a
  // connection of another name or form is left alone.
  void doUnMake(LinkedComponent* connection) override;
};
