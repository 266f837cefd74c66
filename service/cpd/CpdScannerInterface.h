// The ScannerInterface of a Cpd scanner: it makes its CpdScanner at
// construction and owns it. Made by CpdScannerFactory.
#pragma once

#include "service/model/frame/ScannerInterface.h"

class CpdScanner;

class CpdScannerInterface : public ScannerInterface {
 public:
  CpdScannerInterface();
  ~CpdScannerInterface() override;

  CpdScanner* getCpdScanner() const;
};
