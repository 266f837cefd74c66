#include "service/panel/CpdHidFactory.h"

#include "export/Common/FunctionTrace.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/ServiceLog.h"
#include "service/panel/CpdHid.h"
#include "service/panel/CpdHidInterface.h"

CpdHidFactory::CpdHidFactory(bool registerFactory) : DeviceFactory(DeviceKind::CpdHid, registerFactory) {}

CpdHidFactory::~CpdHidFactory() = default;

HidInterface* CpdHidFactory::doMakeHid(const std::string& transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CpdHidFactory::doMakeHid() " + transportString, 2, true);
  auto* device = new CpdHidInterface();
  device->setTransportString(transportString);
  return device;
}

Device* CpdHidFactory::doMakeDevice(const std::string& transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CpdHidFactory::doMakeDevice() " + transportString, 2, true);
  auto* device = new CpdHid();
  device->setTransportString(transportString);
  return device;
}
