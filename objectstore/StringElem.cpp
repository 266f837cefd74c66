#include "objectstore/StringElem.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/Refusal.h"

#include <cctype>
#include <utility>

namespace {

std::string lowerCased(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

StringElem::StringElem(std::string value) : value(std::move(value)) {}

StringElem::StringElem(std::string value, std::string encoding)
    : value(std::move(value)), encoding(std::move(encoding)) {}

std::string StringElem::stringValue() { return value; }

int StringElem::intValue() {
  try {
    return StringToi(value);
  } catch (const Win32Exception&) {
    const std::string lower = lowerCased(value);
    if (lower == "true" || lower == "y" || lower == "yes") return 1;
    if (lower == "false" || lower == "n" || lower == "no") return 0;
    refuseElement("StringElem::intValue: convert to integer" + value);
  }
}

bool StringElem::booleanValue() {
  const std::string lower = lowerCased(value);
  return lower == "true" || lower == "y" || lower == "yes";
}

std::string StringElem::toString() { return ": " + value; }

ElementHolder StringElem::clone() { return std::make_unique<StringElem>(value, encoding); }

void StringElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool StringElem::isA(const std::string& className) const {
  return className == "StringElem" || DataElem::isA(className);
}
