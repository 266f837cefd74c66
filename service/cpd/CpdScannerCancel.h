// The state of a Cpd scanner whose scan is being aborted: on entry the
// scan-abort command goes out; scan data still in flight is dropped, and
// the device's status reply (which goes to the clients) ends the scan.
#pragma once

#include "service/cpd/CpdScannerState.h"

class CpdScannerCancel : public CpdScannerState {
 public:
  static CpdScannerCancel& instance();

  void doEnterState(CpdScanner& scanner) override;
  DWORD doOpen(CpdScanner& scanner) override;
  DWORD doClose(CpdScanner& scanner) override;
  // Already cancelling: 0.
  DWORD doCancelJob(CpdScanner& scanner, LONG clientId) override;
  DWORD doEndJob(CpdScanner& scanner) override;
  DWORD doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) override;
  void doAccept(CpdScanner& scanner, Data& data) override;

 private:
  CpdScannerCancel();
};
