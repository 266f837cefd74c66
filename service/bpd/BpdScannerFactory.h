// Makes Bpd scanners (records whose "Device" is "BpdScanner"): a complete
// scanner interface or a bare BpdScanner. One is made at every service start.
#pragma once

#include "service/model/frame/DeviceFactory.h"

class BpdScannerFactory : public DeviceFactory {
 public:
  explicit BpdScannerFactory(bool registerFactory);
  ~BpdScannerFactory() override;

  ScannerInterface* doMakeScanner(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};
