// The state of a Cpd scanner that no client has open: an open acquires the
// "bidi" connection and ends any scan left running at the device.
#pragma once

#include "service/cpd/CpdScannerState.h"

class LinkedComponent;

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

  // Aborts a scan still pending at the device and waits until everything
  // the device sent before the abort has come in.
  static void endScanLeftAtDevice(CpdScanner& scanner, LinkedComponent& connection);
};
