#include "ui/testing/HostDouble.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using ui::testing::HostDouble;
using ui::testing::ScriptedStatus;

constexpr UINT kAsk = WM_APP + 5;
using Init = HWND (*)(std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t));

TEST(HostDoubleTest, TheLibrarysQueriesAreAnsweredFromTheScriptThroughItsFilter) {
  HostDouble host("pnqthdt.dll", "HDTFilterDllMsg");
  ASSERT_TRUE(host.loaded());
  ScriptedStatus first;
  first.status = 3;
  first.ink.InkPercent1 = 40;
  ScriptedStatus second;
  second.status = 0;
  second.ink.InkPercent1 = 10;
  host.pushStatus(first);
  host.pushStatus(second);
  HWND window = nullptr;
  host.onHostThread([&] {
    window = host.entry<Init>("HDTInit")(&HostDouble::callback);
    return 0;
  });
  ASSERT_NE(window, nullptr);
  // Three asks: the two scripted statuses, then the last one again.
  for (int i = 0; i < 3; ++i) PostMessageA(window, kAsk, 0, 0);
  ASSERT_TRUE(host.onHostThread([] { return 0; }) == 0);  // the asks went through the loop first
  const auto calls = host.calls();
  ASSERT_EQ(calls.size(), 6u);
  const std::int32_t expected[][3] = {{1, 0, 0}, {6, 40, 3}, {1, 0, 0}, {6, 10, 0}, {1, 0, 0}, {6, 10, 0}};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].code, expected[i][0]) << i;
    EXPECT_EQ(calls[i].value1, expected[i][1]) << i;
    EXPECT_EQ(calls[i].value2, expected[i][2]) << i;
  }
  // The filter took every ask: the window itself saw none.
  EXPECT_EQ(host.onHostThread([&] { return host.entry<int (*)()>("HDTSeen")(); }), 0);
  host.onHostThread([&] {
    host.entry<void (*)()>("HDTTerminate")();
    return 0;
  });
}

// A fixture whose library did not load ends its test as one failure, not
// as a call through a null export that crashes the rest of the program.
TEST(HostDoubleTest, ALibraryThatDidNotLoadFailsTheTestOnceAndIsNeverCalled) {
  HostDouble host("pnqtnone.dll", "NONFilterDllMsg");
  EXPECT_FALSE(host.loaded());
  bool ran = false;
  const auto call = [&] {
    ran = true;
    return 0;
  };
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = host.onHostThread(call), "has not loaded pnqtnone.dll");
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(host.entry<Init>("HDTInit"), nullptr);
  EXPECT_EQ(host.onHostThread([] { return 0; }), -1);
}

TEST(HostDoubleTest, OtherCodesAnswerWhatTheTestSays) {
  HostDouble host("pnqthdt.dll", "HDTFilterDllMsg");
  host.setAnswer(7, 42);
  EXPECT_EQ(HostDouble::callback(7, nullptr, 1, 2), 42);
  EXPECT_EQ(HostDouble::callbackWithValue(8, nullptr, 5), 1);
  HostDouble::callbackWithCode(9);
  EXPECT_TRUE(host.waitForCall(9));
  ASSERT_EQ(host.calls().size(), 3u);
  EXPECT_EQ(host.calls()[1].value1, 5);
}

}  // namespace
