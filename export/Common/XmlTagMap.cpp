#include "export/Common/XmlTagMap.h"

#include <string_view>

namespace {

// Texts nest no deeper than this; deeper elements are not read, so that a
// hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Tag characters inside a value travel as entities, so that a value can never
// forge an element of the text that holds it.
std::string escapeValue(const std::string& value) {
  if (value.find_first_of("<>&") == std::string::npos) return value;
  std::string escaped;
  escaped.reserve(value.size() + 16);
  for (char c : value) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string unescapeValue(std::string_view value) {
  if (value.find('&') == std::string_view::npos) return std::string(value);
  static constexpr struct {
    std::string_view entity;
    char character;
  } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string plain;
  plain.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    bool replaced = false;
    if (value[i] == '&') {
      for (const auto& e : kEntities) {
        if (value.substr(i, e.entity.size()) == e.entity) {
          plain += e.character;
          i += e.entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) plain += value[i++];
  }
  return plain;
}

// Walks a tagged text the way the system's tag scanner does and records every
// leaf element (one that holds no "<") in the map; elements that hold others
// are walked into. Nothing is refused: the scan of a level ends at the first
// start tag without its closing tag.
class LeafScanner {
 public:
  explicit LeafScanner(XmlTagMap& map) : map_(map) {}

  void scanLevel(std::string_view text, int depth) {
    if (depth > kMaxDepth) return;
    std::size_t position = 0;
    while (position < text.size()) {
      const std::size_t open = text.find('<', position);
      if (open == std::string_view::npos) return;
      const std::size_t close = text.find('>', open + 1);
      if (close == std::string_view::npos) return;
      const bool selfClosing = close > open + 1 && text[close - 1] == '/';
      const std::size_t tagEnd = selfClosing ? close - 1 : close;  // one past the name and attributes
      std::string_view name = text.substr(open + 1, tagEnd - (open + 1));
      if (const std::size_t blank = name.find(' '); blank != std::string_view::npos) name = name.substr(0, blank);
      if (selfClosing) {
        if (!name.empty()) map_.insert(std::string(name), std::string());
        position = close + 1;
        continue;
      }
      const std::string closingTag = "</" + std::string(name) + ">";
      const std::size_t closing = text.find(closingTag, close);
      if (closing == std::string_view::npos) return;
      const std::string_view content = text.substr(close + 1, closing - (close + 1));
      if (content.find('<') == std::string_view::npos) {
        if (!name.empty()) map_.insert(std::string(name), unescapeValue(content));
      } else {
        scanLevel(content, depth + 1);
      }
      const std::size_t closingEnd = closing + closingTag.size();
      const std::size_t next = text.find('<', closingEnd);
      if (next == std::string_view::npos) return;
      position = next;
    }
  }

 private:
  XmlTagMap& map_;
};

}  // namespace

XmlTagMap::XmlTagMap(const std::string& text) : text(text) {
  // The scanner reads up to the first zero byte, as it reads C texts.
  const std::string_view view(text.c_str());
  LeafScanner(*this).scanLevel(view, 0);
}

XmlTagMap::~XmlTagMap() = default;

void XmlTagMap::insert(const std::string& name, const std::string& value) { entries.emplace(name, value); }

bool XmlTagMap::get(const std::string& name, std::string& value) const {
  const auto found = entries.find(name);
  if (found == entries.end()) return false;
  value = found->second;
  return true;
}

bool XmlTagMap::set(const std::string& name, const std::string& value) {
  const auto found = entries.find(name);
  if (found == entries.end()) return false;
  found->second = value;
  return true;
}

bool XmlTagMap::put(const std::string& name, const std::string& value) {
  if (!set(name, value)) insert(name, value);
  return true;
}

std::string XmlTagMap::toXml() {
  if (!textBuilt) {
    std::string built;
    for (const auto& [name, value] : entries) built += "<" + name + ">" + escapeValue(value) + "</" + name + ">";
    text = std::move(built);
    textBuilt = true;
  }
  return text;
}

bool XmlTagMap::lookup(const std::string& text, const std::string& name, std::string& value) {
  return XmlTagMap(text).get(name, value);
}
