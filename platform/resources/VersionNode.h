// The node reader of version records, shared by the resource loader and the
// version API: bounds-checked, so that a damaged record reads as absent.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace platform::resources::detail {

inline WORD versionWordAt(const BYTE* p) {
  WORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// One node of a version record: WORD length, WORD value length, WORD type,
// the key (UTF-16, NUL), padding to 4, the value, padding, the children.
struct VersionNode {
  std::u16string key;
  const BYTE* value = nullptr;
  std::size_t valueBytes = 0;
  const BYTE* children = nullptr;
  std::size_t childBytes = 0;
  std::size_t length = 0;
};

inline bool readVersionNode(const BYTE* p, std::size_t size, VersionNode& node) {
  if (size < 6) return false;
  node.length = versionWordAt(p);
  const WORD valueLength = versionWordAt(p + 2);
  const WORD type = versionWordAt(p + 4);
  if (node.length < 6 || node.length > size) return false;
  std::size_t at = 6;
  node.key.clear();
  for (;;) {
    if (at + 2 > node.length) return false;
    const char16_t c = versionWordAt(p + at);
    at += 2;
    if (!c) break;
    node.key.push_back(c);
  }
  at = (at + 3) & ~std::size_t{3};
  // Text values count characters, binary ones bytes.
  node.valueBytes = type == 1 ? valueLength * std::size_t{2} : valueLength;
  if (at > node.length || node.valueBytes > node.length - at) return false;
  node.value = p + at;
  at = (at + node.valueBytes + 3) & ~std::size_t{3};
  if (at > node.length) at = node.length;
  node.children = p + at;
  node.childBytes = node.length - at;
  return true;
}

}  // namespace platform::resources::detail
