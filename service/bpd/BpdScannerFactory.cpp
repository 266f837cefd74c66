/*
 * Turns a transport string into a new Bpd scanner, either behind its interface or bare. Both paths
 * trace the call, create the object and give it the string before handing it out.
 */
#include "service/bpd/BpdScannerFactory.h"

#include "export/Common/FunctionTrace.h"
#include "service/bpd/BpdScanner.h"
#include "service/bpd/BpdScannerInterface.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/ServiceLog.h"

BpdScannerFactory::BpdScannerFactory(bool registerFactory) : DeviceFactory(DeviceKind::BpdScanner, registerFactory) {}

BpdScannerFactory::~BpdScannerFactory() = default;

ScannerInterface* BpdScannerFactory::doMakeScanner(const std::string& transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdScannerFactory::doMakeScanner() " + transportString, 2,
                      true);
  // The interface's constructor makes and binds its own BpdScanner, so none is made here; the
  // caller receives a raw pointer.
  auto* scanner = new BpdScannerInterface();
  scanner->setTransportString(transportString);
  return scanner;
}

Device* BpdScannerFactory::doMakeDevice(const std::string& transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdScannerFactory::doMakeDevice() " + transportString, 2,
                      true);
  auto* scanner = new BpdScanner();
  scanner->setTransportString(transportString);
  return scanner;
}
