#include "transports/daz1/discovery/Daz1DeviceText.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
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
