#include "transports/daz1/discovery/Daz1Configurer.h"

#include "export/Common/Win32Exception.h"
#include "platform/base/errornames.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/core/Daz1Frames.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Settings.h"
#include "transports/daz1/discovery/Daz1DeviceText.h"
#include "transports/daz1/discovery/Daz1Discoverer.h"
#include "transports/daz1/discovery/Daz1Pinger.h"
#include "transports/iplib/HostEntry.h"
#include "transports/iplib/SocketAddress.h"

#include <random>

namespace {

// One generator for the process, seeded once: seeding again at each try
// from the tick count gave the same "free" address for tries within a tick.
std::uint32_t randomNumber() {
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard<std::mutex> hold(lock);
  return generator();
}

bool readLong(const std::string& text, const char* key, ULONG& value) {
  LONG read = 0;
  if (getLongProperty(text, key, read) != 0) return false;
  value = static_cast<ULONG>(read);
  return true;
}

bool readMac(const std::string& text, unsigned char mac[6]) {
  DWORD length = 0;
  return getByteArrayProperty(text, PropertyKey::MacAddress, mac, 6, length) == 0 && length == 6;
}

ULONG classfulMask(ULONG address) {
  if ((address & 0x80000000) == 0) return 0xFF000000;
  if ((address & 0xC0000000) == 0x80000000) return 0xFFFF0000;
  return 0xFFFFFF00;
}

bool isSpecial(ULONG address) { return address == 0 || address == daz1::kAutomaticAddress; }

std::string macOnly(const unsigned char mac[6]) {
  std::string text;
  setByteArrayProperty(text, PropertyKey::MacAddress, mac, 6);
  return text;
}

}  // namespace

Daz1Configurer::Daz1Configurer(Daz1Discoverer* discoverer) : discoverer(discoverer) {}

Daz1Configurer::~Daz1Configurer() { detachFromAll(); }

bool Daz1Configurer::isConfigured(const std::string& deviceText) {
  ULONG address = 0, subnet = 0, mask = 0;
  if (!readLong(deviceText, PropertyKey::IpAddress, address) || !readLong(deviceText, PropertyKey::Subnet, subnet) ||
      !readLong(deviceText, PropertyKey::IpMask, mask))
    THROW_WIN32("Daz1Configurer::isConfigured()", ERROR_FILE_NOT_FOUND);
  return (address & subnet) == subnet;
}

void Daz1Configurer::doUpdate(const std::string& text) {
  std::lock_guard<std::mutex> hold(textsLock);
  texts.push_back(text);
}

DWORD Daz1Configurer::autoConfigure(std::string& deviceText) {
  if (daz1::settingOrDefault("EnableAutoConfigure", 1) == 0) return ERROR_INVALID_FUNCTION;
  ULONG subnet = 0;
  if (!readLong(deviceText, PropertyKey::Subnet, subnet)) return ERROR_NOT_SUPPORTED;
  const ULONG top = subnet >> 16;
  if (top != 0xA9FE && top != 0xC0A8) return ERROR_NOT_SUPPORTED;
  ULONG address = 0;
  if (!findFreeAddress(deviceText, address)) return ERROR_NOT_SUPPORTED;
  configureSent = false;
  const DWORD result = setIpAddressDevice(deviceText, address);
  // The system changed a device on the network without being asked: the
  // log says which, always, also when what followed the Configure frame
  // (finding the device again, the NPA confirmation) failed.
  if (configureSent) {
    unsigned char mac[6] = {};
    readMac(deviceText, mac);
    ULONG taken = address;
    if (result == 0) readLong(deviceText, PropertyKey::IpAddress, taken);
    daz1Log(1, "Daz1Configurer::autoConfigure() device " + daz1::macText(mac) + " given address " +
                   addressToString(taken) +
                   (result == 0 ? std::string() : ", not confirmed: rc=YVQ_" + platform::errorName(result)));
  }
  return result;
}

bool Daz1Configurer::findFreeAddress(const std::string& deviceText, ULONG& address) {
  ULONG subnet = 0;
  if (!readLong(deviceText, PropertyKey::Subnet, subnet)) return false;
  // The host part's size from a local address of the subnet's classful
  // network; without one, the classful network's own (taking the random
  // number whole would give an address of any network).
  ULONG range = ~classfulMask(subnet) + 1;
  HostEntry host;
  const int count = host.getAddressCount();
  for (int i = 0; i < count; ++i) {
    ULONG local = 0, mask = 0;
    if (!host.getAddress(i, local) || (local & classfulMask(local)) != (subnet & classfulMask(subnet))) continue;
    if (host.getNetMask(i, mask)) range = ~mask;
  }
  if (range <= 2) return false;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const ULONG host = randomNumber() % (range - 1);
    // Neither the network's own address nor its broadcast address.
    if (host == 0) continue;
    const ULONG candidate = host | subnet;
    if (!isAddressInUse(candidate)) {
      address = candidate;
      return true;
    }
  }
  return false;
}

bool Daz1Configurer::isAddressInUse(ULONG address) {
  HostEntry host;
  const int count = host.getAddressCount();
  for (int i = 0; i < count; ++i) {
    ULONG local = 0;
    if (host.getAddress(i, local) && local == address) return true;
  }
  return Daz1Pinger(address).isNodeActive();
}

