#include "export/Common/LazySingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct SingletonProbe {
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> ended{0};
  SingletonProbe() { ++made; }
  ~SingletonProbe() { ++ended; }
};

class LazySingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletonProbe::made = 0;
    SingletonProbe::ended = 0;
  }
};

TEST_F(LazySingletonTest, ThreadsAskingAtOnceShareOneObject) {
  LazySingleton<SingletonProbe> holder;
  std::vector<SingletonProbe*> seen(8, nullptr);
  std::vector<std::thread> askers;
  for (auto& slot : seen) askers.emplace_back([&holder, &slot] { slot = holder.get(); });
  for (auto& asker : askers) asker.join();
  for (SingletonProbe* object : seen) EXPECT_EQ(object, seen.front());
  EXPECT_EQ(SingletonProbe::made.load(), 1);
  holder.destroy();
  EXPECT_EQ(SingletonProbe::ended.load(), 1);
}

TEST_F(LazySingletonTest, ExistingMakesNothingAndAFailedMakePublishesNothing) {
  LazySingleton<SingletonProbe> holder;
  EXPECT_EQ(holder.existing(), nullptr);
  EXPECT_THROW(holder.get([]() -> std::unique_ptr<SingletonProbe> { throw std::runtime_error("no"); }), std::runtime_error);
  EXPECT_EQ(holder.existing(), nullptr);
  SingletonProbe* made = holder.get();
  EXPECT_EQ(holder.existing(), made);
  holder.destroy();
}

TEST_F(LazySingletonTest, WithExistingRunsOnlyOnAnObjectThatExists) {
  LazySingleton<SingletonProbe> holder;
  int runs = 0;
  holder.withExisting([&](SingletonProbe*) { ++runs; });
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(holder.existing(), nullptr);
  SingletonProbe* made = holder.get();
  holder.withExisting([&](SingletonProbe* object) {
    ++runs;
    EXPECT_EQ(object, made);
  });
  EXPECT_EQ(runs, 1);
  holder.destroy();
}

// Both ways of ending leave the holder empty; the next get() makes a new one.
TEST_F(LazySingletonTest, AGetAfterTheEndMakesANewObject) {
  struct EndingWay {
    const char* name;
    void (*end)(LazySingleton<SingletonProbe>&);
  };
  const EndingWay cases[] = {
      {"destroy", [](LazySingleton<SingletonProbe>& holder) { holder.destroy(); }},
      {"take", [](LazySingleton<SingletonProbe>& holder) { holder.take().reset(); }},
  };
  for (const EndingWay& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LazySingleton<SingletonProbe> holder;
    holder.get();
    c.end(holder);
    EXPECT_EQ(SingletonProbe::ended.load(), 1);
    EXPECT_EQ(holder.existing(), nullptr);
    holder.get();
    EXPECT_EQ(SingletonProbe::made.load(), 2);
    c.end(holder);
    c.end(holder);  // a second end finds nothing
    EXPECT_EQ(SingletonProbe::ended.load(), 2);
  }
}

// The object handed over by take() is no longer the holder's: its
// destructor, run after the lock is let go, may ask the holder again and
// gets a new object instead of waiting for itself.
struct AsksOnEnd;
LazySingleton<AsksOnEnd> asksOnEndHolder;
struct AsksOnEnd {
  AsksOnEnd* seenAtEnd = nullptr;
  bool askAtEnd = true;
  AsksOnEnd** report = nullptr;
  ~AsksOnEnd() {
    if (!askAtEnd) return;
    AsksOnEnd* asked = asksOnEndHolder.get();
    asked->askAtEnd = false;
    if (report) *report = asked;
  }
};

TEST_F(LazySingletonTest, AnObjectTakenMayAskForItselfWhileItEnds) {
  AsksOnEnd* first = asksOnEndHolder.get();
  AsksOnEnd* seen = nullptr;
  first->report = &seen;
  std::unique_ptr<AsksOnEnd> taken = asksOnEndHolder.take();
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(asksOnEndHolder.existing(), nullptr);
  taken.reset();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(asksOnEndHolder.existing(), seen);
  asksOnEndHolder.destroy();
  EXPECT_EQ(asksOnEndHolder.existing(), nullptr);
}

}  // namespace
