// Test helper: a one-line rendering of an element tree (kinds, names and
// values), so that trees compare as texts with readable failures.
#pragma once

#include "objectstore/Elements.h"

#include <string>

namespace objectstore_testing {

// Renders the tree by calling itself for the children of maps and lists. A map with a = 1 and b =
// a list of null and the byte 0F gives {a:I1,b:[N,X0f]}. Unlike the XML writer it also shows names
// that begin with "_".
inline std::string treeText(Element* e) {
  if (e == nullptr) return "null";
  if (auto* map = dynamic_cast<MapElem*>(e)) {
    std::string text = "{";
    auto it = map->iterator();
    bool first = true;
    while (it->hasNext()) {
      if (!first) text += ",";
      first = false;
      // The name must be read before next() moves on to the following member.
      text += it->nextName() + ":";
      text += treeText(it->next());
    }
    return text + "}";
  }
  if (auto* list = dynamic_cast<ListElem*>(e)) {
    std::string text = "[";
    for (int i = 0; i < list->getNumChildren(); ++i) {
      if (i > 0) text += ",";
      text += treeText(list->getChildRaw(i));
    }
    return text + "]";
  }
  if (dynamic_cast<IntegerElem*>(e)) return "I" + e->stringValue();
  // std::to_string keeps six decimals, so doubles that differ only beyond them render alike.
  if (auto* d = dynamic_cast<DoubleElem*>(e)) return "D" + std::to_string(d->doubleValue());
  if (dynamic_cast<StringElem*>(e)) return "S'" + e->stringValue() + "'";
  if (dynamic_cast<BooleanElem*>(e)) return "B" + e->stringValue();
  if (dynamic_cast<NullElem*>(e)) return "N";
  if (dynamic_cast<BinaryElem*>(e)) {
    std::string text = "X";
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < e->binaryLength(); ++i) {
      // High half first, so the byte 0x0F gives "0f".
      text += digits[e->binaryValue()[i] >> 4];
      text += digits[e->binaryValue()[i] & 15];
    }
    return text;
  }
  return "?";
}

}  // namespace objectstore_testing
