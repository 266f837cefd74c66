/*
 * Refuses child operations on a leaf: each override words the attempted call and passes it to
 * refuseOnLeaf, which adds the leaf's path and raises the error. Only publicCopy and isA return an
 * answer.
 */
#include "objectstore/TerminalElem.h"

#include "objectstore/Refusal.h"
#include "platform/base/base.h"

namespace {

// Being [[noreturn]] lets the callers with a result type end without a return statement, so
// refuseElement must not come back.
[[noreturn]] void refuseOnLeaf(const std::string& what, const Element& leaf) {
  refuseElement("TerminalElem::" + what + " not supported on " + leaf.getPath(), ERROR_INVALID_PARAMETER);
}

}  // namespace

Element* TerminalElem::getChildRaw(int index) { refuseOnLeaf("getChildRaw(" + decimalText(index) + ")", *this); }

Element* TerminalElem::getChildRaw(const std::string& name) { refuseOnLeaf("getChildRaw(" + name + ")", *this); }

std::unique_ptr<ElementIterator> TerminalElem::iterator(int) { refuseOnLeaf("iterator()", *this); }

// By index the message names the element given, by name the name given.
ElementHolder TerminalElem::addChild(int, Element* e) {
  refuseOnLeaf("addChild(" + (e ? e->getName() : std::string()) + ")", *this);
}

ElementHolder TerminalElem::addChild(const std::string& name, Element*) { refuseOnLeaf("addChild(" + name + ")", *this); }

ElementHolder TerminalElem::replaceChild(int, Element* e) {
  refuseOnLeaf("addChild(" + (e ? e->getName() : std::string()) + ")", *this);
}

ElementHolder TerminalElem::replaceChild(const std::string& name, Element*) {
  refuseOnLeaf("addChild(" + name + ")", *this);
}

ElementHolder TerminalElem::removeChild(int index) { refuseOnLeaf("removeChild(" + decimalText(index) + ")", *this); }

ElementHolder TerminalElem::removeChild(const std::string& name) { refuseOnLeaf("removeChild(" + name + ")", *this); }

void TerminalElem::removeChildren() { refuseOnLeaf("removeChildren()", *this); }

// Even the count is refused rather than answered with 0, so code walking a tree has to tell leaves
// apart before it counts.
int TerminalElem::getNumChildren() { refuseOnLeaf("getNumChildren()", *this); }

ElementHolder TerminalElem::publicCopy(Element*) { return clone(); }

// The comparison is exact and case-sensitive; a name other than this class's own is left to
// Element to decide.
bool TerminalElem::isA(const std::string& className) const {
  return className == "TerminalElem" || Element::isA(className);
}
