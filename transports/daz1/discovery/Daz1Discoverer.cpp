#include "transports/daz1/discovery/Daz1Discoverer.h"

#include "export/Common/Exception.h"
#include "export/Common/LazySingleton.h"
#include "protocols/CpdPrinterCache.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Settings.h"
#include "transports/daz1/discovery/Daz1Configurer.h"
#include "transports/daz1/discovery/Daz1DeviceText.h"
#include "transports/iplib/HostEntry.h"
#include "transports/iplib/SocketAddress.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

LazySingleton<Daz1Discoverer> instance;

std::string targetText(ULONG broadcast, ULONG mask, USHORT port) {
  std::string text;
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(broadcast));
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(mask));
  setLongProperty(text, PropertyKey::IpPort, port);
  return text;
}

}  // namespace

Daz1Discoverer* Daz1Discoverer::getInstance() { return instance.get(); }

// Ended after the holder's lock is let go: a get() meanwhile makes a new one
// instead of waiting for the end.
void Daz1Discoverer::destroyInstance() { std::unique_ptr<Daz1Discoverer> ending = instance.take(); }

Daz1Discoverer::Daz1Discoverer()
    : handles(daz1::kFirstHandle, daz1::kHandleKey, daz1::kHandleMutex) {
  Discoverer::setName("DAZ1");
}

Daz1Discoverer::~Daz1Discoverer() = default;

bool Daz1Discoverer::acceptsDeviceKind(const std::string& kind) { return kind == "CpdPrinter"; }

void Daz1Discoverer::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1Discoverer(*this, getPeer(0));
}

void Daz1Discoverer::getDiscoveryParameters() {
  std::string search;
  if (!daz1::readSetting("Search", search)) search = kDefaultSearch;
  if (daz1LogEnabled(8)) daz1Log(8, "discoveryParameters=\"" + search + "\"");
  const USHORT port = daz1::devicePort();
  try {
    LONG local = 0;
    if (getLongProperty(search, PropertyKey::LocalSubnet, local) == 0 && local == 1) {
      HostEntry host;
      const int count = host.getAddressCount();
      for (int i = 0; i < count; ++i) {
        ULONG mask = 0, broadcast = 0;
        if (!host.getNetMask(i, mask) || !host.getBroadcastAddress(i, broadcast)) continue;
        std::lock_guard<std::mutex> hold(targetsLock);
        targets[broadcast] = targetText(broadcast, mask, port);
      }
    }
    std::string remote;
    if (getStringProperty(search, PropertyKey::RemoteSubnets, remote) == 0) {
      // "address:mask;" entries; parsing ends at an entry without its ';'.
      std::size_t at = 0;
      for (;;) {
        const std::size_t end = remote.find(';', at);
        if (end == std::string::npos) break;
        const std::string entry = remote.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;  // no mask: not a subnet
        const ULONG address = stringToAddress(entry.substr(0, colon));
        const ULONG mask = stringToAddress(entry.substr(colon + 1));
        if (address == 0xFFFFFFFF || entry.substr(colon + 1).empty()) continue;
        const ULONG broadcast = address | ~mask;
        std::lock_guard<std::mutex> hold(targetsLock);
        targets[broadcast] = targetText(broadcast, mask, port);
      }
    }
  } catch (const Exception&) {
    if (daz1LogEnabled(8)) daz1Log(8, "exception in getDiscoveryParameters");
  }
}

void Daz1Discoverer::probe() {
  {
    std::lock_guard<std::mutex> hold(mapsLock);
    configured.clear();
    unconfigured.clear();
  }
  std::map<ULONG, std::string> current;
  {
    std::lock_guard<std::mutex> hold(targetsLock);
    current = targets;
  }
  Daz1ConnectionFactoryManager* factories = Daz1ConnectionFactoryManager::getInstance();
  std::vector<LinkedComponent*> probes;
  for (const auto& [broadcast, text] : current) {
    if (LinkedComponent* connection = factories->make(this, "discovery", text)) {
      probes.push_back(connection);
      Daz1DiscoveryVisitor visitor;
      visitor.setTarget(this);
      connection->doAccept(visitor);
    }
    pause.wait(targetPause);
  }
  pause.wait(answerWait);
  for (LinkedComponent* connection : probes) factories->unmake(connection);
}

