// The factory of the "bidi" connection of a Bpd scanner interface:
// Usb1ObjectStoreProtocol, Usb1LocalScanProtocol and Usb1BpdScanAdapter,
// on the interface's record from the device cache. The factory manager keys
// scanner factories by device kind, so this one registers as
// "bpdScannerbidi" (the Cpd scanner's chain is "scannerbidi").
#pragma once

#include "transports/usb1/scan/Usb1ScanConnectionFactory.h"

class Usb1BpdScanBidiConnectionFactory : public Usb1ScanConnectionFactory {
 public:
  static constexpr const char* kConnectionName = "bpdScannerbidi";

  Usb1BpdScanBidiConnectionFactory();
  ~Usb1BpdScanBidiConnectionFactory() override;

  LinkedComponent* doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                          const std::string& transportString) override;
  // Deletes a chain this factory made, adapter first (it closes a chain
  // that is still open); any other connection is left alone.
  void doUnMake(LinkedComponent* connection) override;
};
