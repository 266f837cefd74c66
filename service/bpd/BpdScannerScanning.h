// The state of a Bpd scanner while a scan job runs (from the client's start
// until its end): it counts opens, takes asynchronous-data registrations and
// ends the job for its owner.
#pragma once

#include "service/bpd/BpdScannerState.h"

class BpdScannerScanning : public BpdScannerState {
 public:
  static BpdScannerScanning& instance();

  DWORD doOpen(BpdScanner& scanner) override;
  DWORD doClose(BpdScanner& scanner) override;
  DWORD doEndJob(BpdScanner& scanner, DWORD clientId) override;
  DWORD doRegisterForAsyncData(BpdScanner& scanner, const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(BpdScanner& scanner, DWORD clientId) override;
  void doEnterState(BpdScanner& scanner) override;
  void doAccept(BpdScanner& scanner, Data& data) override;
  const char* getName() const override { return "BpdScannerScanning"; }
};
