#include "transports/daz1/discovery/Daz1DeviceText.h"

#include "service/model/PropertyKeys.h"
#include "service/model/PropertyText.h"
#include "transports/daz1/core/Daz1Frames.h"
#include "transports/daz1/core/Daz1Settings.h"
#include "transports/iplib/ModelSettings.h"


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

std::string defaultModelName(LONG vid, LONG pid) {
  std::string name;
  ModelSettings().getString(ModelSettings::modelId(static_cast<DWORD>(vid), static_cast<DWORD>(pid)), name);
  return name;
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
