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

// Walks a tagged text the way the system's tag scanner does and hands every
// leaf element (one that holds no "<") to `take` with its raw content (empty
// for a self-closing tag); elements that hold others are walked into. Nothing
// is refused: the scan of a level ends at the first start tag without its
// closing tag. `take` answers true to end the whole scan.
template <class Take>
class LeafScanner {
 public:
  explicit LeafScanner(Take& take) : take_(take) {}

  // True when `take` ended the scan.
  bool scanLevel(std::string_view text, int depth) {
    if (depth > kMaxDepth) return false;
    std::size_t position = 0;
    while (position < text.size()) {
      const std::size_t open = text.find('<', position);
      if (open == std::string_view::npos) return false;
      const std::size_t close = text.find('>', open + 1);
      if (close == std::string_view::npos) return false;
      const bool selfClosing = close > open + 1 && text[close - 1] == '/';
      const std::size_t tagEnd = selfClosing ? close - 1 : close;  // one past the name and attributes
      std::string_view name = text.substr(open + 1, tagEnd - (open + 1));
      if (const std::size_t blank = name.find(' '); blank != std::string_view::npos) name = name.substr(0, blank);
      if (selfClosing) {
        if (!name.empty() && take_(name, std::string_view())) return true;
        position = close + 1;
        continue;
      }
      const std::size_t closingLength = name.size() + 3;
      const std::size_t closing = findClosingTag(text, name, close);
      if (closing == std::string_view::npos) return false;
      const std::string_view content = text.substr(close + 1, closing - (close + 1));
      if (content.find('<') == std::string_view::npos) {
        if (!name.empty() && take_(name, content)) return true;
      } else if (scanLevel(content, depth + 1)) {
        return true;
      }
      const std::size_t next = text.find('<', closing + closingLength);
      if (next == std::string_view::npos) return false;
      position = next;
    }
    return false;
  }

 private:
  // The first "</name>" at or after `from`.
  static std::size_t findClosingTag(std::string_view text, std::string_view name, std::size_t from) {
    for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 1)) {
      if (text.compare(at + 2, name.size(), name) == 0 && at + 2 + name.size() < text.size() &&
          text[at + 2 + name.size()] == '>')
        return at;
    }
    return std::string_view::npos;
  }

  Take& take_;
};

}  // namespace

XmlTagMap::XmlTagMap(const std::string& text) : text(text) {
  // The scanner reads up to the first zero byte, as it reads C texts.
  const std::string_view view(text.c_str());
  auto take = [this](std::string_view name, std::string_view content) {
    insert(std::string(name), unescapeValue(content));
    return false;
  };
  LeafScanner<decltype(take)>(take).scanLevel(view, 0);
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
  // As XmlTagMap(text).get(name, value), without building the map: the scan
  // ends at the first element of that name, whose text is the one the map
  // would keep.
  bool found = false;
  auto take = [&](std::string_view element, std::string_view content) {
    if (element != name) return false;
    value = unescapeValue(content);
    found = true;
    return true;
  };
  LeafScanner<decltype(take)>(take).scanLevel(std::string_view(text.c_str()), 0);
  return found;
}
