#include "transports/daz1/discovery/Daz1DeviceText.h"

#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "service/model/PropertyKeys.h"
#include "service/model/PropertyText.h"
#include "transports/daz1/core/Daz1Frames.h"
#include "transports/daz1/core/Daz1Settings.h"

#include <list>
#include <map>

namespace daz1 {

std::string deviceKey(const unsigned char mac[6], USHORT port) { return macText(mac) + "_" + std::to_string(port); }

std::string deviceKey(const std::string& deviceText) {
  unsigned char mac[6] = {};
  DWORD length = 0;
  LONG port = 0;
  if (getByteArrayProperty(deviceText, PropertyKey::MacAddress, mac, sizeof mac, length) != 0 || length != 6)
    return {};
  if (getLongProperty(deviceText, PropertyKey::IpPort, port) != 0) return {};
  return deviceKey(mac, static_cast<USHORT>(port));
}

bool readUsbIds(const Data& packet, LONG& vid, LONG& pid) {
  // The fields start after the 8-byte head and 7 bytes: 16-bit id, length
  // byte, value; a field that runs past the end ends the walk.
  const unsigned char* bytes = packet.getBuffer();
  const int size = packet.size();
  int at = 15;
  while (at + 3 <= size) {
    const int id = bytes[at] << 8 | bytes[at + 1];
    const int length = bytes[at + 2];
    if (at + 3 + length > size) return false;
    if (id == 19 && length >= 4) {
      vid = bytes[at + 3] << 8 | bytes[at + 4];
      pid = bytes[at + 5] << 8 | bytes[at + 6];
      return true;
    }
    at += 3 + length;
  }
  return false;
}

namespace {

void addModels(const std::string& root, std::map<DWORD, std::string>& models) {
  try {
    RegistryKey key(root, false);
    std::list<std::string> children;
    key.getChildrenNames(children, 100);
    for (const std::string& child : children) {
      try {
        RegistryKey runtime(root + child + "\\Runtime", false);
        DWORD id = 0;
        std::string name;
        runtime.getValue("DefaultModelId", id);
        runtime.getValue("DefaultModelName", name);
        if (id != 0 && !name.empty()) models[id] = name;
      } catch (const Exception&) {
        // A product without Runtime settings names no model.
      }
    }
  } catch (const Exception&) {
  }
}

}  // namespace

std::string defaultModelName(LONG vid, LONG pid) {
  std::map<DWORD, std::string> models;
  addModels("Software\\Corvexa\\Zpt\\Local\\", models);
  try {
    addModels(Localize::getInstance()->getProductKeyPath() + "Local\\", models);
  } catch (...) {
    // No localisation object here: the fixed root only.
  }
  const DWORD id = static_cast<DWORD>(vid) << 16 | (static_cast<DWORD>(pid) & 0xFFFF);
  auto found = models.find(id);
  return found == models.end() ? std::string() : found->second;
}

std::string portName(const std::string& deviceText) {
  LONG vid = 0, pid = 0;
  if (getLongProperty(deviceText, PropertyKey::Vid, vid) != 0 || getLongProperty(deviceText, PropertyKey::Pid, pid) != 0)
    return {};
  std::string model = defaultModelName(vid, pid);
  if (model.empty()) return {};
  for (char& c : model)
    if (c == ' ') c = '_';
  unsigned char mac[6] = {};
  DWORD length = 0;
  if (getByteArrayProperty(deviceText, PropertyKey::MacAddress, mac, sizeof mac, length) != 0 || length != 6) return {};
  return model + "_" + macText(mac).substr(6);
}

USHORT devicePort() { return static_cast<USHORT>(settingOrDefault("Daz1Port", kDefaultPort)); }

}  // namespace daz1
