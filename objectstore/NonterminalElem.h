// Base of the containers of the object-store tree (ListElem, MapElem): a
// container owns its children and refuses the value operations.
#pragma once

#include "objectstore/Element.h"

class NonterminalElem : public Element {
 public:
  std::string stringValue() override;
  int intValue() override;
  bool booleanValue() override;
  // A container has no value text.
  std::string toString() override;
  bool isA(const std::string& className) const override;

 protected:
  NonterminalElem() = default;
};
