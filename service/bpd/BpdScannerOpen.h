// The state of an open Bpd scanner without a scan job: it counts further
// opens, takes the clients' job parameters and asynchronous-data
// registrations, and starts a job. The start switches to BpdScannerScanning
// at once and lets the scanner's start thread run the device side (runMethod).
#pragma once

#include "service/bpd/BpdScannerState.h"

class BpdScannerOpen : public BpdScannerState {
 public:
  static BpdScannerOpen& instance();

  DWORD doOpen(BpdScanner& scanner) override;
  DWORD doClose(BpdScanner& scanner) override;
  DWORD doStartJob(BpdScanner& scanner, DWORD clientId, const char* parameters) override;
  // Sets one job parameter: the request is a tagged text whose tag "0" holds
  // the name and tag "1" the value.
  DWORD doExchangeData(BpdScanner& scanner, DWORD clientId, Data& request) override;
  using BpdScannerState::doExchangeData;
  DWORD doRegisterForAsyncData(BpdScanner& scanner, const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(BpdScanner& scanner, DWORD clientId) override;
  void doEnterState(BpdScanner& scanner) override;
  void doAccept(BpdScanner& scanner, Data& data) override;
  const char* getName() const override { return "BpdScannerOpen"; }

  // The start thread's body: starts the job on the device, then the
  // watchdog; a failure reaches the clients as "Scanner.CommError".
  DWORD runMethod(BpdScanner& scanner);
};