void Daz1Discoverer::addDiscoveredDevice(const Daz1DiscoveredDevice& device) {
  try {
    const std::string key = daz1::deviceKey(device.reply.mac, device.port);
    DWORD handle = 0;
    if (const DWORD result = handles.get(key, handle); result != ERROR_SUCCESS) {
      daz1Log(1, "Exception in Daz1DeviceHandles::get() context=no handle for " + key + " error=" +
                     std::to_string(result));
      return;
    }
    std::string text;
    setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(handle));
    setStringProperty(text, PropertyKey::Transport, "DAZ1");
    setStringProperty(text, PropertyKey::Device, "CpdPrinter");
    setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(device.reply.address));
    setLongProperty(text, PropertyKey::IpPort, device.port);
    setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(device.mask));
    setLongProperty(text, PropertyKey::Broadcast, static_cast<LONG>(device.broadcast));
    setLongProperty(text, PropertyKey::Subnet, static_cast<LONG>(device.broadcast & device.mask));
    setStringProperty(text, PropertyKey::Nickname, device.reply.nickname);
    // The printer cache the transports share; a packet without the cache's
    // signature throws (87) and names no device.
    const CpdPrinterCache cache(device.cache);
    WORD vid = 0, pid = 0;
    if (cache.getVid(vid) == ERROR_SUCCESS && cache.getPid(pid) == ERROR_SUCCESS) {
      setLongProperty(text, PropertyKey::Pid, pid);
      setLongProperty(text, PropertyKey::Vid, vid);
    }
    setByteArrayProperty(text, PropertyKey::MacAddress, device.reply.mac, 6);
    addDevice(text);
  } catch (const Exception& e) {
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1DiscoveryInfoVisitor::doAtDaz1Discoverer() exception=" + std::to_string(e.getCode()));
  }
}

void Daz1Discoverer::addDevice(const std::string& deviceText) {
  const std::string key = daz1::deviceKey(deviceText);
  if (key.empty()) return;
  const bool isConfigured = Daz1Configurer::isConfigured(deviceText);
  std::lock_guard<std::mutex> hold(mapsLock);
  if (isConfigured) {
    unconfigured.erase(key);
    configured[key] = deviceText;
  } else if (!configured.count(key)) {
    unconfigured[key] = deviceText;
  }
}

void Daz1Discoverer::filter(const std::string& transportString) {
  std::lock_guard<std::mutex> hold(mapsLock);
  for (auto* map : {&configured, &unconfigured})
    for (auto entry = map->begin(); entry != map->end();)
      entry = entry->second.find(transportString) == std::string::npos ? map->erase(entry) : std::next(entry);
}

void Daz1Discoverer::notifyObservers() {
  std::map<std::string, std::string> found, waiting;
  {
    std::lock_guard<std::mutex> hold(mapsLock);
    found.swap(configured);
    waiting.swap(unconfigured);
  }
  for (auto& [key, text] : found) {
    setStringProperty(text, PropertyKey::Portname, daz1::portName(text));
    notify(text);
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Discoverer::notifyObservers() configured device=" + text);
  }
  for (auto& [key, text] : waiting) {
    setStringProperty(text, PropertyKey::Portname, "");
    notify(text);
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Discoverer::notifyObservers() unconfigured device=" + text);
  }
}

DWORD Daz1Discoverer::doDiscover(const std::string&) {
  std::lock_guard<std::mutex> run(runLock);
  getDiscoveryParameters();
  probe();
  std::map<std::string, std::string> found, waiting;
  {
    std::lock_guard<std::mutex> hold(mapsLock);
    found = configured;
    waiting = unconfigured;
  }
  // A configuration runs a discovery of its own on this discoverer, which
  // empties the maps; what this run found is put back afterwards.
  for (auto entry = waiting.begin(); entry != waiting.end();) {
    std::string text = entry->second;
    Daz1Configurer configurer(this);
    configurer.withinRun = true;
    if (configurer.autoConfigure(text) == 0) {
      found[entry->first] = text;
      entry = waiting.erase(entry);
    } else {
      ++entry;
    }
  }
  {
    std::lock_guard<std::mutex> hold(mapsLock);
    configured = found;
    unconfigured = waiting;
  }
  notifyObservers();
  return 0;
}

DWORD Daz1Discoverer::doDiscoverSpecific(const std::string& transportString) {
  std::lock_guard<std::mutex> run(runLock);
  discoverSpecificWithinRun(transportString);
  return 0;
}

void Daz1Discoverer::discoverSpecificWithinRun(const std::string& transportString) {
  getDiscoveryParameters();
  probe();
  filter(transportString);
  notifyObservers();
}

DWORD Daz1Discoverer::doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) {
  std::string search;
  if (!daz1::readSetting("Search", search)) {
    search = kDefaultSearch;
    daz1::writeSetting("Search", search);
  }
  const DWORD length = static_cast<DWORD>(search.size() + 1);
  if (needed) *needed = length;
  if (!buffer || size < length) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, search.c_str(), length);
  return 0;
}

DWORD Daz1Discoverer::doSetDiscoveryDefaults(const std::string& defaults) {
  LONG local = 0;
  if (getLongProperty(defaults, PropertyKey::LocalSubnet, local) != 0) return ERROR_INVALID_PARAMETER;
  return daz1::writeSetting("Search", defaults) ? ERROR_SUCCESS : ERROR_INTERNAL_ERROR;
}
