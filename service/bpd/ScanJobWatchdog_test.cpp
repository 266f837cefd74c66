// The watchdog of a Bpd scan job on its own, over a scanner without a
// transport (its expiry handler finds no scan running, so an expiry only
// ends the run): the time each sign of life allows, the long first data gap
// and the shorter later ones, the long gap again after a page tag, a read
// error repeated that does not count as a sign, and the multiplier. The
// order of the signs is kept by waiting for the run to take each one in;
// where an expiry is waited for, only bounds that a loaded machine cannot
// break are asserted (an expiry never comes before its time; one due within
// milliseconds is given seconds).
#include "service/bpd/ScanJobWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "service/bpd/BpdScanner.h"
#include "service/testing/BpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

namespace {

using bpd_testing::kWait;
using Timings = ScanJobWatchdog::Timings;

constexpr DWORD kOwner = 7;
constexpr ScanJobWatchdog::Stage kWarming = ScanJobWatchdog::Stage::Warming;
constexpr ScanJobWatchdog::Stage kData = ScanJobWatchdog::Stage::Data;
constexpr ScanJobWatchdog::Stage kPageStart = ScanJobWatchdog::Stage::PageStart;
constexpr ScanJobWatchdog::Stage kPageEnd = ScanJobWatchdog::Stage::PageEnd;
constexpr ScanJobWatchdog::Stage kEndRequested = ScanJobWatchdog::Stage::EndRequested;
constexpr ScanJobWatchdog::Stage kReadError = ScanJobWatchdog::Stage::ReadError;
// How long a sign that must not wake the run is given to do so.
constexpr DWORD kQuiet = 100;

// A time of its own per stage, long enough that nothing expires while a
// test looks at the run.
Timings distinctTimes() {
  Timings times;
  times.firstSign = 25000;
  times.warming = 90000;
  times.data = 15000;
  times.dataShort = 6000;
  times.pageStart = 6100;
  times.pageEnd = 15100;
  times.endRequested = 10000;
  times.readError = 6200;
  return times;
}

class ScanJobWatchdogTest : public ServiceFixture {
 protected:
  void TearDown() override {
    watchdog.stopAndWait();
    ServiceFixture::TearDown();
  }

  // Gives a sign and waits until the run has taken it in: the time it set.
  DWORD sign(ScanJobWatchdog::Stage stage) {
    watchdog.setStage(stage);
    DWORD timeout = 0;
    EXPECT_TRUE(watchdog.waitForTimeoutSet(++timeoutsSet, kWait, timeout)) << "stage " << static_cast<int>(stage);
    return timeout;
  }

  void start(DWORD multiplier) {
    watchdog.setMultiplier(multiplier);
    watchdog.start(kOwner);
    timeoutsSet = 0;
  }

  BpdScanner scanner;
  ScanJobWatchdog watchdog{&scanner};
  unsigned timeoutsSet = 0;
};

TEST_F(ScanJobWatchdogTest, EachSignOfLifeSetsTheTimeOfItsStage) {
  // timeout 0: the sign does not wake the run.
  struct Step {
    ScanJobWatchdog::Stage stage;
    DWORD timeout;
  };
  struct Case {
    const char* name;
    DWORD multiplier;
    std::vector<Step> steps;
  } cases[] = {
      {"scan data: a long first gap, then short ones", 1, {{kData, 15000}, {kData, 6000}, {kData, 6000}}},
      {"a page start allows the long gap again",
       1,
       {{kData, 15000}, {kData, 6000}, {kPageStart, 6100}, {kData, 15000}, {kData, 6000}}},
      {"a page end allows the long gap again",
       1,
       {{kData, 15000}, {kData, 6000}, {kPageEnd, 15100}, {kData, 15000}, {kData, 6000}}},
      // Neither the warming nor the end being asked for shortens or
      // lengthens the data gaps.
      {"lamp warming", 1, {{kWarming, 90000}, {kData, 15000}, {kWarming, 90000}, {kData, 6000}}},
      {"the end being asked for", 1, {{kData, 15000}, {kEndRequested, 10000}, {kData, 6000}}},
      {"a read error repeated is no sign",
       1,
       {{kReadError, 6200}, {kReadError, 0}, {kReadError, 0}, {kData, 15000}, {kReadError, 6200}, {kReadError, 0}}},
      // A new run after read errors: its first one wakes it.
      {"every time multiplied",
       3,
       {{kReadError, 18600}, {kData, 45000}, {kData, 18000}, {kPageEnd, 45300}, {kWarming, 270000}}},
      {"an unknown stage counts as scan data", 1, {{ScanJobWatchdog::Stage{9}, 15000}, {ScanJobWatchdog::Stage{9}, 6000}}},
  };
  watchdog.setTimings(distinctTimes());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.multiplier);
    DWORD timeout = 0;
    ASSERT_TRUE(watchdog.waitForTimeoutSet(++timeoutsSet, kWait, timeout));
    EXPECT_EQ(timeout, 25000 * c.multiplier);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(static_cast<int>(step.stage));
      if (step.timeout == 0) {
        watchdog.setStage(step.stage);
        EXPECT_FALSE(watchdog.waitForTimeoutSet(timeoutsSet + 1, kQuiet, timeout));
        continue;
      }
      EXPECT_EQ(sign(step.stage), step.timeout);
      // The lamp, the page tags and the end go back to the data stage; a
      // read error stays, so that the next one is known as repeated.
      const bool staysAsGiven = step.stage == kData || step.stage >= kReadError;
      EXPECT_EQ(watchdog.getStage(), staysAsGiven ? step.stage : kData);
    }
    EXPECT_TRUE(watchdog.isRunning());
    watchdog.stopAndWait();
    EXPECT_FALSE(watchdog.isRunning());
  }
}

