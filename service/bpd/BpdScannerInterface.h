// The scanner interface of a Bpd scanner: makes its BpdScanner and binds it;
// everything else is the ScannerInterface's. Made by BpdScannerFactory.
#pragma once

#include "service/model/frame/ScannerInterface.h"

class BpdScanner;

class BpdScannerInterface : public ScannerInterface {
 public:
  BpdScannerInterface();
  ~BpdScannerInterface() override;

  BpdScanner* getBpdScanner() const;
};
