// The null value of the object-store tree.
#pragma once

#include "objectstore/DataElem.h"

class NullElem : public DataElem {
 public:
  NullElem() = default;

  std::string stringValue() override;
  int intValue() override;
  bool booleanValue() override;
  std::string toString() override;
  ElementHolder clone() override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;
};
