#include "objectstore/NullElem.h"

#include "objectstore/Refusal.h"

std::string NullElem::stringValue() { return {}; }

int NullElem::intValue() { refuseElement("NullElem::intValue: not supported"); }

bool NullElem::booleanValue() { return false; }

std::string NullElem::toString() { return ":NULL"; }

ElementHolder NullElem::clone() { return std::make_unique<NullElem>(); }

void NullElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool NullElem::isA(const std::string& className) const { return className == "NullElem" || DataElem::isA(className); }
