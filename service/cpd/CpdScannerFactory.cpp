#include "service/cpd/CpdScannerFactory.h"

#include "export/Common/FunctionTrace.h"
#include "service/cpd/CpdScanner.h"
#include "service/cpd/CpdScannerInterface.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/ServiceLog.h"

CpdScannerFactory::CpdScannerFactory(bool registerFactory) : DeviceFactory(DeviceKind::CpdScanner, registerFactory) {}

CpdScannerFactory::~CpdScannerFactory() = default;

ScannerInterface* CpdScannerFactory::doMakeScanner(const std::string& transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CpdScannerFactory::doMakeScanner() " + transportString, 2,
                      true);
  auto* device = new CpdScannerInterface();
  device->setTransportString(transportString);
  return device;
}

Device* CpdScannerFactory::doMakeDevice(const std::string& transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CpdScannerFactory::doMakeDevice() " + transportString, 2,
                      true);
  auto* device = new CpdScanner();
  device->setTransportString(transportString);
  return device;
}
