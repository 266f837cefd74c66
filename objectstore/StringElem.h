// A text value of the object-store tree, with the encoding text it was given
// (empty unless given; carried into copies and written as an attribute).
#pragma once

#include "objectstore/DataElem.h"

class StringElem : public DataElem {
 public:
  explicit StringElem(std::string value);
  StringElem(std::string value, std::string encoding);

  const std::string& getEncoding() const { return encoding; }

  std::string stringValue() override;
  // StringToi of the text; failing that true/y/yes give 1 and false/n/no 0
  // (any case); any other text is refused.
  int intValue() override;
  // True for true, y or yes in any case.
  bool booleanValue() override;
  std::string toString() override;
  ElementHolder clone() override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

 private:
  std::string value;
  std::string encoding;
};
