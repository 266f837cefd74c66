#include "objectstore/BinaryElem.h"

#include "objectstore/Refusal.h"

#include <utility>

BinaryElem::BinaryElem(const unsigned char* source, int count) {
  if (source != nullptr && count > 0) bytes.assign(source, source + count);
}

BinaryElem::BinaryElem(std::vector<unsigned char>&& source) : bytes(std::move(source)) {}

std::string BinaryElem::stringValue() { refuseElement("BinaryElem::stringValue: not supported"); }

int BinaryElem::intValue() { refuseElement("BinaryElem::intValue: not supported"); }

bool BinaryElem::booleanValue() { refuseElement("BinaryElem::booleanValue: not supported"); }

const unsigned char* BinaryElem::binaryValue() { return bytes.empty() ? nullptr : bytes.data(); }

int BinaryElem::binaryLength() { return static_cast<int>(bytes.size()); }

std::string BinaryElem::toString() { return "BinaryElem"; }

ElementHolder BinaryElem::clone() { return std::make_unique<BinaryElem>(binaryValue(), binaryLength()); }

void BinaryElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool BinaryElem::isA(const std::string& className) const {
  return className == "BinaryElem" || DataElem::isA(className);
}
