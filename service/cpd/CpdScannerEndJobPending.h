// The state of a Cpd scanner whose scan has ended (status reply, abort or
// lost connection) and whose job the client has not ended yet.
#pragma once

#include "service/cpd/CpdScannerState.h"

class CpdScannerEndJobPending : public CpdScannerState {
 public:
  static CpdScannerEndJobPending& instance();

  DWORD doOpen(CpdScanner& scanner) override;
  DWORD doClose(CpdScanner& scanner) override;
  // The scan has ended already: 0.
  DWORD doCancelJob(CpdScanner& scanner, LONG clientId) override;
  DWORD doEndJob(CpdScanner& scanner) override;
  DWORD doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) override;

 private:
  CpdScannerEndJobPending();
};
