#include "objectstore/NonterminalElem.h"

#include "objectstore/Refusal.h"

std::string NonterminalElem::stringValue() { refuseElement("NonterminalElem::stringValue: not supported"); }

int NonterminalElem::intValue() { refuseElement("NonterminalElem::intValue: not supported"); }

bool NonterminalElem::booleanValue() { refuseElement("NonterminalElem::booleanValue: not supported"); }

std::string NonterminalElem::toString() { return {}; }

bool NonterminalElem::isA(const std::string& className) const {
  return className == "NonterminalElem" || Element::isA(className);
}
