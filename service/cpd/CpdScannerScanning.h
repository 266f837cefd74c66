// The state of a Cpd scanner while a scan runs: the packets the device
// sends (scan data, then its status reply, which ends the scan) go to the
// registered clients; a cancel aborts the scan; a lost connection ends it
// for the clients with a status of its own (0x0B).
#pragma once

#include "service/cpd/CpdScannerState.h"

class CpdScannerScanning : public CpdScannerState {
 public:
  static CpdScannerScanning& instance();

  DWORD doOpen(CpdScanner& scanner) override;
  DWORD doClose(CpdScanner& scanner) override;
  DWORD doCancelJob(CpdScanner& scanner, LONG clientId) override;
  DWORD doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) override;
  void doAccept(CpdScanner& scanner, Data& data) override;
  DWORD doOnConnectionLost(CpdScanner& scanner) override;

  // A packet the status reply's command recognises (ESC 'S' 'S', a whole
  // header).
  static bool isStatusReply(const Data& data);

 private:
  CpdScannerScanning();
};
