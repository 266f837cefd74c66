// The state of a Bpd scanner that no client has open: an open acquires the
// "bidi" connection; a close changes nothing; everything else is refused.
#pragma once

#include "service/bpd/BpdScannerState.h"

class BpdScannerClosed : public BpdScannerState {
 public:
  static BpdScannerClosed& instance();

  DWORD doOpen(BpdScanner& scanner) override;
  DWORD doClose(BpdScanner& scanner) override;
  void doEnterState(BpdScanner& scanner) override;
  const char* getName() const override { return "BpdScannerClosed"; }
};
