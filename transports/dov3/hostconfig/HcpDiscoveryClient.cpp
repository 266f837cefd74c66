#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"

#include "export/Common/LazySingleton.h"
#include "platform/net/net.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/hostconfig/HcpConnectionFactories.h"
#include "transports/dov3/hostconfig/HcpMessages.h"
#include "transports/dov3/hostconfig/HcpVisitors.h"
#include "transports/iplib/HostEntry.h"
#include "transports/iplib/SocketAddress.h"

#include <memory>

namespace {

LazySingleton<HcpDiscoveryClient> instance;

std::string targetText(ULONG broadcast, ULONG mask, USHORT localPort) {
  std::string text;
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(broadcast));
  setLongProperty(text, PropertyKey::IpPort, platform::net::fixedPort(hcp::kQueryPort));
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(mask));
  setLongProperty(text, PropertyKey::LocalIpPort, localPort);
  return text;
}

}  // namespace

HcpDiscoveryClient* HcpDiscoveryClient::getInstance() { return instance.get(); }

// Ended after the holder's lock is let go: a get() meanwhile makes a new one
// instead of waiting for the end.
void HcpDiscoveryClient::destroyInstance() { std::unique_ptr<HcpDiscoveryClient> ending = instance.take(); }

void HcpDiscoveryClient::addLocalSubnets(USHORT localPort) {
  HostEntry host;
  const int count = host.getAddressCount();
  for (int i = 0; i < count; ++i) {
    ULONG broadcast = 0, mask = 0;
    if (!host.getBroadcastAddress(i, broadcast) || !host.getNetMask(i, mask)) continue;
    targets[broadcast] = targetText(broadcast, mask, localPort);
  }
}

void HcpDiscoveryClient::addNetworks(std::map<ULONG, std::string>& table, const std::string& networks,
                                     USHORT localPort) {
  size_t at = 0;
  for (;;) {
    const size_t end = networks.find(';', at);
    if (end == std::string::npos) break;
    const std::string entry = networks.substr(at, end - at);
    at = end + 1;
    const size_t colon = entry.find(':');
    // An entry without ':' names no network: asking the all-ones address
    // for it would only repeat the local subnets' query.
    if (colon == std::string::npos) continue;
    const ULONG address = stringToAddress(entry.substr(0, colon));
    const ULONG mask = stringToAddress(entry.substr(colon + 1));
    const ULONG broadcast = address | ~mask;
    table[broadcast] = targetText(broadcast, mask, localPort);
  }
}

DWORD HcpDiscoveryClient::discover(const std::string& networks, USHORT localPort, const std::string& thisPass) {
  std::lock_guard<std::mutex> pass(passLock);
  addLocalSubnets(localPort);
  addNetworks(targets, networks, localPort);
  std::map<ULONG, std::string> asked = targets;
  addNetworks(asked, thisPass, localPort);
  {
    std::lock_guard<std::mutex> hold(recordsLock);
    records.clear();
  }
  HcpChannelFactory& factory = hcpDiscoveryConnectionFactory();
  for (const auto& [broadcast, text] : asked) {
    if (dov3LogEnabled(8)) dov3Log(8, "HcpDiscoveryClient::discover() network=" + addressToString(broadcast));
    LinkedComponent* channel = factory.doMake(this, text);
    if (!channel) continue;
    HcpQueryVisitor query;
    channel->doAccept(query);
    answers.wait(answerWait);
    factory.doUnMake(channel);
  }
  return 0;
}

std::vector<HcpDeviceRecord> HcpDiscoveryClient::getRecords() {
  std::lock_guard<std::mutex> hold(recordsLock);
  return records;
}

void HcpDiscoveryClient::addRecord(const HcpDeviceRecord& record) {
  std::lock_guard<std::mutex> hold(recordsLock);
  if (records.size() < kMaxRecords) records.push_back(record);
}

void HcpDiscoveryClient::doAccept(Visitor& visitor) {
  if (HcpVisitor* own = asHcpVisitor(visitor)) own->doAtHcpDiscoveryClient(*this);
}

std::map<ULONG, std::string> HcpDiscoveryClient::getTargets() {
  std::lock_guard<std::mutex> pass(passLock);
  return targets;
}
