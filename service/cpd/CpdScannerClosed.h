// The state of a Cpd scanner that no client has open: an open acquires the
// "bidi" connection.
#pragma once

#include "service/cpd/CpdScannerState.h"

class CpdScannerClosed : public CpdScannerState {
 public:
  static CpdScannerClosed& instance();

  // The open count starts again from 0.
  void doEnterState(CpdScanner& scanner) override;
  DWORD doOpen(CpdScanner& scanner) override;
  // Nothing to close: 0.
  DWORD doClose(CpdScanner& scanner) override;

 private:
  CpdScannerClosed();
};
