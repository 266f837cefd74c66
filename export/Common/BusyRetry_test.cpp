/*
 * Drives run() with lambdas that play the device and count how often they are asked. The table
 * cases script a list of answers and check which one ends the loop. The two timing tests use real
 * clocks: one lets the bound run out, the other ends a long pause from a second thread.
 */
#include "export/Common/BusyRetry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

BusyRetry::Times times(std::chrono::milliseconds first, std::chrono::milliseconds longest,
                       std::chrono::milliseconds bound) {
  BusyRetry::Times t;
  t.first = first;
  t.longest = longest;
  t.bound = bound;
  return t;
}

struct AnswerCase {
  const char* name;
  std::vector<DWORD> answers;  // the last one repeats
  DWORD expected;
  int calls;
};

class BusyRetryAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(BusyRetryAnswers, AreAskedAgainOnlyWhileBusy) {
  const AnswerCase& c = GetParam();
  // Pauses of 1, 2 and 4 ms stay far below the bound, so the answers end the loop and not the
  // time.
  BusyRetry retry(times(1ms, 4ms, 30s));
  int calls = 0;
  const DWORD result = retry.run([&] {
    // For a list of two, calls 0 and 1 take their own entry and call 2 would take entry 1 again.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(calls), c.answers.size() - 1);
    ++calls;
    return c.answers[at];
  });
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusyRetryAnswers,
    ::testing::Values(AnswerCase{"Success", {0}, 0, 1}, AnswerCase{"OtherError", {ERROR_ACCESS_DENIED}, 5, 1},
                      AnswerCase{"BusyThenSuccess", {ERROR_BUSY, ERROR_BUSY, ERROR_BUSY, 0}, 0, 4},
                      AnswerCase{"BusyThenOtherError", {ERROR_BUSY, ERROR_NOT_FOUND}, ERROR_NOT_FOUND, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BusyRetryTest, ADeviceBusyBeyondTheBoundIsReportedBusy) {
  BusyRetry retry(times(5ms, 20ms, 300ms));
  int calls = 0;
  const auto start = Clock::now();
  EXPECT_EQ(retry.run([&] {
    ++calls;
    return static_cast<DWORD>(ERROR_BUSY);
  }),
            static_cast<DWORD>(ERROR_BUSY));
  const auto took = Clock::now() - start;
  // The bound is counted from inside run(), after start was taken, so a busy result cannot come
  // sooner.
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 10s);
  // Pauses of 5, 10, 20, 20 ... ms: a few calls, not a spin.
  EXPECT_GT(calls, 3);
  // With exact sleeps about 18 calls fit into 300 ms; slow machines make fewer.
  EXPECT_LT(calls, 100);
}

TEST(BusyRetryTest, AJobEndingInTheProcessEndsThePauseAtOnce) {
  // The first pause outlasts the 30 s allowed below, so finishing in time shows that wake() ended
  // it.
  BusyRetry retry(times(60s, 60s, 120s));
  std::promise<void> asked;
  std::atomic<int> calls{0};
  auto waiting = std::async(std::launch::async, [&] {
    return retry.run([&] {
      // The promise is fulfilled in the first call only; a second set_value() would throw.
      if (calls++ == 0) {
        asked.set_value();
        return static_cast<DWORD>(ERROR_BUSY);
      }
      return static_cast<DWORD>(0);
    });
  });
  // run() notes the wake count before it calls. A wake() sent before that would count as already
  // seen and the pause would last its full 60 s.
  asked.get_future().wait();
  const auto start = Clock::now();
  retry.wake();
  ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 0u);
  EXPECT_LT(Clock::now() - start, 30s);
  EXPECT_EQ(calls.load(), 2);
}

}  // namespace
