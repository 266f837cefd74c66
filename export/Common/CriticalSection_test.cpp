/*
 * Checks the recursive lock with its entry count, and two ways of counting across threads:
 * LockedCounter and the atomic functions on a plain LONG. Single-threaded tests fix the exact
 * values after each step. The threaded ones let workers run freely and then compare totals, or
 * watch the count's range while it changes.
 */
#include "export/Common/AtomicCounter.h"
#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LockedCounter.h"
#include "export/Common/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSectionTest, CountsEntriesAndIsRecursive) {
  CriticalSection section;
  {
    CriticalSectionLock outer(section);
    // The same thread enters again; a lock that is not recursive would hang here.
    CriticalSectionLock inner(section);
    EXPECT_EQ(section.getCount(), 2);
  }
  EXPECT_EQ(section.getCount(), 0);
}

// The count is read without the lock (by the thread that asks how deep the
// section is held) while holders change it: the read must be a whole value.
TEST(CriticalSectionTest, CountCanBeReadWhileOtherThreadsEnterAndLeave) {
  CriticalSection section;
  std::atomic<bool> done{false};
  std::thread holder([&] {
    for (int i = 0; i < 20000; ++i) {
      CriticalSectionLock outer(section);
      CriticalSectionLock inner(section);
    }
    done.store(true);
  });
  int highest = 0;
  while (!done.load()) {
    const int count = section.getCount();
    EXPECT_GE(count, 0);
    // The holder may finish before the first look, so highest can stay 0 and only its upper limit
    // is checked.
    highest = std::max(highest, count);
  }
  holder.join();
  // One thread holds at most two nested entries.
  EXPECT_LE(highest, 2);
  EXPECT_EQ(section.getCount(), 0);
}

TEST(LockedCounterTest, NeverGoesBelowZero) {
  LockedCounter counter;
  // At zero a decrement leaves the count alone, so the next increment gives 1 and not 0.
  EXPECT_EQ(counter.decrement(), 0);
  EXPECT_EQ(counter.increment(), 1);
  EXPECT_EQ(counter.increment(), 2);
  EXPECT_EQ(counter.decrement(), 1);
  EXPECT_EQ(counter.decrement(), 0);
  EXPECT_EQ(counter.decrement(), 0);
  EXPECT_EQ(counter.getCount(), 0);
}

class Incrementer : public Runnable {
 public:
  Incrementer(LockedCounter& counter, volatile LONG& atomic) : counter(counter), atomic(atomic) {}
  DWORD run() override {
    for (int i = 0; i < 10000; ++i) {
      counter.increment();
      atomicIncrement(&atomic);
    }
    return 0;
  }
  // References to the test's own variables: these must outlive the thread that runs this body.
  LockedCounter& counter;
  volatile LONG& atomic;
};

TEST(LockedCounterTest, ThreadsLoseNoCount) {
  LockedCounter counter;
  volatile LONG atomic = 0;
  // Each Thread gets a bare pointer to its body. Holding the bodies by unique_ptr keeps their
  // addresses when the vector grows, and declaring them before the threads destroys them after.
  std::vector<std::unique_ptr<Incrementer>> bodies;
  std::vector<std::unique_ptr<Thread>> threads;
  for (int i = 0; i < 4; ++i) {
    bodies.push_back(std::make_unique<Incrementer>(counter, atomic));
    threads.push_back(std::make_unique<Thread>(bodies.back().get()));
    threads.back()->start();
  }
  threads.clear();  // joins
  // 4 threads of 10000 rounds each; a lost update would leave less.
  EXPECT_EQ(counter.getCount(), 40000);
  EXPECT_EQ(atomic, 40000);
  EXPECT_EQ(atomicDecrement(&atomic), 39999);
}

}  // namespace