DWORD Daz1Configurer::setIpAddressDevice(std::string& deviceText, ULONG address) {
  auto trace = daz1Trace(2, [&] {
    return "Daz1Configurer::setIpAddressDevice() transportString=" + deviceText + " new address=" +
           std::to_string(address);
  });
  DWORD result = 0;
  if (isSpecial(address)) result = enableDhcp(deviceText, address);
  else if (isAddressInUse(address)) result = ERROR_ADDRESS_ALREADY_ASSOCIATED;
  else if ((result = staticSetUp(deviceText, address)) == 0) result = confirmOverNpa(deviceText, address);
  trace.setResult(result);
  return result;
}

DWORD Daz1Configurer::broadcastConfigure(const std::string& deviceText, const unsigned char mac[6], ULONG address,
                                         const std::string& nickname) {
  ULONG broadcast = 0;
  if (!readLong(deviceText, PropertyKey::Broadcast, broadcast)) return ERROR_INTERNAL_ERROR;
  std::string text = deviceText;
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(broadcast));
  LONG port = 0;
  if (getLongProperty(text, PropertyKey::IpPort, port) != 0)
    setLongProperty(text, PropertyKey::IpPort, daz1::devicePort());
  Daz1ConnectionFactoryManager* factories = Daz1ConnectionFactoryManager::getInstance();
  LinkedComponent* connection = factories->make(this, "cache", text);
  if (!connection) return ERROR_INTERNAL_ERROR;
  Daz1ConfigurationVisitor visitor(mac, address, nickname);
  visitor.setTarget(this);
  connection->doAccept(visitor);
  factories->unmake(connection);
  configureSent = true;
  return 0;
}

bool Daz1Configurer::rediscover(const std::string& macText, std::string& found) {
  {
    std::lock_guard<std::mutex> hold(textsLock);
    texts.clear();
  }
  attachTo(discoverer);
  if (withinRun) discoverer->discoverSpecificWithinRun(macText);
  else discoverer->doDiscoverSpecific(macText);
  detachFrom(discoverer);
  std::lock_guard<std::mutex> hold(textsLock);
  if (texts.empty()) return false;
  found = texts.back();
  return true;
}

DWORD Daz1Configurer::staticSetUp(std::string& deviceText, ULONG address) {
  unsigned char mac[6] = {};
  std::string nickname;
  ULONG subnet = 0, mask = 0, broadcast = 0;
  if (!readMac(deviceText, mac) || getStringProperty(deviceText, PropertyKey::Nickname, nickname) != 0 ||
      !readLong(deviceText, PropertyKey::Subnet, subnet) || !readLong(deviceText, PropertyKey::IpMask, mask) ||
      !readLong(deviceText, PropertyKey::Broadcast, broadcast))
    return ERROR_INTERNAL_ERROR;
  if (const DWORD sent = broadcastConfigure(deviceText, mac, address, nickname)) return sent;
  pause.wait(configureWait);
  std::string found;
  if (!rediscover(macOnly(mac), found)) return ERROR_WRITE_FAULT;
  ULONG now = 0;
  if (!readLong(found, PropertyKey::IpAddress, now)) return ERROR_INTERNAL_ERROR;
  setLongProperty(deviceText, PropertyKey::IpAddress, static_cast<LONG>(now));
  return (now & subnet) == (mask & subnet) ? 0 : ERROR_HOST_UNREACHABLE;
}

DWORD Daz1Configurer::confirmOverNpa(std::string& deviceText, ULONG address) {
  std::string text = deviceText;
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  Daz1ConnectionFactoryManager* factories = Daz1ConnectionFactoryManager::getInstance();
  LinkedComponent* connection = factories->make(this, "bidi", text);
  if (!connection) return ERROR_INTERNAL_ERROR;
  DWORD result = ERROR_WRITE_FAULT;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if ((result = connection->open()) == 0) {
      Daz1NpaIpAddressVisitor visitor(address);
      visitor.setTarget(this);
      connection->doAccept(visitor);
      result = visitor.getErrorCode();
      connection->close();
      if (result == 0) setLongProperty(deviceText, PropertyKey::IpAddress, static_cast<LONG>(address));
      break;
    }
    pause.wait(openRetryPause);
  }
  factories->unmake(connection);
  return result;
}

DWORD Daz1Configurer::enableDhcp(std::string& deviceText, ULONG address) {
  auto trace = daz1Trace(2, [&] { return "Daz1Configurer::enableDhcp() transportString=" + deviceText; });
  unsigned char mac[6] = {};
  std::string nickname;
  if (!readMac(deviceText, mac) || getStringProperty(deviceText, PropertyKey::Nickname, nickname) != 0) {
    trace.setResult(ERROR_INTERNAL_ERROR);
    return ERROR_INTERNAL_ERROR;
  }
  if (const DWORD sent = broadcastConfigure(deviceText, mac, address, nickname)) {
    trace.setResult(sent);
    return sent;
  }
  pause.wait(dhcpWait);
  std::string last;
  for (int run = 0; run < dhcpRuns; ++run) {
    std::string found;
    if (!rediscover(macOnly(mac), found)) continue;
    last = found;
    ULONG now = 0;
    if (!readLong(found, PropertyKey::IpAddress, now)) break;
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Configurer::enableDhcp() current device address=" + std::to_string(now));
    if (!isSpecial(now)) break;
  }
  DWORD result = 0;
  if (!last.empty()) {
    ULONG now = 0;
    if (readLong(last, PropertyKey::IpAddress, now)) setLongProperty(deviceText, PropertyKey::IpAddress, static_cast<LONG>(now));
    else result = ERROR_INTERNAL_ERROR;
  }
  trace.setResult(result);
  return result;
}
