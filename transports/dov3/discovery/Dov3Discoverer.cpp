/*
 * Runs discoveries for DOV3 devices and reports what they find. doDiscover and doDiscoverSpecific
 * hold runLock while startDiscovery empties the two device maps, asks the client and files each
 * answer's texts by key; notifyResults then takes the contents out and tells the observers. accept
 * files texts into the same maps from outside a run, so the maps are touched under mapsLock, and a
 * key stands in at most one of them. The search setting is read anew by each run.
 */
#include "transports/dov3/discovery/Dov3Discoverer.h"

#include "export/Common/LazySingleton.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/Win32Exception.h"
#include "platform/net/net.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/connect/Dov3Configurer.h"
#include "transports/dov3/core/Dov3Frames.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/hostconfig/HcpMessages.h"
#include "transports/dov3/hostconfig/HcpSettings.h"
#include "transports/dov3/identity/Dov3DeviceHandles.h"
#include "transports/iplib/HostEntry.h"
#include "transports/iplib/IpLibrary.h"
#include "transports/iplib/ModelSettings.h"
#include "transports/iplib/SocketAddress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

LazySingleton<Dov3Discoverer> instance;

constexpr USHORT kNetworkPort = 9100;

std::string searchText() {
  std::string search;
  if (!hcp::readSetting("Search", search)) search = Dov3Discoverer::kDefaultSearch;
  return search;
}

// "address:mask;" entries in order; text after the last ';' is no entry.
template <class Each>
void forEachEntry(const std::string& list, Each each) {
  size_t at = 0;
  for (;;) {
    const size_t end = list.find(';', at);
    if (end == std::string::npos) return;
    const std::string entry = list.substr(at, end - at);
    at = end + 1;
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) each(std::string(), std::string());
    else each(entry.substr(0, colon), entry.substr(colon + 1));
  }
}

std::string numberText(LONG value) { return std::to_string(value); }

// Address "_" IpPort "_" UsbPort "_" ChannelId; empty when one is missing.
std::string resultKey(const std::string& text) {
  std::string address;
  LONG port = 0, usbPort = 0, channel = 0;
  if (getStringProperty(text, PropertyKey::Address, address) != 0 ||
      getLongProperty(text, PropertyKey::IpPort, port) != 0 ||
      getLongProperty(text, PropertyKey::UsbPort, usbPort) != 0 ||
      getLongProperty(text, PropertyKey::ChannelId, channel) != 0)
    return {};
  // A printer on port 1 gives "0000AA11BB22_9100_1_1" and the same device's scanner
  // "0000AA11BB22_9100_1_2", so the channel keeps the kinds apart.
  return address + "_" + numberText(port) + "_" + numberText(usbPort) + "_" + numberText(channel);
}

}  // namespace

Dov3Discoverer* Dov3Discoverer::getInstance() { return instance.get(); }

// Ended after the holder's lock is let go: a get() meanwhile makes a new one
// instead of waiting for the end.
void Dov3Discoverer::destroyInstance() { std::unique_ptr<Dov3Discoverer> ending = instance.take(); }

Dov3Discoverer::Dov3Discoverer() : hcpPort(hcp::localPort()) { Discoverer::setName("DOV3"); }

Dov3Discoverer::~Dov3Discoverer() = default;

bool Dov3Discoverer::acceptsDeviceKind(const std::string& kind) {
  return kind == "CpdPrinter" || kind == "CpdScanner" || kind == "CpdHid";
}

void Dov3Discoverer::addNetwork(ULONG broadcast, ULONG mask, const char* from) {
  std::string text;
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(broadcast));
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(mask));
  setLongProperty(text, PropertyKey::IpPort, platform::net::fixedPort(kNetworkPort));
  if (dov3LogEnabled(8)) dov3Log(8, std::string("Dov3Discoverer::") + from + " network=" + text);
  std::lock_guard<std::mutex> hold(mapsLock);
  // Keyed by broadcast address: a network reached by two entries keeps just the latest text.
  networks[broadcast] = text;
}

