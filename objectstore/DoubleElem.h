// A 64-bit floating-point value of the object-store tree.
#pragma once

#include "objectstore/DataElem.h"

class DoubleElem : public DataElem {
 public:
  explicit DoubleElem(double value);

  double doubleValue() const { return value; }

  // Six decimals of the value taken to single precision, as the device
  // protocol has always shown it.
  std::string stringValue() override;
  // Truncated toward zero; values beyond the 32-bit range give its limits,
  // a NaN gives 0.
  int intValue() override;
  bool booleanValue() override;
  std::string toString() override;
  ElementHolder clone() override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

 private:
  double value;
};
