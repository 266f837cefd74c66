// Test helper: finishes a writer and answers its message as a string,
// checking the block contract (a C-heap block of exactly the text's length).
#pragma once

#include "objectstore/XMLVisitor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace objectstore_testing {

inline std::string written(XMLVisitor& writer) {
  char* block = nullptr;
  int length = -1;
  EXPECT_EQ(writer.finish(&block, &length), 0);
  std::string text(block, static_cast<std::size_t>(length));
  std::free(block);
  return text;
}

// Writes a request whose open argument holds the tree (when there is one).
inline std::string writeRequest(XMLRequest request, Element* tree = nullptr) {
  XMLVisitor writer(std::move(request));
  if (tree != nullptr) tree->accept(writer);
  return written(writer);
}

}  // namespace objectstore_testing
