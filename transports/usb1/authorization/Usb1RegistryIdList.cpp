#include "transports/usb1/authorization/Usb1RegistryIdList.h"

#include "export/Common/QmxSettings.h"
#include "export/Common/XmlTagMap.h"

#include <algorithm>
#include <cstdlib>
#include <list>

Usb1RegistryIdList::Usb1RegistryIdList(std::string subKey, std::string valueName, std::string tag, unsigned char mode)
    : subKey(std::move(subKey)), valueName(std::move(valueName)), tag(std::move(tag)), mode(mode) {}

Usb1RegistryIdList::~Usb1RegistryIdList() = default;

bool Usb1RegistryIdList::isAllowed(int id) {
  if (ids.empty()) return true;
  const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
  return listed ? mode == 1 : mode != 1;
}

void Usb1RegistryIdList::addId(int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void Usb1RegistryIdList::addIdsFromText(const std::string& text) {
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  std::size_t from = 0;
  for (;;) {
    const std::size_t start = text.find(open, from);
    if (start == std::string::npos) return;
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string::npos) return;
    std::string number;
    if (XmlTagMap(text.substr(start, end + close.size() - start)).get(tag, number))
      addId(static_cast<int>(std::strtol(number.c_str(), nullptr, 10)));
    from = end + close.size();
  }
}

void Usb1RegistryIdList::update() {
  if (tag.empty() || subKey.empty()) return;
  std::list<std::string> texts;
  try {
    QmxSettings settings;
    if (!valueName.empty()) {
      std::string text;
      if (settings.getString("Usb1\\Settings\\", valueName, text, 0)) texts.push_back(text);
    } else {
      settings.getValueNames(subKey, texts, 0);
    }
  } catch (...) {
    return;
  }
  for (const std::string& text : texts) addIdsFromText(text);
}
