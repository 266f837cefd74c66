/*
 * Keeps owned children under unique names; an index is just a name written in decimal, so index 2
 * means the child named "2", not the third one. New children are linked before the map changes,
 * and a child that is displaced or removed goes back to the caller in a holder. Iterators stand on
 * a map entry and fetch the child again by its name, resolved or raw.
 */
#include "objectstore/MapElem.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/Refusal.h"
#include "platform/base/base.h"

namespace {

void refuseNull(const Element* e, const char* operation) {
  if (e == nullptr) refuseElement(std::string(operation) + ": no element", ERROR_INVALID_PARAMETER);
}

}  // namespace

MapElem::MapElem() = default;

MapElem::~MapElem() {
  // Children go in name order.
  for (auto& entry : children) entry.second.reset();
}

Element* MapElem::getChildRaw(int index) { return getChildRaw(decimalText(index)); }

Element* MapElem::getChildRaw(const std::string& name) {
  const auto found = children.find(name);
  if (found == children.end()) refuseElement("MapElem::getChildRaw:" + name + "not found");
  return found->second.get();
}

std::unique_ptr<ElementIterator> MapElem::iterator(int) { return std::make_unique<ElementIteratorImpl>(*this); }

ElementHolder MapElem::addChild(int index, Element* e) { return addChild(decimalText(index), e); }

ElementHolder MapElem::addChild(const std::string& name, Element* e) {
  refuseNull(e, "MapElem::addChild");
  e->added(name, this);
  // A new name creates an empty slot here, so the answer is null. For a name in use, the former
  // child is returned without a call to its removed, unlike in replaceChild.
  std::unique_ptr<Element>& slot = children[name];
  ElementHolder previous = std::move(slot);
  slot.reset(e);
  return previous;
}

ElementHolder MapElem::replaceChild(int index, Element* e) { return replaceChild(decimalText(index), e); }

ElementHolder MapElem::replaceChild(const std::string& name, Element* e) {
  // Called only to refuse an unknown name; without it, the slot lookup below would create an entry
  // and old would be null.
  getChildRaw(name);
  refuseNull(e, "MapElem::replaceChild");
  // The new child is linked first, so that a refused one leaves the map as
  // it was.
  e->added(name, this);
  std::unique_ptr<Element>& slot = children[name];
  ElementHolder old = std::move(slot);
  slot.reset(e);
  old->removed(this);
  return old;
}

ElementHolder MapElem::removeChild(int index) { return removeChild(decimalText(index)); }

ElementHolder MapElem::removeChild(const std::string& name) {
  const auto found = children.find(name);
  if (found == children.end()) refuseElement("MapElem::removeChild:" + name + "not found");
  // Taken out before the entry is erased, since erasing would destroy the child with it.
  ElementHolder removed = std::move(found->second);
  children.erase(found);
  removed->removed(this);
  return removed;
}

void MapElem::removeChildren() {
  for (auto& entry : children) entry.second->removed(this);
  for (auto& entry : children) static_cast<void>(entry.second.release());
  children.clear();
}

int MapElem::getNumChildren() { return static_cast<int>(children.size()); }

// A target that is no map is returned with only its link cleared. In a map, a child with the same
// name as a copy is displaced, and the others stay. The first refused copy ends the loop.
Element* MapElem::copyTo(Element* target) {
  clearLinkOf(*target);
  auto* map = dynamic_cast<MapElem*>(target);
  if (map == nullptr) return target;
  for (auto& [name, child] : children) {
    ElementHolder copy = child->clone();
    try {
      map->addChild(name, copy.get());
    } catch (const Win32Exception&) {
      break;
    }
    static_cast<void>(copy.release());
  }
  return target;
}

ElementHolder MapElem::clone() {
  auto copy = std::make_unique<MapElem>();
  copyTo(copy.get());
  return copy;
}

ElementHolder MapElem::publicCopy(Element*) {
  auto copy = std::make_unique<MapElem>();
  for (auto& [name, child] : children) {
    // Leaves out "_id" but keeps "a_b" and the empty name. Maps further down apply the same test
    // in their own publicCopy.
    if (!name.empty() && name[0] == '_') continue;
    try {
      ElementHolder childCopy = child->publicCopy(this);
      copy->addChild(name, childCopy.get());
      static_cast<void>(childCopy.release());
    } catch (const Win32Exception&) {
      // Left out.
    }
  }
  return copy;
}

void MapElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool MapElem::isA(const std::string& className) const {
  return className == "MapElem" || NonterminalElem::isA(className);
}

Element* MapElem::getChild(int index, int flag) { return getChildRaw(index)->resolve(this, flag); }

bool MapElem::ElementIteratorImpl::hasNext() { return entry != map.children.end(); }

Element* MapElem::ElementIteratorImpl::next(int flag) {
  if (entry == map.children.end()) refuseElement("MapElem::ElementIteratorImpl.next: end reached");
  Element* child = map.getChild(entry->first, flag);
  // Reached only once the child was obtained, so a refusal while resolving leaves the iterator on
  // the same entry.
  ++entry;
  return child;
}

Element* MapElem::ElementIteratorImpl::next() {
  if (entry == map.children.end()) refuseElement("MapElem::ElementIteratorImpl.next: end reached");
  Element* child = map.getChildRaw(entry->first);
  ++entry;
  return child;
}

std::string MapElem::ElementIteratorImpl::nextName() {
  if (entry == map.children.end()) refuseElement("MapElem::ElementIteratorImpl.nextName: end reached");
  return entry->first;
}

// The entry's name converted to a number, not its place in the iteration; at the end, nextName
// refuses.
int MapElem::ElementIteratorImpl::nextIndex() { return StringToi(nextName()); }
