// A map of the object-store tree: children under unique names, in byte-wise
// order of the names (a name that is a prefix of another comes first).
#pragma once

#include "objectstore/NonterminalElem.h"

#include <map>

class MapElem : public NonterminalElem {
 public:
  MapElem();
  ~MapElem() override;

  // The child under the decimal text of the index.
  Element* getChildRaw(int index) override;
  Element* getChildRaw(const std::string& name) override;
  std::unique_ptr<ElementIterator> iterator(int unused = 0) override;
  // Stores e under the name; answers the element stored there before (its
  // name and parent are left as they were) or null.
  ElementHolder addChild(int index, Element* e) override;
  ElementHolder addChild(const std::string& name, Element* e) override;
  ElementHolder replaceChild(int index, Element* e) override;
  ElementHolder replaceChild(const std::string& name, Element* e) override;
  ElementHolder removeChild(int index) override;
  ElementHolder removeChild(const std::string& name) override;
  void removeChildren() override;
  int getNumChildren() override;

  Element* copyTo(Element* target) override;
  ElementHolder clone() override;
  ElementHolder publicCopy(Element* context) override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

  using Element::getChild;
  Element* getChild(int index, int flag = 0);

  class ElementIteratorImpl : public ElementIterator {
   public:
    explicit ElementIteratorImpl(MapElem& map) : map(map), entry(map.children.begin()) {}
    bool hasNext() override;
    Element* next(int flag) override;
    Element* next() override;
    std::string nextName() override;
    int nextIndex() override;

   private:
    MapElem& map;
    std::map<std::string, std::unique_ptr<Element>>::iterator entry;
  };

 private:
  std::map<std::string, std::unique_ptr<Element>> children;
};
