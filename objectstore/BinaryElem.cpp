/*
 * Holds a byte block as a leaf value, either copied from the caller's bytes or taken over from a
 * unique_ptr, and lends it out by pointer and length. Readings as text, number or truth value
 * throw through refuseElement. Cloning goes through the copying constructor, so the clone has a
 * block of its own.
 */
#include "objectstore/BinaryElem.h"

#include "objectstore/Refusal.h"

#include <cstring>
#include <utility>

BinaryElem::BinaryElem(const unsigned char* source, int length) {
  if (source == nullptr || length <= 0) return;
  bytes.reset(new unsigned char[static_cast<std::size_t>(length)]);
  std::memcpy(bytes.get(), source, static_cast<std::size_t>(length));
  count = length;
}

BinaryElem::BinaryElem(std::unique_ptr<unsigned char[]> block, int length) {
  // A block with a length below 1 is freed with the parameter, and the element stays empty.
  if (block == nullptr || length <= 0) return;
  bytes = std::move(block);
  count = length;
}

std::string BinaryElem::stringValue() { refuseElement("BinaryElem::stringValue: not supported"); }

int BinaryElem::intValue() { refuseElement("BinaryElem::intValue: not supported"); }

bool BinaryElem::booleanValue() { refuseElement("BinaryElem::booleanValue: not supported"); }

const unsigned char* BinaryElem::binaryValue() { return bytes.get(); }

int BinaryElem::binaryLength() { return count; }

std::string BinaryElem::toString() { return "BinaryElem"; }

ElementHolder BinaryElem::clone() { return std::make_unique<BinaryElem>(binaryValue(), binaryLength()); }

void BinaryElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool BinaryElem::isA(const std::string& className) const {
  return className == "BinaryElem" || DataElem::isA(className);
}
