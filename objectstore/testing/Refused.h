// Test helper: runs an operation and checks that it is refused with exactly
// the given Win32Exception message and code, raised without a source place.
#pragma once

#include "export/Common/Win32Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace objectstore_testing {

template <class Operation>
::testing::AssertionResult refused(Operation&& operation, const std::string& message, DWORD code = 0) {
  try {
    operation();
  } catch (const Win32Exception& e) {
    if (e.getMessage() != message) {
      return ::testing::AssertionFailure() << "message \"" << e.getMessage() << "\", expected \"" << message << "\"";
    }
    if (e.getCode() != code) return ::testing::AssertionFailure() << "code " << e.getCode() << ", expected " << code;
    if (!e.getSourceFile().empty() || e.getLine() != 0) {
      return ::testing::AssertionFailure() << "raised with a source place " << e.getSourceFile();
    }
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not refused; expected \"" << message << "\"";
}

}  // namespace objectstore_testing
