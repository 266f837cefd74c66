// A signed 32-bit value of the object-store tree.
#pragma once

#include "objectstore/DataElem.h"

// The value is fixed at construction and no method changes it, so the conversions agree; zero is
// the one number that reads as false.
class IntegerElem : public DataElem {
 public:
  explicit IntegerElem(int value);

  std::string stringValue() override;
  int intValue() override;
  bool booleanValue() override;
  std::string toString() override;
  ElementHolder clone() override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

 private:
  int value;
};