void Dov3Discoverer::getDiscoveryParameters() {
  try {
    const std::string search = searchText();
    LONG local = 0;
    // Only the value 1 switches the local networks on; a missing or other value leaves them out.
    if (getLongProperty(search, PropertyKey::LocalSubnet, local) == 0 && local == 1) {
      HostEntry host;
      const int count = host.getAddressCount();
      for (int i = 0; i < count && i < 65535; ++i) {
        ULONG broadcast = 0, mask = 0;
        if (host.getBroadcastAddress(i, broadcast) && host.getNetMask(i, mask))
          addNetwork(broadcast, mask, "getLocalNetworks()");
      }
    }
    std::string remote;
    if (getStringProperty(search, PropertyKey::RemoteSubnets, remote) == 0 && !remote.empty()) {
      forEachEntry(remote, [&](const std::string& addressText, const std::string& maskText) {
        const ULONG address = stringToAddress(addressText), mask = stringToAddress(maskText);
        addNetwork(address | ~mask, mask, "getAdditionalNetworks()");
        addNetwork(address | ~(mask << 1), mask, "getAdditionalNetworks()");
      });
    }
  } catch (const Exception& e) {
    if (dov3LogEnabled(8))
      dov3Log(8, "Dov3Discovery::Dov3GetDiscoveryParameters() exception=" + std::to_string(e.getCode()));
  }
}

std::list<std::string> Dov3Discoverer::deviceTexts(const HcpDeviceRecord& result) {
  // A device is known by its MAC: an answer without one names nothing.
  unsigned char mac[6];
  if (!hcp::macBytesFromText(result.getMacAddress(), mac)) return {};
  std::string text;
  setByteArrayProperty(text, PropertyKey::MacAddress, mac, sizeof mac);
  setStringProperty(text, PropertyKey::Address, result.getMacAddress());
  setStringProperty(text, PropertyKey::Transport, "DOV3");
  setLongProperty(text, PropertyKey::Subnet, static_cast<LONG>(result.getSubnetAddress()));
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(result.getAddress()));
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(result.getNetMask()));
  // Print-server port n is TCP port 9099 + n (port 4: 9103).
  const LONG port = result.getVidPidKind();
  setLongProperty(text, PropertyKey::IpPort, platform::net::fixedPort(static_cast<WORD>(9099 + port)));
  setLongProperty(text, PropertyKey::Vid, static_cast<LONG>(result.getVendorId()));
  setLongProperty(text, PropertyKey::Pid, static_cast<LONG>(result.getProductId()));
  setLongProperty(text, PropertyKey::UsbPort, port);
  // Looked up before the text is split by kind, so the kinds of one device share one handle.
  // Without a handle the property is left out and the text still goes on.
  DWORD handle = 0;
  if (Dov3DeviceHandles::getInstance()->get(text, handle))
    setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(handle));

  // Stays 0 when the lookup throws, which then counts as no default model and gives no texts.
  DWORD defaultModel = 0;
  try {
    defaultModel = Localize::getInstance()->getDefaultModelId();
  } catch (...) {
  }
  if (defaultModel == 0) return {};
  std::list<std::string> kinds;
  // The ids are joined into one number for the comparison: vendor 0x0ABC and product 0x0005 make
  // 0x0ABC0005. A device of the default model is reported under the kinds the settings support,
  // another one as a printer alone.
  if (ModelSettings::modelId(result.getVendorId(), result.getProductId()) == defaultModel) {
    try {
      QmxSettings().getSupportedDevices(kinds, "DOV3");
    } catch (...) {
    }
  } else {
    kinds.push_back("CpdPrinter");
  }
  std::list<std::string> texts;
  for (const std::string& kind : kinds) {
    std::string each = text;
    setStringProperty(each, PropertyKey::Device, kind);
    // Must follow the Device property, since the channel is chosen from it: printer 1, scanner 2,
    // HID 4.
    dov3::setChannelId(each);
    texts.push_back(each);
  }
  return texts;
}

