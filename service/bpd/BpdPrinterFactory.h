// Makes Bpd printers (records whose "Device" is "BpdPrinter"): a complete
// printer interface or a bare BpdPrinter. One is made at every service start.
#pragma once

#include "service/model/frame/DeviceFactory.h"

class BpdPrinterFactory : public DeviceFactory {
 public:
  explicit BpdPrinterFactory(bool registerFactory);
  ~BpdPrinterFactory() override;

  PrinterInterface* doMakePrinter(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};
