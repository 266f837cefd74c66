#include "transports/usb1/authorization/Usb1VidPidAuthorization.h"

#include "export/Common/QmxSettings.h"
#include "export/Common/XmlTagMap.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <list>

namespace {

constexpr const char* kLogPrefix = "Usb1VidPidAuthorization::update: ";

void logLine(const std::string& text) {
  if (serviceLogEnabled(logChannelUsb1TransportDiscovery, 8))
    serviceLog(logChannelUsb1TransportDiscovery, 8, kLogPrefix + text);
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

Usb1VidPidAuthorization::Usb1VidPidAuthorization(const std::string& vidsName, const std::string& pairsName)
    : vidsKey("USB1\\" + vidsName), pairsKey("USB1\\" + pairsName) {}

Usb1VidPidAuthorization::~Usb1VidPidAuthorization() = default;

void Usb1VidPidAuthorization::doUpdate() { update(); }

int Usb1VidPidAuthorization::hexToInt(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = x + 1; i < text.size(); ++i) value = value * 16 + static_cast<std::uint32_t>(digitValue(text[i]));
  return static_cast<int>(value);
}

void Usb1VidPidAuthorization::update() {
  clearLists();
  try {
    QmxSettings settings;
    std::list<std::string> names;
    settings.getValueNames(vidsKey, names, 0);
    for (const std::string& valueName : names) {
      std::string text;
      if (!settings.getString(vidsKey, valueName, text, 0)) {
        logLine(" Vid - unable to get string value for name=" + valueName + ".");
        continue;
      }
      std::string vid;
      if (!XmlTagMap(text).get("Vid", vid)) {
        logLine(" Unable to parse name=" + valueName + " data=" + text + ".");
        continue;
      }
      vid = "x" + vid;
      logLine(" Adding vid=" + vid + ".");
      addVid(hexToInt(vid));
    }
    names.clear();
    settings.getValueNames(pairsKey, names, 0);
    for (const std::string& valueName : names) {
      std::string text;
      if (!settings.getString(pairsKey, valueName, text, 0)) {
        logLine(" Pairs: unable to get string value for name=" + valueName + ".");
        continue;
      }
      XmlTagMap map(text);
      std::string vid;
      std::string pid;
      if (!map.get("Vid", vid)) {
        logLine(" Unable to parse vid name=" + valueName + " data=" + text + ".");
        continue;
      }
      if (!map.get("Pid", pid)) {
        logLine(" Unable to parse pid name=" + valueName + " data=" + text + ".");
        continue;
      }
      vid = "x" + vid;
      pid = "x" + pid;
      logLine(" Adding pair vid=" + vid + ", pid=" + pid + ".");
      addPair(hexToInt(vid), hexToInt(pid));
    }
  } catch (...) {
    // No settings store (no localisation object): the lists stay as read.
  }
}

void Usb1VidPidAuthorization::clearLists() {
  pairs.clear();
  vids.clear();
}

void Usb1VidPidAuthorization::addVid(int vid) {
  if (!hasVid(vid)) vids.push_back(vid);
}

void Usb1VidPidAuthorization::addPair(int vid, int pid) {
  if (!hasPair(vid, pid)) pairs.emplace_back(vid, pid);
}

bool Usb1VidPidAuthorization::hasVid(int vid) const { return std::find(vids.begin(), vids.end(), vid) != vids.end(); }

bool Usb1VidPidAuthorization::hasPair(int vid, int pid) const {
  return std::find(pairs.begin(), pairs.end(), std::make_pair(vid, pid)) != pairs.end();
}

Usb1VidPidAuthorization::Decision Usb1VidPidAuthorization::decide(int vid, int pid) const {
  if (vids.empty() && pairs.empty()) return Decision::NoLists;
  if (hasVid(vid)) return Decision::VidFound;
  return hasPair(vid, pid) ? Decision::PairFound : Decision::Refused;
}
