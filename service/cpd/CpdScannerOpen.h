// The state of an open Cpd scanner without a scan: clients exchange ESC
// packets with it, write to it and start a scan (scan-go); packets that
// arrive go to the waiting exchange tasks.
#pragma once

#include "service/cpd/CpdScannerState.h"

class CpdScannerOpen : public CpdScannerState {
 public:
  static CpdScannerOpen& instance();

  // Tells the scanner's observers (handle, "CpdScannerOpen").
  void doEnterState(CpdScanner& scanner) override;
  DWORD doOpen(CpdScanner& scanner) override;
  DWORD doClose(CpdScanner& scanner) override;
  // Writes the scan-go command; scanning when it went out.
  unsigned doStartJob(CpdScanner& scanner, LONG clientId, const char* parameters) override;
  unsigned doExchangeData(CpdScanner& scanner, LONG clientId, Data& request, Data& reply) override;
  unsigned doExchangeData(CpdScanner& scanner, LONG clientId, Data& data) override;
  unsigned doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) override;
  unsigned doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) override;
  void doAccept(CpdScanner& scanner, Data& data) override;

 private:
  CpdScannerOpen();
};
