#include "export/Common/Thread.h"

#include "export/Common/Event.h"
#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr DWORD kBound = 10000;

// Runs until told to stop, waking on its own event.
class WaitingRunnable : public Runnable {
 public:
  DWORD run() override {
    running.set();
    while (!isStopRequested()) wake.wait(INFINITE);
    return 7;
  }
  void requestStop() override {
    Runnable::requestStop();
    wake.set();
  }
  Event running{true, false};
  Event wake{false, false};
};

// Told to stop, it does not listen: it waits for its release event only.
class DeafRunnable : public Runnable {
 public:
  DWORD run() override {
    running.set();
    release.wait(INFINITE);
    finished.store(true);
    done.set();
    return 0;
  }
  Event running{true, false};
  Event release{true, false};
  Event done{true, false};
  std::atomic<bool> finished{false};
};

class ValueRunnable : public Runnable {
 public:
  explicit ValueRunnable(DWORD value) : value(value) {}
  DWORD run() override {
    ranOn = GetCurrentThreadId();
    return value;
  }
  DWORD value;
  DWORD ranOn = 0;
};

class ThrowingRunnable : public Runnable {
 public:
  DWORD run() override { THROW_WIN32("ThrowingRunnable::run()", 31); }
};

TEST(ThreadTest, StartReturnsWhileRunAndStopEndsIt) {
  WaitingRunnable runnable;
  Thread thread(&runnable);
  HANDLE handle = nullptr;
  EXPECT_FALSE(thread.getHandle(handle));
  thread.start();
  ASSERT_TRUE(runnable.running.wait(kBound));
  EXPECT_TRUE(thread.getHandle(handle));
  DWORD code = 0;
  EXPECT_FALSE(thread.getExitCode(code));  // still active
  EXPECT_FALSE(thread.wait(0));
  EXPECT_TRUE(thread.stop(kBound));
  ASSERT_TRUE(thread.getExitCode(code));
  EXPECT_EQ(code, 7u);
}

TEST(ThreadTest, StartAndWaitReturnsAfterRunOnAnotherThread) {
  ValueRunnable runnable(42);
  Thread thread(&runnable);
  thread.startAndWait();
  EXPECT_NE(runnable.ranOn, 0u);
  EXPECT_NE(runnable.ranOn, GetCurrentThreadId());
  DWORD code = 0;
  ASSERT_TRUE(thread.getExitCode(code));
  EXPECT_EQ(code, 42u);
}

TEST(ThreadTest, TheThreadIdIsTheOneTheThreadSees) {
  ValueRunnable runnable(5);
  Thread thread(&runnable);
  EXPECT_EQ(thread.getThreadId(), 0u);
  HANDLE handle = thread.launch();
  ASSERT_NE(handle, nullptr);
  // Asked for at once, before the new thread may have run at all.
  const DWORD id = thread.getThreadId();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(handle), id);
  ASSERT_TRUE(thread.wait(kBound));
  EXPECT_EQ(runnable.ranOn, id);
  EXPECT_EQ(thread.getThreadId(), id);  // still known after the end
}

TEST(ThreadTest, LaunchGivesTheHandleAndStartsOnlyOnce) {
  ValueRunnable runnable(3);
  Thread thread(&runnable);
  HANDLE handle = thread.launch();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(WaitForSingleObject(handle, kBound), WAIT_OBJECT_0);
  EXPECT_TRUE(thread.wait(0));
  EXPECT_THROW(thread.start(), Win32Exception);
}

TEST(ThreadTest, AnExceptionInRunBecomesTheExitCode) {
  ThrowingRunnable runnable;
  Thread thread(&runnable);
  thread.startAndWait();
  DWORD code = 0;
  ASSERT_TRUE(thread.getExitCode(code));
  EXPECT_EQ(code, ERROR_GEN_FAILURE);
}

// runHere is a thread body without the thread: the caller's own thread runs
// the runnable, and an exception comes back as a code as it would from a
// thread.
TEST(ThreadTest, RunHereRunsOnTheCallersThreadWithTheBodysResults) {
  ValueRunnable value(42);
  EXPECT_EQ(Thread::runHere(&value), 42u);
  EXPECT_EQ(value.ranOn, GetCurrentThreadId());
  ThrowingRunnable throwing;
  EXPECT_EQ(Thread::runHere(&throwing), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(Thread::runHere(nullptr), 0u);
}

// The destructor must join even a thread that ignores the request to stop,
// whether the request went through the Thread or to the runnable directly.
TEST(ThreadTest, DestructorWaitsForAThreadThatIgnoresStop) {
  for (bool throughThread : {true, false}) {
    SCOPED_TRACE(throughThread ? "stop() timed out" : "runnable told directly");
    auto runnable = std::make_unique<DeafRunnable>();
    auto thread = std::make_unique<Thread>(runnable.get());
    thread->start();
    ASSERT_TRUE(runnable->running.wait(kBound));
    if (throughThread) EXPECT_FALSE(thread->stop(50));
    else runnable->requestStop();

    Event destroyed(true, false);
    std::atomic<bool> finishedWhenDestroyed{false};
    std::thread destroyer([&] {
      thread.reset();
      finishedWhenDestroyed.store(runnable->finished.load());
      destroyed.set();
    });
    // Still blocked in the destructor while run() goes on.
    EXPECT_FALSE(destroyed.wait(100));
    runnable->release.set();
    EXPECT_TRUE(destroyed.wait(kBound));
    EXPECT_TRUE(finishedWhenDestroyed.load());
    destroyer.join();
  }
}

TEST(ThreadTest, ADetachedThreadIsLeftToFinishOnItsOwn) {
  auto runnable = std::make_unique<DeafRunnable>();
  {
    Thread thread(runnable.get());
    thread.start();
    ASSERT_TRUE(runnable->running.wait(kBound));
    EXPECT_FALSE(thread.stop(50));
    thread.detach();
    // Leaving the scope returns although run() goes on.
  }
  EXPECT_FALSE(runnable->finished.load());
  // Let the thread finish before its runnable goes.
  runnable->release.set();
  EXPECT_TRUE(runnable->done.wait(kBound));
  EXPECT_TRUE(runnable->finished.load());
}

}  // namespace
