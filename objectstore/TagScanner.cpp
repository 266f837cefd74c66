#include "objectstore/TagScanner.h"

#include <cstring>

namespace {

std::string piece(std::string_view text, long first, long last) {
  if (first < 0 || last < first) return {};
  return std::string(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1)));
}

}  // namespace

bool TagScanner::scan(const char* text, int length) {
  if (text == nullptr || length < 1) return false;
  // The scanner reads C texts: a zero byte ends the text.
  const auto* zero = static_cast<const char*>(std::memchr(text, '\0', static_cast<std::size_t>(length)));
  const std::size_t size = zero ? static_cast<std::size_t>(zero - text) : static_cast<std::size_t>(length);
  tooDeep = false;
  scanLevel(std::string_view(text, size), 0);
  return !tooDeep;
}

void TagScanner::scanLevel(std::string_view text, int depth) {
  if (depth >= kMaxDepth) {
    tooDeep = true;
    return;
  }
  TagScanState state;
  state.text = text;
  while (static_cast<std::size_t>(state.position) < text.size()) {
    if (!findElement(state)) return;
    const std::string name = piece(text, state.nameFirst, state.nameLast);
    const std::string attributes = piece(text, state.attributesFirst, state.attributesLast);
    const std::string_view content =
        state.contentFirst < 0 || state.contentLast < state.contentFirst
            ? std::string_view()
            : text.substr(static_cast<std::size_t>(state.contentFirst),
                          static_cast<std::size_t>(state.contentLast - state.contentFirst + 1));
    if (content.find('<') == std::string_view::npos) {
      if (!name.empty() && listener != nullptr) listener->leaf(name, std::string(content), attributes);
    } else {
      if (!name.empty() && listener != nullptr) listener->element(name, attributes);
      scanLevel(content, depth + 1);
    }
  }
}

// Finds the next element from the state's position; false when there is
// none (no complete start tag, or no closing tag for it).
bool TagScanner::findElement(TagScanState& state) {
  const std::string_view text = state.text;
  const std::size_t open = text.find('<', static_cast<std::size_t>(state.position));
  if (open == std::string_view::npos) return false;
  const std::size_t close = text.find('>', open + 1);
  if (close == std::string_view::npos) return false;
  state.tagStart = static_cast<long>(open);
  state.tagEnd = static_cast<long>(close);
  state.contentFirst = state.contentLast = state.closingFirst = state.closingLast = -1;
  state.attributesFirst = state.attributesLast = -1;

  const bool selfClosing = close > open + 1 && text[close - 1] == '/';
  // One past the name and attributes: the ">" or the "/" of "/>".
  const std::size_t tagInsideEnd = selfClosing ? close - 1 : close;
  std::size_t nameEnd = tagInsideEnd;
  if (const std::size_t blank = text.find(' ', open + 1); blank != std::string_view::npos && blank < nameEnd) {
    nameEnd = blank;
  }
  const std::size_t nameLength = nameEnd - (open + 1);
  state.nameFirst = static_cast<long>(open + 1);
  state.nameLast = static_cast<long>(nameEnd) - 1;

  // Attribute text only when the tag is more than three characters longer
  // than the name: from the second character after the name.
  const std::size_t tagLength = close - open + 1;
  if (tagLength > nameLength + 3) {
    state.attributesFirst = static_cast<long>(nameEnd + 1);
    state.attributesLast = static_cast<long>(tagInsideEnd) - 1;
  }

  if (selfClosing) {
    state.position = static_cast<long>(close + 1);
    return true;
  }

  std::string closingTag = "</";
  closingTag.append(text.substr(open + 1, nameLength));
  closingTag += '>';
  // The first closing tag counts, so nested elements of the same name end at
  // the inner one.
  const std::size_t closing = text.find(closingTag, close);
  if (closing == std::string_view::npos) return false;
  state.contentFirst = static_cast<long>(close + 1);
  state.contentLast = static_cast<long>(closing) - 1;
  state.closingFirst = static_cast<long>(closing);
  state.closingLast = static_cast<long>(closing + closingTag.size() - 1);
  const std::size_t next = text.find('<', closing + closingTag.size());
  state.position = next == std::string_view::npos ? state.closingLast : static_cast<long>(next);
  return true;
}
