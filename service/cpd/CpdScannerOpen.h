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
  DWORD doStartJob(CpdScanner& scanner, LONG clientId, const char* parameters) override;
  DWORD doExchangeData(CpdScanner& scanner, LONG clientId, Data& request, Data& reply) override;
  DWORD doExchangeData(CpdScanner& scanner, LONG clientId, Data& data) override;
  DWORD doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) override;
  void doAccept(CpdScanner& scanner, Data& data) override;

 private:
  CpdScannerOpen();
};
