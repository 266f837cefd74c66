/*
 * Keeps owned children in a vector and names them by their index. Calls that take a name turn it
 * into a number and go through the index variants. Adding or replacing checks position and
 * element, links the new child and only then touches the vector; insertion and removal renumber
 * the children behind. The caller still owns an element whose call was refused, which is why the
 * copying methods release their holder only after addChild has returned.
 */
#include "objectstore/ListElem.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/Refusal.h"
#include "objectstore/StringElem.h"
#include "platform/base/base.h"

#include <climits>
#include <cstdlib>

namespace {

// The C library's atoi: leading blanks, a sign and digits; 0 without digits.
// Clamped instead of overflowing.
int atoiText(const std::string& text) {
  // Text without digits gives 0, so such a name addresses the first child; "7x" gives 7, and
  // "99999999999" is clamped to INT_MAX.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void refuseNull(const Element* e, const char* operation) {
  if (e == nullptr) refuseElement(std::string(operation) + ": no element", ERROR_INVALID_PARAMETER);
}

}  // namespace

ListElem::ListElem() = default;

ListElem::~ListElem() {
  // Children go in position order.
  for (auto& child : children) child.reset();
}

Element* ListElem::getChildRaw(int index) {
  // The cast turns -1 into 4294967295, so one comparison refuses indexes on both sides of the
  // range.
  if (static_cast<unsigned>(index) >= children.size()) {
    refuseElement("ListElem::getChildRaw:" + decimalText(index) + "not found");
  }
  return children[static_cast<unsigned>(index)].get();
}

Element* ListElem::getChildRaw(const std::string& name) { return getChildRaw(atoiText(name)); }

std::unique_ptr<ElementIterator> ListElem::iterator(int) { return std::make_unique<ListIterator>(*this); }

ElementHolder ListElem::addChild(int index, Element* e) {
  const auto position = static_cast<unsigned>(index);
  if (position > children.size()) refuseElement("ListElem::addChild: Index " + decimalText(index) + " out of bound");
  refuseNull(e, "ListElem::addChild");
  makeRoom();  // the insertion below cannot fail then
  e->added(decimalText(index), this);
  // The temporary unique_ptr already owns e, so a failing insertion would destroy an element the
  // caller still holds; the room made above prevents that. Inserting x at 1 into [a, b] gives [a,
  // x, b], and b is renamed to "2".
  children.insert(children.begin() + position, std::unique_ptr<Element>(e));
  renumberFrom(position);
  return nullptr;
}

ElementHolder ListElem::addChild(const std::string& name, Element* e) { return addChild(atoiText(name), e); }

ElementHolder ListElem::replaceChild(int index, Element* e) {
  const auto position = static_cast<unsigned>(index);
  if (position >= children.size()) refuseElement("ListElem::replaceChild:" + decimalText(index) + "not found");
  refuseNull(e, "ListElem::replaceChild");
  // The new child is linked first, so that a refused one leaves the list as
  // it was.
  e->added(decimalText(index), this);
  ElementHolder old = std::move(children[position]);
  children[position].reset(e);
  old->removed(this);
  return old;
}

ElementHolder ListElem::replaceChild(const std::string& name, Element* e) { return replaceChild(atoiText(name), e); }

ElementHolder ListElem::removeChild(int index) {
  const auto position = static_cast<unsigned>(index);
  if (position >= children.size()) refuseElement("ListElem::removeChild:" + decimalText(index) + "not found");
  // Moved out first, because erasing a slot that still owns its child would destroy it. Removing 1
  // from [a, b, c] puts c at 1.
  ElementHolder removed = std::move(children[position]);
  children.erase(children.begin() + position);
  removed->removed(this);
  renumberFrom(position);
  return removed;
}

ElementHolder ListElem::removeChild(const std::string& name) { return removeChild(atoiText(name)); }

void ListElem::removeChildren() {
  for (auto& child : children) child->removed(this);
  // Gives up ownership without destroying the children, unlike the destructor; they live on for
  // whoever kept a pointer to them.
  for (auto& child : children) static_cast<void>(child.release());
  children.clear();
}

int ListElem::getNumChildren() { return static_cast<int>(children.size()); }

// A target that is no list still has its link cleared, and the answer is null. Copies go in from
// position 0, so copying [a, b] into a list holding [x] gives [a, b, x]. The first refused copy
// ends the loop, and the earlier ones stay.
Element* ListElem::copyTo(Element* target) {
  clearLinkOf(*target);
  auto* list = dynamic_cast<ListElem*>(target);
  if (list == nullptr) return nullptr;
  for (std::size_t i = 0; i < children.size(); ++i) {
    ElementHolder copy = children[i]->clone();
    try {
      list->addChild(static_cast<int>(i), copy.get());
    } catch (const Win32Exception&) {
      break;
    }
    static_cast<void>(copy.release());
  }
  return target;
}

ElementHolder ListElem::clone() {
  auto copy = std::make_unique<ListElem>();
  copyTo(copy.get());
  return copy;
}

ElementHolder ListElem::publicCopy(Element*) {
  auto copy = std::make_unique<ListElem>();
  for (auto& child : children) {
    try {
      // Making the copy can be refused as well as adding it, so both sit in the try. With the
      // second of three left out, the third lands at position 1.
      ElementHolder childCopy = child->publicCopy(this);
      copy->addChild(copy->getNumChildren(), childCopy.get());
      static_cast<void>(childCopy.release());
    } catch (const Win32Exception&) {
      // Left out; the next child takes its position.
    }
  }
  return copy;
}

void ListElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool ListElem::isA(const std::string& className) const {
  return className == "ListElem" || NonterminalElem::isA(className);
}

Element* ListElem::getChild(int index, int flag) { return getChildRaw(index)->resolve(this, flag); }

ListElem& ListElem::append(const std::string& text) {
  children.push_back(std::make_unique<StringElem>(text));
  return *this;
}

ListElem& ListElem::append(Element* e) {
  refuseNull(e, "ListElem::append");
  makeRoom();
  children.emplace_back(e);
  return *this;
}

void ListElem::makeRoom() {
  // Starting empty, this asks for room for 4, then 12, then 28 children.
  if (children.size() == children.capacity()) children.reserve(children.size() * 2 + 4);
}

void ListElem::renumberFrom(std::size_t position) {
  for (std::size_t k = position; k < children.size(); ++k) setNameOf(*children[k], decimalText(static_cast<int>(k)));
}

bool ListElem::ListIterator::hasNext() { return position < list.getNumChildren(); }

Element* ListElem::ListIterator::next(int flag) {
  Element* child = list.getChild(nextIndex(), flag);
  // Moves on only after the child was obtained, so a refusal leaves the iterator where it was.
  // Removing a child already passed shifts the others down, and the iterator then skips one.
  ++position;
  return child;
}

Element* ListElem::ListIterator::next() {
  Element* child = list.getChildRaw(nextIndex());
  ++position;
  return child;
}

std::string ListElem::ListIterator::nextName() { return decimalText(position); }

int ListElem::ListIterator::nextIndex() {
  if (position >= list.getNumChildren()) refuseElement("ListElem::nextIndex: end reached");
  return position;
}
