#include "service/bpd/BpdPrinterFactory.h"

#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdPrinterInterface.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/ServiceLog.h"

BpdPrinterFactory::BpdPrinterFactory(bool registerFactory) : DeviceFactory(DeviceKind::BpdPrinter, registerFactory) {}

BpdPrinterFactory::~BpdPrinterFactory() = default;

PrinterInterface* BpdPrinterFactory::doMakePrinter(const std::string& transportString) {
  serviceLog(logChannelServer, 8, [&] { return "BpdPrinterFactory::doMakePrinter() " + transportString; });
  auto* printer = new BpdPrinterInterface();
  printer->setTransportString(transportString);
  return printer;
}

Device* BpdPrinterFactory::doMakeDevice(const std::string& transportString) {
  serviceLog(logChannelServer, 8, [&] { return "BpdPrinterFactory::doMakeDevice() " + transportString; });
  auto* printer = new BpdPrinter();
  printer->setTransportString(transportString);
  return printer;
}
