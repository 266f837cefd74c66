#include "export/Common/LogMessage.h"

#include <gtest/gtest.h>

namespace {

void someFunction() {}

TEST(LogMessageTest, NumbersInRadices) {
  struct Case {
    LogMessage message;
    const char* text;
  } cases[] = {
      {LogMessage(255L, 10), "255"},
      {LogMessage(-5L, 10), "-5"},
      {LogMessage(255L, 16), "ff"},
      {LogMessage(-1L, 16), "ffffffff"},  // the 32-bit pattern, as ltoa gives it
      {LogMessage(5UL, 2), "101"},
      {LogMessage(4294967295UL, 10), "4294967295"},
      {LogMessage(0L, 16), "0"},
      {LogMessage(1460, 10), "1460"},
      {LogMessage(0xABCDu, 16), "abcd"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message.str(), c.text);
}

TEST(LogMessageTest, Appenders) {
  LogMessage message("start");
  const char* none = nullptr;
  message << " " << std::string("s") << none << true << false << 'A' << static_cast<char>(0xFF) << -3L << 4UL << 7
          << static_cast<unsigned>(8);
  EXPECT_EQ(message.str(), "start struefalse65255-3478");
  LogMessage pointers;
  pointers << static_cast<const void*>(nullptr);
  EXPECT_EQ(pointers.str(), "");
  pointers << reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1234));
  EXPECT_EQ(pointers.str(), "0x00001234");
  EXPECT_EQ(LogMessage(static_cast<const char*>(nullptr)).str(), "");
  EXPECT_EQ(LogMessage(static_cast<void (*)()>(nullptr)).str(), "");
  EXPECT_EQ(LogMessage(&someFunction).str().substr(0, 2), "0x");
}

}  // namespace
