// Makes Cpd scanners (records whose "Device" is "CpdScanner"): the
// interface with its device, or the bare device. Made once at service
// start with register true.
#pragma once

#include "service/model/frame/DeviceFactory.h"

class CpdScannerFactory : public DeviceFactory {
 public:
  explicit CpdScannerFactory(bool registerFactory);
  ~CpdScannerFactory() override;

  ScannerInterface* doMakeScanner(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};