TEST_F(ScanJobWatchdogTest, TheDefaultTimes) {
  const Timings times;
  EXPECT_EQ(times.firstSign, 25000u);
  EXPECT_EQ(times.warming, 90000u);
  EXPECT_EQ(times.data, 15000u);
  EXPECT_EQ(times.dataShort, 6000u);
  EXPECT_EQ(times.pageStart, 6000u);
  EXPECT_EQ(times.pageEnd, 15000u);
  EXPECT_EQ(times.endRequested, 10000u);
  EXPECT_EQ(times.readError, 6000u);
  EXPECT_EQ(times.endSignalWait, 10000u);
  // A run of a new watchdog uses them: 15 s for the first data gap, 6 s for
  // the next, 15 s again after a page end.
  start(1);
  DWORD timeout = 0;
  ASSERT_TRUE(watchdog.waitForTimeoutSet(++timeoutsSet, kWait, timeout));
  EXPECT_EQ(timeout, 25000u);
  EXPECT_EQ(sign(kData), 15000u);
  EXPECT_EQ(sign(kData), 6000u);
  EXPECT_EQ(sign(kPageEnd), 15000u);
  EXPECT_EQ(sign(kData), 15000u);
}

TEST_F(ScanJobWatchdogTest, TheTimeSetLastDecidesTheExpiry) {
  // Every other time is far beyond the wait for the expiry, so that an
  // expiry at all shows which time ran out.
  constexpr DWORD kNever = 60000;
  constexpr DWORD kShort = 40;
  struct Case {
    const char* name;
    DWORD Timings::*shortTime;
    DWORD multiplier;
    std::vector<ScanJobWatchdog::Stage> signs;
    // The last sign given again and again until the run expires.
    bool repeatLast;
  } cases[] = {
      {"no sign at all", &Timings::firstSign, 1, {}, false},
      {"no sign at all, multiplier 5", &Timings::firstSign, 5, {}, false},
      {"lamp warming", &Timings::warming, 1, {kWarming}, false},
      {"lamp warming, multiplier 4", &Timings::warming, 4, {kData, kWarming}, false},
      {"the first data gap", &Timings::data, 1, {kData}, false},
      {"a later data gap", &Timings::dataShort, 1, {kData, kData}, false},
      {"a later data gap, multiplier 3", &Timings::dataShort, 3, {kData, kData}, false},
      {"a page start", &Timings::pageStart, 1, {kData, kData, kPageStart}, false},
      {"a page end", &Timings::pageEnd, 1, {kData, kData, kPageEnd}, false},
      {"the end asked for", &Timings::endRequested, 1, {kData, kEndRequested}, false},
      // A transport whose every read fails: the first failure's time runs
      // on through the others.
      {"read errors in a row", &Timings::readError, 1, {kData, kReadError}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Timings times;
    times.firstSign = times.warming = times.data = times.dataShort = kNever;
    times.pageStart = times.pageEnd = times.endRequested = times.readError = kNever;
    times.*c.shortTime = kShort;
    watchdog.setTimings(times);
    auto lastSign = std::chrono::steady_clock::now();
    start(c.multiplier);
    DWORD timeout = 0;
    ASSERT_TRUE(watchdog.waitForTimeoutSet(++timeoutsSet, kWait, timeout));
    for (const ScanJobWatchdog::Stage stage : c.signs) {
      lastSign = std::chrono::steady_clock::now();
      timeout = sign(stage);
    }
    ASSERT_EQ(timeout, kShort * c.multiplier);
    const auto deadline = lastSign + std::chrono::milliseconds(kWait);
    bool expired = false;
    while (!expired && std::chrono::steady_clock::now() < deadline) {
      if (c.repeatLast) {
        watchdog.setStage(c.signs.back());
        expired = watchdog.waitForRun(5);
      } else {
        expired = watchdog.waitForRun(kWait);
      }
    }
    ASSERT_TRUE(expired);
    EXPECT_FALSE(watchdog.isRunning());
    // A wait never ends before its time, however loaded the machine.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastSign);
    EXPECT_GE(elapsed.count(), static_cast<long long>(kShort * c.multiplier));
  }
}

}  // namespace
