/*
 * Creates Cpd printer objects from a transport string, either wrapped in an interface or bare, and
 * hands the caller a raw pointer of which the factory keeps no copy.
 */
#include "service/cpd/CpdPrinterFactory.h"

#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterInterface.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/ServiceLog.h"

CpdPrinterFactory::CpdPrinterFactory(bool registerFactory) : DeviceFactory(DeviceKind::CpdPrinter, registerFactory) {}

CpdPrinterFactory::~CpdPrinterFactory() = default;

PrinterInterface* CpdPrinterFactory::doMakePrinter(const std::string& transportString) {
  serviceLog(logChannelServer, 8, [&] { return "CpdPrinterFactory::doMakePrinter() " + transportString; });
  // The interface constructor already makes the CpdPrinter, so the transport string is set through
  // the interface here.
  auto* printer = new CpdPrinterInterface();
  printer->setTransportString(transportString);
  return printer;
}

Device* CpdPrinterFactory::doMakeDevice(const std::string& transportString) {
  serviceLog(logChannelServer, 8, [&] { return "CpdPrinterFactory::doMakeDevice() " + transportString; });
  auto* printer = new CpdPrinter();
  printer->setTransportString(transportString);
  return printer;
}
