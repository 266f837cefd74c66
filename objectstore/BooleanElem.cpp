/*
 * Keeps one truth value, given directly or read from text once at construction, and derives the
 * text, number and clone from it.
 */
#include "objectstore/BooleanElem.h"

#include <cctype>

namespace {

bool isTrueText(const std::string& text) {
  std::string lower = text;
  // std::tolower is undefined for negative values other than EOF, which a signed char gives for
  // bytes from 0x80 up, hence the unsigned step.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "yes" || lower == "y";
}

}  // namespace

BooleanElem::BooleanElem(bool value) : value(value) {}

BooleanElem::BooleanElem(const std::string& text) : value(isTrueText(text)) {}

std::string BooleanElem::stringValue() { return value ? "true" : "false"; }

int BooleanElem::intValue() { return value ? 1 : 0; }

bool BooleanElem::booleanValue() { return value; }

std::string BooleanElem::toString() { return ": " + stringValue(); }

ElementHolder BooleanElem::clone() { return std::make_unique<BooleanElem>(value); }

void BooleanElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool BooleanElem::isA(const std::string& className) const {
  return className == "BooleanElem" || DataElem::isA(className);
}
