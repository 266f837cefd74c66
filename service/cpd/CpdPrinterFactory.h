// Makes Cpd printers (records whose "Device" is "CpdPrinter"): the printer
// interface with its printer, or the bare printer. Made once at service
// start with register true.
#pragma once

#include "service/model/frame/DeviceFactory.h"

class CpdPrinterFactory : public DeviceFactory {
 public:
  explicit CpdPrinterFactory(bool registerFactory);
  ~CpdPrinterFactory() override;

  PrinterInterface* doMakePrinter(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};
