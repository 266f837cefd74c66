/*
 * Keeps the supported-device filters by name and passes each question to the one filter that
 * answers it. A device is looked up under its kind and an end point under one fixed name; a
 * missing entry means refusal. Updates go to all filters in turn. The map holds plain pointers, so
 * a filter has to be removed before it is destroyed, and the lock makes that removal wait for a
 * call still running in a filter.
 */
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1Authorization.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/core/UsbEndpoint.h"

#include <atomic>

namespace {

LazySingleton<Usb1AuthorizationManager> instance;

constexpr const char* kEndpointFilter = "Usb1ScanEndpointAuthorization";

}  // namespace

Usb1AuthorizationManager* Usb1AuthorizationManager::getInstance() {
  return instance.get([] { return std::unique_ptr<Usb1AuthorizationManager>(new Usb1AuthorizationManager()); });
}

void Usb1AuthorizationManager::destroyInstance() { instance.destroy(); }

Usb1AuthorizationManager::Usb1AuthorizationManager() = default;

Usb1AuthorizationManager::~Usb1AuthorizationManager() {
  CriticalSectionLock guard(lock);
  // Drops the pointers only; the filters live on.
  filters.clear();
}

bool Usb1AuthorizationManager::doAuthorize(const UsbEndpoint& endpoint) {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery,
                      "Usb1AuthorizationManager::doAuthorize: " + std::to_string(endpoint.getEndpointAddress()), 2,
                      true);
  CriticalSectionLock guard(lock);
  const auto found = filters.find(kEndpointFilter);
  return found != filters.end() && found->second->doAuthorize(endpoint);
}

bool Usb1AuthorizationManager::doAuthorize(const UsbDevice& device) {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery, "Usb1AuthorizationManager::doAuthorize: ", 2,
                      true);
  CriticalSectionLock guard(lock);
  // The match is exact, including case: "cpdprinter" does not find "CpdPrinter".
  const auto found = filters.find(device.getDevice());
  const bool accepted = found != filters.end() && found->second->doAuthorize(device);
  trace.setResult(accepted ? "true" : "false");
  return accepted;
}

void Usb1AuthorizationManager::update(const std::string& text) {
  if (text.empty()) return;
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery, "Usb1AuthorizationManager::update: ", 2,
                      true);
  CriticalSectionLock guard(lock);
  // A filter must not remove itself from within its update, as that would invalidate the loop's
  // position in the map.
  for (auto& [filterName, filter] : filters) filter->doUpdate(text);
}

void Usb1AuthorizationManager::update() {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery, "Usb1AuthorizationManager::update: ", 2,
                      true);
  CriticalSectionLock guard(lock);
  for (auto& [filterName, filter] : filters) filter->doUpdate();
}

void Usb1AuthorizationManager::addAuthorization(const std::string& filterName, Usb1Authorization* filter) {
  CriticalSectionLock guard(lock);
  // emplace leaves an existing entry as it is, so a second filter under the same name is never
  // asked.
  filters.emplace(filterName, filter);
}

void Usb1AuthorizationManager::removeAuthorization(const std::string& filterName) {
  CriticalSectionLock guard(lock);
  filters.erase(filterName);
}
