#include "transports/dov3/connect/Dov3Configurer.h"

#include "export/Common/Win32Exception.h"
#include "platform/net/net.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/connect/Dov3ConnectionFactories.h"
#include "transports/dov3/connect/Dov3Visitors.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/hostconfig/HcpConfigurationClient.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/hostconfig/HcpSettings.h"
#include "transports/iplib/Pinger.h"

#include <strings.h>

namespace {

constexpr USHORT kProbePort = 38184;

}  // namespace

Dov3Configurer::Dov3Configurer() : setAddressPort(hcp::localPort()), discoveryPort(setAddressPort) {}

DWORD Dov3Configurer::setIpAddress(const std::string& propertyText) {
  LONG address = 0;
  if (getLongProperty(propertyText, PropertyKey::IpAddress, address) != 0) return ERROR_INVALID_PARAMETER;
  if (static_cast<ULONG>(address) == kDhcpAddress) return enableDhcp(propertyText);
  if (isAddressInUse(static_cast<ULONG>(address))) return ERROR_ADDRESS_ALREADY_ASSOCIATED;
  return setIpAddressDevice(propertyText, static_cast<ULONG>(address));
}

bool Dov3Configurer::isConfigured(const std::string& propertyText) {
  LONG address = 0, subnet = 0, mask = 0;
  if (getLongProperty(propertyText, PropertyKey::IpAddress, address) != 0 ||
      getLongProperty(propertyText, PropertyKey::Subnet, subnet) != 0 ||
      getLongProperty(propertyText, PropertyKey::IpMask, mask) != 0)
    THROW_WIN32("Dov3Configurer::isConfigured()", ERROR_FILE_NOT_FOUND);
  return (static_cast<ULONG>(subnet) & static_cast<ULONG>(address)) == static_cast<ULONG>(subnet);
}

bool Dov3Configurer::findDevice(const std::string& propertyText, HcpDeviceRecord& record) {
  std::string mac;
  if (getStringProperty(propertyText, PropertyKey::Address, mac) != 0 || mac.empty()) return false;
  HcpDiscoveryClient* client = HcpDiscoveryClient::getInstance();
  client->discover("", discoveryPort);
  for (const HcpDeviceRecord& found : client->getRecords()) {
    if (strcasecmp(found.getMacAddress().c_str(), mac.c_str()) == 0) {
      record = found;
      return true;
    }
  }
  return false;
}

DWORD Dov3Configurer::enableDhcp(const std::string& propertyText) {
  auto trace = dov3Trace(2, [] { return "Dov3Configurer::enableDhcp()"; });
  DWORD result = ERROR_NOT_FOUND;
  HcpDeviceRecord record;
  if (findDevice(propertyText, record)) {
    record.setAddressSource(1);
    HcpConfigurationClient client;
    client.replyWait = replyWait;
    result = client.setAddress(record, setAddressPort);
  }
  if (result == 0) {
    // The device restarts its network side; whether it is seen again does
    // not change the outcome.
    settle.wait(settleWait);
    for (int run = 0; run < findRuns; ++run) {
      HcpDeviceRecord again;
      if (findDevice(propertyText, again) && again.getAddressSource() == 1) break;
    }
  }
  trace.setResult(result);
  return result;
}

DWORD Dov3Configurer::setIpAddressDevice(const std::string& propertyText, ULONG address) {
  auto trace = dov3Trace(2, [] { return "Dov3Configurer::setIpAddressDevice()"; });
  DWORD result = ERROR_NOT_FOUND;
  HcpDeviceRecord record;
  if (findDevice(propertyText, record)) {
    record.setAddressSource(0);
    record.setNewAddress(address);
    record.setNewNetMask(record.getNetMask());
    record.setNewGateway(record.getGateway());
    HcpConfigurationClient client;
    client.replyWait = replyWait;
    result = client.setAddress(record, setAddressPort);
  }
  if (result == 0) {
    settle.wait(settleWait);
    for (int run = 0; run < findRuns; ++run) {
      HcpDeviceRecord again;
      if (!findDevice(propertyText, again)) continue;
      if (again.getAddress() != address) result = ERROR_INCORRECT_ADDRESS;
      break;
    }
  }
  if (dov3LogEnabled(2))
    dov3Log(
        2, "Dov3Configurer::setIpAddressDevice() rc=" + std::to_string(result) + " address=" + std::to_string(address));
  trace.setResult(result);
  return result;
}

bool Dov3Configurer::isAddressInUse(ULONG address) {
  Pinger ping;
  ping.firstWait = pingFirstWait;
  ping.secondWait = pingSecondWait;
  if (ping.ping(address)) return true;
  return Dov3Pinger(address).isNodeActive();
}

Dov3Pinger::Dov3Pinger(ULONG address) {
  setLongProperty(propertyText, PropertyKey::IpAddress, static_cast<LONG>(address));
  setLongProperty(propertyText, PropertyKey::IpPort, platform::net::fixedPort(kProbePort));
  setStringProperty(propertyText, PropertyKey::Device, "CpdPrinter");
}

void Dov3Pinger::doAccept(Data&) { answered.set(); }

bool Dov3Pinger::isNodeActive() {
  Dov3ConnectionFactories* factories = Dov3ConnectionFactories::getInstance();
  LinkedComponent* connection = factories->doMake(this, "cache", propertyText);
  if (!connection) return true;
  answered.reset();
  Dov3CacheVisitor visitor;
  connection->doAccept(visitor);
  pause.wait(requestPause);
  connection->doAccept(visitor);
  // The answer comes up through the connection: it is awaited before the
  // connection goes.
  const bool active = answered.wait(answerWait);
  factories->doUnMake(connection);
  if (active && dov3LogEnabled(8)) dov3Log(8, "Dov3Pinger::isNodeActive() address in use");
  return active;
}
