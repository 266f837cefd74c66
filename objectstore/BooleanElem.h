// A truth value of the object-store tree.
#pragma once

#include "objectstore/DataElem.h"

class BooleanElem : public DataElem {
 public:
  explicit BooleanElem(bool value);
  // True when the text, lower-cased, is "true", "yes" or "y".
  explicit BooleanElem(const std::string& text);
  explicit BooleanElem(const char* text) : BooleanElem(std::string(text ? text : "")) {}

  std::string stringValue() override;
  int intValue() override;
  bool booleanValue() override;
  std::string toString() override;
  ElementHolder clone() override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

 private:
  bool value;
};
