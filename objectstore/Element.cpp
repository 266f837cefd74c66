/*
 * Supplies what all tree elements share: the name and parent link, path building, default refusals
 * and the number-text helpers. A container links a child through added, which refuses a second
 * parent, and unlinks it through removed. The defaults for object and binary values throw, so a
 * kind that offers them has to override them.
 */
#include "objectstore/Element.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/Refusal.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

void refuseElement(const std::string& message, DWORD code) { throw Win32Exception(message, code); }

Element::~Element() = default;
ElementIterator::~ElementIterator() = default;
ElementVisitor::~ElementVisitor() = default;

Element* Element::resolve(Element*, int) { return this; }

Element* Element::objectValue() { refuseElement("Element::objectValue: not supported"); }

const unsigned char* Element::binaryValue() { refuseElement("Element::binaryValue: not supported"); }

int Element::binaryLength() { refuseElement("Element::binaryLength: not supported"); }

void Element::added(const std::string& newName, Element* newParent) {
  // Checked before either field is written, so a refused element keeps its old name and parent.
  if (parent != nullptr) refuseElement("Element::added: Element already added: " + newName);
  name = newName;
  parent = newParent;
}

void Element::removed(Element* oldParent) {
  // A container that is not the parent cannot unlink the element.
  if (oldParent != parent) return;
  name.clear();
  parent = nullptr;
}

std::string Element::getName() const { return name; }

Element* Element::getParent() const { return parent; }

Element* Element::copyTo(Element* target) {
  clearLinkOf(*target);
  return target;
}

void Element::accept(ElementVisitor&) {}

bool Element::isA(const std::string& className) const { return className == "Element"; }

Element* Element::getChild(const std::string& childName, int flag) {
  return getChildRaw(childName)->resolve(this, flag);
}

std::string Element::getPath() const {
  std::string path = name;
  // An unnamed root adds an empty name, so a child "n" of it has the path ".n".
  for (const Element* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
    path = ancestor->name + "." + path;
  }
  return path;
}

namespace {

// strtol on a 32-bit long: the value clamped to the 32-bit limits.
int clampToInt(long value) {
  // These tests matter where long has 64 bits; with 32 bits strtol has clamped already.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

int StringToi(const std::string& text) {
  const char* begin = text.c_str();
  const char* const end = begin + text.size();
  int base = 0;
  if (!text.empty() && (text[0] == '#' || text[0] == '0')) {
    // "#" introduces hexadecimal; a first "0" is dropped, so that 010 reads
    // as decimal 10 while 0x.. is refused.
    base = text[0] == '#' ? 16 : 0;
    ++begin;
  }
  char* stop = nullptr;
  // With nothing to read, as in "" or "#", stop equals begin and end, so the result is 0 and not a
  // refusal. "0x10" has become "x10", where strtol stops at once.
  const long value = std::strtol(begin, &stop, base);
  // An embedded zero byte also stops the reading early and is refused.
  if (stop != end) refuseElement("StringToi: illegal format: " + text);
  return clampToInt(value);
}

std::string decimalText(int value) {
  // The longest text, "-2147483648", takes 11 characters and the closing zero.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  return buffer;
}

std::string unsignedDecimalText(unsigned long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lu", value);
  return buffer;
}
