// The end-point filter of the Cpd scanner, registered as
// "Usb1ScanEndpointAuthorization": the scanner pipes that the transport
// uses are those whose addresses the list allows. The list comes from the
// setting "Usb1CpdScanEndpoints" and is replaced by the bulk-in and bulk-out
// addresses that the scanner's own configuration text names.
#pragma once

#include "transports/usb1/authorization/Usb1Authorization.h"
#include "transports/usb1/authorization/Usb1RegistryIdList.h"

class Usb1CpdEndpointAuthorization : public Usb1RegistryIdList, public Usb1Authorization {
 public:
  Usb1CpdEndpointAuthorization();
  ~Usb1CpdEndpointAuthorization() override;

  bool doAuthorize(const UsbEndpoint& endpoint) override;
  using Usb1Authorization::doAuthorize;
  // A configuration text "SCANIN=%x BI=%x BO=%x;": the list becomes BI and
  // BO. Any other text changes nothing.
  void doUpdate(const std::string& text) override;
  void doUpdate() override;
};
