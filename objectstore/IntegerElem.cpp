/*
 * Answers one stored int in each form a caller may ask for; a clone is built from that number
 * alone, and 42 reads as "42" but dumps as ": 42".
 */
#include "objectstore/IntegerElem.h"

IntegerElem::IntegerElem(int value) : value(value) {}

std::string IntegerElem::stringValue() { return decimalText(value); }

int IntegerElem::intValue() { return value; }

bool IntegerElem::booleanValue() { return value != 0; }

std::string IntegerElem::toString() { return ": " + decimalText(value); }

ElementHolder IntegerElem::clone() { return std::make_unique<IntegerElem>(value); }

void IntegerElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool IntegerElem::isA(const std::string& className) const {
  return className == "IntegerElem" || DataElem::isA(className);
}
