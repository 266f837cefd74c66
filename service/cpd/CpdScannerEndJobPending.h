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
  unsigned doCancelJob(CpdScanner& scanner, LONG clientId) override;
  unsigned doEndJob(CpdScanner& scanner) override;
  unsigned doRegisterForAsyncData(CpdScanner& scanner, const AlertClient& client) override;
  unsigned doUnregisterForAsyncData(CpdScanner& scanner, LONG clientId) override;

 private:
  CpdScannerEndJobPending();
};
