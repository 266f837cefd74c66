// Base of the value kinds of the object-store tree (integer, double, text,
// truth value, byte block, null).
#pragma once

#include "objectstore/TerminalElem.h"

class DataElem : public TerminalElem {
 public:
  bool isA(const std::string& className) const override;

 protected:
  DataElem() = default;
};
