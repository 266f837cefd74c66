#include "service/model/plugins/DiscoveryManager.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "service/model/frame/Device.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/plugins/Discoverer.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

#include <memory>

namespace {

LazySingleton<DiscoveryManager> instance;

// Attached to the discoverer for the length of one discovery.
class Attachment {
 public:
  Attachment(Observer& observer, Discoverer* discoverer) : observer(observer), discoverer(discoverer) {
    observer.attachTo(discoverer);
  }
  ~Attachment() { observer.detachFrom(discoverer); }

 private:
  Observer& observer;
  Discoverer* discoverer;
};

}  // namespace

DiscoveryManager* DiscoveryManager::getInstance() {
  return instance.get([] { return std::unique_ptr<DiscoveryManager>(new DiscoveryManager()); });
}

void DiscoveryManager::destroyInstance() { instance.destroy(); }

DiscoveryManager::DiscoveryManager() = default;

DiscoveryManager::~DiscoveryManager() = default;

DWORD DiscoveryManager::discover(std::string transportName, std::string parameters) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "DiscoveryManager::discover()", 2, true);
  Discoverer* discoverer = Transports::getInstance()->getDiscoverer(transportName);
  Attachment attachment(*this, discoverer);
  const DWORD result = discoverer->doDiscover(parameters);
  trace.setResult(result);
  return result;
}

DWORD DiscoveryManager::discoverSpecific(std::string transportString) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "DiscoveryManager::discoverSpecific()", 2, true);
  std::string transportName;
  DWORD result = getStringProperty(transportString, PropertyKey::Transport, transportName);
  if (result == 0) {
    Discoverer* discoverer = Transports::getInstance()->getDiscoverer(transportName);
    Attachment attachment(*this, discoverer);
    result = discoverer->doDiscoverSpecific(transportString);
  }
  trace.setResult(result);
  return result;
}

void DiscoveryManager::doUpdate(const std::string& propertyText) {
  serviceLog(logChannelServer, 8, [&] { return "Discovered device: " + propertyText; });
  std::unique_ptr<Device> device(DeviceFactories::getInstance()->makeDevice(propertyText));
  if (device) device->doUpdate();
}