namespace {

// The parts of a list joined by ";", the empty ones left out.
std::vector<std::string> listParts(const std::string& list) {
  std::vector<std::string> parts;
  size_t at = 0;
  // In "a;;b" the part between the two ';' has no length and is skipped; the last part needs no
  // ';' of its own, since its end falls back to the list's size.
  while (at <= list.size()) {
    const size_t end = std::min(list.find(';', at), list.size());
    if (end > at) parts.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// The first IPv4 address of a dotted address or a host name.
bool hostAddress(const std::string& host, ULONG& address) {
  address = stringToAddress(host);
  if (address != INADDR_NONE) return true;
  IpLibrary& ip = IpLibrary::getInstance();
  const hostent* entry = ip.gethostbyname(host.c_str());
  if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) return false;
  ULONG network = 0;
  // The entry holds raw bytes in network order, hence the copy into a ULONG and then ntohl to the
  // host order used for addresses here.
  std::memcpy(&network, entry->h_addr_list[0], sizeof network);
  address = ip.ntohl(network);
  return true;
}

}  // namespace

std::string Dov3Discoverer::askedNetworks(const std::string& parameters) {
  std::string entries, list;
  // Subnets come before addresses in the result, whatever their order in the parameters. A subnet
  // without ':' has no mask and is left out.
  if (getStringProperty(parameters, PropertyKey::Subnets, list) == 0) {
    for (const std::string& subnet : listParts(list))
      if (subnet.find(':') != std::string::npos) entries += subnet + ";";
  }
  if (getStringProperty(parameters, PropertyKey::Address, list) == 0) {
    for (const std::string& host : listParts(list)) {
      ULONG address = 0;
      if (hostAddress(host, address)) entries += addressToString(address) + ":255.255.255.255;";
      else if (dov3LogEnabled(8)) dov3Log(8, "Dov3Discoverer::askedNetworks() no address for " + host);
    }
  }
  return entries;
}

void Dov3Discoverer::startDiscovery(const std::string& thisRun) {
  const std::string search = searchText();
  {
    std::lock_guard<std::mutex> hold(mapsLock);
    // Each run starts from empty maps, so results of an earlier run that ended in an exception are
    // not reported with this one.
    configured.clear();
    unconfigured.clear();
  }
  // Each listed network is asked as the network twice its size.
  std::string remote, rewritten;
  if (getStringProperty(search, PropertyKey::RemoteSubnets, remote) != 0) remote.clear();
  forEachEntry(remote, [&](const std::string& addressText, const std::string& maskText) {
    rewritten += addressText + ":" + addressToString(stringToAddress(maskText) << 1) + ";";
  });
  if (dov3LogEnabled(8))
    dov3Log(8, "Dov3Discoverer::startDiscovery() parameters=" + rewritten +
                   (thisRun.empty() ? std::string() : " asked=" + thisRun));
  HcpDiscoveryClient* client = HcpDiscoveryClient::getInstance();
  // thisRun goes in apart from the search networks, because the client keeps those for later runs
  // and these must not outlive the call.
  client->discover(rewritten, hcpPort, thisRun);
  for (const HcpDeviceRecord& result : client->getRecords()) {
    for (const std::string& text : deviceTexts(result)) {
      const std::string key = resultKey(text);
      if (key.empty()) continue;
      // A device that answers on several networks is configured when it
      // is on one of them, and reported once.
      const bool isConfigured = Dov3Configurer::isConfigured(text);
      std::lock_guard<std::mutex> hold(mapsLock);
      if (isConfigured) {
        unconfigured.erase(key);
        configured[key] = text;
      } else if (!configured.count(key)) {
        unconfigured[key] = text;
      }
    }
  }
}

void Dov3Discoverer::accept(const std::string& deviceText) {
  unsigned char mac[6] = {};
  DWORD length = 0;
  LONG port = 0, portId = 0, channel = 0;
  // A text lacking one of these, or with an array of other than six bytes, is dropped without an
  // error.
  if (getByteArrayProperty(deviceText, PropertyKey::MacAddress, mac, sizeof mac, length) != 0 || length != 6 ||
      getLongProperty(deviceText, PropertyKey::IpPort, port) != 0 ||
      getLongProperty(deviceText, PropertyKey::PortId, portId) != 0 ||
      getLongProperty(deviceText, PropertyKey::ChannelId, channel) != 0)
    return;
  char digits[13];
  // Each step writes two digits and a terminator that the next one overwrites; the last terminator
  // takes the 13th place. MAC 00 00 AA 11 BB 22 gives "0000aa11bb22".
  for (int i = 0; i < 6; ++i) std::snprintf(digits + 2 * i, 3, "%02x", mac[i]);
  const std::string key =
      std::string(digits, 12) + "_" + numberText(port) + "_" + numberText(portId) + "_" + numberText(channel);
  // This can throw for a text without its address, subnet or mask; nothing is filed then, and the
  // lock is not yet held.
  const bool isConfigured = Dov3Configurer::isConfigured(deviceText);
  std::lock_guard<std::mutex> hold(mapsLock);
  if (isConfigured) {
    // Keeps the key out of the other map. In the opposite direction an unconfigured text does not
    // displace a configured one: it is dropped and the earlier text stays.
    unconfigured.erase(key);
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3Discoverer::accept() configured device=" + deviceText);
    configured[key] = deviceText;
  } else if (!configured.count(key)) {
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3Discoverer::accept() unconfigured device=" + deviceText);
    unconfigured[key] = deviceText;
  }
}

void Dov3Discoverer::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3Discoverer(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}

// Compares the property as exact text, so letter case counts, and entries without the property are
// dropped as well.
void Dov3Discoverer::filterDiscoveryResults(const std::string& descriptor, const std::string& value) {
  std::lock_guard<std::mutex> hold(mapsLock);
  for (auto* map : {&configured, &unconfigured}) {
    for (auto entry = map->begin(); entry != map->end();) {
      std::string found;
      if (getStringProperty(entry->second, descriptor, found) == 0 && found == value) {
        if (dov3LogEnabled(8)) dov3Log(8, "Dov3Discoverer::filterDiscoveryResults() found value=" + value);
        ++entry;
      } else {
        entry = map->erase(entry);
      }
    }
  }
}

void Dov3Discoverer::setPortName(std::string& deviceText) {
  std::string address;
  LONG usbPort = 0, vid = 0, pid = 0;
  // Without one of these the text is left untouched; with them Portname is written, empty when the
  // model is not known.
  if (getStringProperty(deviceText, PropertyKey::Address, address) != 0 ||
      getLongProperty(deviceText, PropertyKey::UsbPort, usbPort) != 0 ||
      getLongProperty(deviceText, PropertyKey::Vid, vid) != 0 ||
      getLongProperty(deviceText, PropertyKey::Pid, pid) != 0)
    return;
  std::string model, name;
  if (ModelSettings().getString(ModelSettings::modelId(static_cast<DWORD>(vid), static_cast<DWORD>(pid)), model) &&
      address.size() >= 12) {
    for (char& c : model)
      if (c == ' ') c = '_';
    // "Model X" with 0000AA12AB34 on USB port 1 gives "Model_X_12AB34_P1"; the length check above
    // keeps substr within the MAC text.
    name = model + "_" + address.substr(6, 6) + "_P" + numberText(usbPort);
  }
  setStringProperty(deviceText, PropertyKey::Portname, name);
}

// Takes the contents out under the lock and tells the observers without it, so accept can go on
// filing, into maps that are empty again. Configured devices are told first.
void Dov3Discoverer::notifyResults() {
  std::map<std::string, std::string> found, waiting;
  {
    std::lock_guard<std::mutex> hold(mapsLock);
    found.swap(configured);
    waiting.swap(unconfigured);
  }
  for (auto& [key, text] : found) {
    setPortName(text);
    notify(text);
  }
  for (auto& [key, text] : waiting) {
    setStringProperty(text, PropertyKey::Portname, "");
    notify(text);
  }
}

DWORD Dov3Discoverer::doDiscover(const std::string& parameters) {
  auto trace = dov3Trace(2, [] { return "Dov3Discoverer::doDiscover()"; });
  // Held until the results are told, since a second run would clear or mix the maps between filing
  // and reporting.
  std::lock_guard<std::mutex> run(runLock);
  DWORD result = 0;
  try {
    startDiscovery(askedNetworks(parameters));
    notifyResults();
  } catch (const Exception& e) {
    result = e.getCode();
  }
  trace.setResult(result);
  return result;
}

DWORD Dov3Discoverer::doDiscoverSpecific(const std::string& transportString) {
  auto trace = dov3Trace(2, [] { return "Dov3Discoverer::doDiscoverSpecific()"; });
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3Discoverer::doDiscoverSpecific() transportString=" + transportString);
  std::string address;
  if (getStringProperty(transportString, PropertyKey::Address, address) != 0) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  std::lock_guard<std::mutex> run(runLock);
  try {
    getDiscoveryParameters();
    startDiscovery();
    // The whole search still runs; the wanted device is picked from its results afterwards.
    filterDiscoveryResults(PropertyKey::Address, address);
    notifyResults();
    trace.setResult(0);
  } catch (const Win32Exception& e) {
    trace.setResult(e.getCode());
  }
  return 0;
}

DWORD Dov3Discoverer::doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) {
  std::string search;
  if (!hcp::readSetting("Search", search)) {
    search = kDefaultSearch;
    // The default is stored on the first question, even when the buffer then turns out too small.
    hcp::writeSetting("Search", search);
  }
  // The length counts the terminator: the default's 59 characters need 60. It is handed out before
  // the size check, so a call with a null buffer can ask for it.
  const DWORD length = static_cast<DWORD>(search.size() + 1);
  if (needed) *needed = length;
  if (!buffer || size < length) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, search.c_str(), length);
  return 0;
}

DWORD Dov3Discoverer::doSetDiscoveryDefaults(const std::string& defaults) {
  LONG local = 0;
  // RemoteSubnets is not checked here; a text refused for its LocalSubnet leaves the stored
  // setting as it was.
  if (getLongProperty(defaults, PropertyKey::LocalSubnet, local) != 0) return ERROR_INVALID_PARAMETER;
  return hcp::writeSetting("Search", defaults) ? ERROR_SUCCESS : ERROR_INTERNAL_ERROR;
}

std::map<ULONG, std::string> Dov3Discoverer::getNetworks() {
  std::lock_guard<std::mutex> hold(mapsLock);
  return networks;
}
