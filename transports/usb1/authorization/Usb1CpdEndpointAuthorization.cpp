#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"

#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/UsbEndpoint.h"

#include <cstdio>

namespace {
constexpr const char* kConfigurationFormat = "SCANIN=%x BI=%x BO=%x;";
}

Usb1CpdEndpointAuthorization::Usb1CpdEndpointAuthorization()
    : Usb1RegistryIdList("Usb1\\Settings\\", "Usb1CpdScanEndpoints", "EndpointAddress", 1) {
  setName("Usb1ScanEndpointAuthorization");
  doUpdate();
  Usb1AuthorizationManager::getInstance()->addAuthorization(getName(), this);
}

Usb1CpdEndpointAuthorization::~Usb1CpdEndpointAuthorization() {
  Usb1AuthorizationManager::getInstance()->removeAuthorization(getName());
}

bool Usb1CpdEndpointAuthorization::doAuthorize(const UsbEndpoint& endpoint) {
  return isAllowed(endpoint.getEndpointAddress());
}

void Usb1CpdEndpointAuthorization::doUpdate(const std::string& text) {
  unsigned scanIn = 0;
  unsigned bulkIn = 0;
  unsigned bulkOut = 0;
  if (std::sscanf(text.c_str(), kConfigurationFormat, &scanIn, &bulkIn, &bulkOut) == 3) {
    clearIds();
    addId(static_cast<int>(bulkIn));
    addId(static_cast<int>(bulkOut));
    return;
  }
  if (serviceLogEnabled(logChannelUsb1TransportDiscovery, 8))
    serviceLog(logChannelUsb1TransportDiscovery, 8,
               "Usb1CpdEndpointAuthorization::doUpdate(\"" + text +
                   "\") invalid configuration info string, expected format: " + kConfigurationFormat + ".");
}

void Usb1CpdEndpointAuthorization::doUpdate() { update(); }
