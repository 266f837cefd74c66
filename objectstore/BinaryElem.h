// A byte block of the object-store tree, held as the element's own copy; an
// empty block is a null pointer and a count of 0.
#pragma once

#include "objectstore/DataElem.h"

#include <memory>

class BinaryElem : public DataElem {
 public:
  // Copies count bytes; null bytes (or a count below 1) give an empty block.
  BinaryElem(const unsigned char* bytes, int count);
  // Takes over a block of at least count bytes (the XML reader decodes
  // straight into it).
  BinaryElem(std::unique_ptr<unsigned char[]> bytes, int count);

  std::string stringValue() override;
  int intValue() override;
  bool booleanValue() override;
  // Lends the block; null when it is empty.
  const unsigned char* binaryValue() override;
  int binaryLength() override;
  std::string toString() override;
  ElementHolder clone() override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

 private:
  std::unique_ptr<unsigned char[]> bytes;
  int count = 0;
};
