#include "export/Common/Exception.h"
#include "export/Common/Win32Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct RenderCase {
  const char* name;
  bool win32;
  const char* message;
  int code;
  const char* file;
  int line;
  std::string expected;
};

TEST(ExceptionTest, RendersMessageSourceAndDetail) {
  const RenderCase cases[] = {
      {"plain with code", false, "Thing::do() failed", 87, "X", 3, "file:X:3: Thing::do() failed: 87"},
      {"plain without code", false, "Thing::do() failed", 0, "X", 3, "file:X:3: Thing::do() failed"},
      {"plain bare", false, "bare", 0, "", 0, "bare"},
      {"win32 code 0", true, "Event::set() failed", 0, "Event", 88, "file:Event:88: Event::set() failed"},
      {"win32 bare", true, "only the message", 0, "", 0, "only the message"},
      {"win32 code 6", true, "Event::set() failed", 6, "Event", 88,
       "file:Event:88: Event::set() failed: Win32(6The handle is invalid."},
      {"win32 no source", true, "RegistryKey::openKey()", 2, "", 0,
       "RegistryKey::openKey(): Win32(2The system cannot find the file specified."},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Exception> e;
    if (c.win32)
      e = std::make_unique<Win32Exception>(c.message, c.code, c.file, c.line);
    else
      e = std::make_unique<Exception>(c.message, c.code, c.file, c.line);
    EXPECT_EQ(e->toString(), c.expected) << c.name;
    EXPECT_EQ(e->getCode(), c.code) << c.name;
    EXPECT_EQ(e->getMessage(), c.message) << c.name;
  }
}

TEST(ExceptionTest, CopyAndCatchKeepTheDynamicType) {
  try {
    try {
      throw Win32Exception("inner", 5, "File.cpp", 12);
    } catch (const Exception& e) {
      // A rethrow of the caught object keeps it a Win32Exception.
      EXPECT_EQ(e.getDetail(), "Win32(5Access is denied.");
      throw;
    }
  } catch (const Win32Exception& e) {
    Win32Exception copy = e;
    EXPECT_EQ(copy.toString(), e.toString());
    EXPECT_EQ(copy.getSourceFile(), "File.cpp");
    EXPECT_EQ(copy.getLine(), 12);
  }
}

TEST(ExceptionTest, RaisingMacroRecordsBaseNameAndLine) {
  try {
    THROW_WIN32("Here::there()", 87);
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getSourceFile(), "Exception_test.cpp");
    EXPECT_GT(e.getLine(), 0);
    EXPECT_EQ(e.getCode(), ERROR_INVALID_PARAMETER);
  }
}

TEST(ExceptionTest, FormatMessageStripsLineBreaksAndReportsUnknownNumbers) {
  // The system texts end in CR LF; both go.
  EXPECT_EQ(Win32Exception::formatMessage(5), "Access is denied.");
  EXPECT_EQ(Win32Exception::formatMessage(87), "The parameter is incorrect.");
  // A number without a text yields the lookup's own error (317: no text).
  EXPECT_EQ(Win32Exception::formatMessage(0x7FFF1234), "Error getting message:317");
}

}  // namespace
