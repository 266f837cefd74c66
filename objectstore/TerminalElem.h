// Base of the leaves of the object-store tree: a leaf holds no children, so
// every child operation is refused (code 87, naming the leaf's path).
#pragma once

#include "objectstore/Element.h"

class TerminalElem : public Element {
 public:
  Element* getChildRaw(int index) override;
  Element* getChildRaw(const std::string& name) override;
  std::unique_ptr<ElementIterator> iterator(int unused = 0) override;
  ElementHolder addChild(int index, Element* e) override;
  ElementHolder addChild(const std::string& name, Element* e) override;
  ElementHolder replaceChild(int index, Element* e) override;
  ElementHolder replaceChild(const std::string& name, Element* e) override;
  ElementHolder removeChild(int index) override;
  ElementHolder removeChild(const std::string& name) override;
  void removeChildren() override;
  int getNumChildren() override;
  // A leaf's public copy is its clone.
  ElementHolder publicCopy(Element* context) override;
  bool isA(const std::string& className) const override;

 protected:
  TerminalElem() = default;
};
