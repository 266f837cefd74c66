#include "export/Common/Mutex.h"

#include "export/Common/Event.h"
#include "export/Common/InterProcessLock.h"
#include "export/Common/MutexLock.h"
#include "export/Common/Thread.h"
#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr DWORD kBound = 10000;

class Call : public Runnable {
 public:
  explicit Call(std::function<DWORD()> body) : body(std::move(body)) {}
  DWORD run() override { return body(); }
  std::function<DWORD()> body;
};

// Runs the body on another thread and answers its result.
DWORD onOtherThread(std::function<DWORD()> body) {
  Call call(std::move(body));
  Thread thread(&call);
  thread.startAndWait();
  DWORD code = 0;
  thread.getExitCode(code);
  return code;
}

TEST(MutexTest, AcquireZeroNeverTries) {
  Mutex mutex(false, "", false);
  EXPECT_FALSE(mutex.acquire(0));
  EXPECT_EQ(onOtherThread([&] { return mutex.acquire(1) ? 1u : 0u; }), 1u) << "the mutex was left free";
}

TEST(MutexTest, ReleaseGivesBackEveryAcquisitionOfTheOwnerOnly) {
  Mutex mutex(false, "CommonTestMutex", true);
  ASSERT_TRUE(mutex.acquire(kBound));
  ASSERT_TRUE(mutex.acquire(kBound));
  // Another thread's release does nothing: it still cannot get it.
  EXPECT_EQ(onOtherThread([&] {
              mutex.release();
              return mutex.acquire(10) ? 1u : 0u;
            }),
            0u);
  mutex.release();  // both acquisitions at once
  EXPECT_EQ(onOtherThread([&] {
              const bool got = mutex.acquire(kBound);
              mutex.release();
              return got ? 1u : 0u;
            }),
            1u);
}

TEST(MutexTest, InitialOwnerIsCounted) {
  Mutex mutex(true, "CommonTestOwned", false);
  EXPECT_EQ(onOtherThread([&] { return mutex.acquire(10) ? 1u : 0u; }), 0u);
  mutex.release();
  EXPECT_EQ(onOtherThread([&] {
              const bool got = mutex.acquire(kBound);
              mutex.release();
              return got ? 1u : 0u;
            }),
            1u);
}

TEST(MutexTest, AbandonedMutexIsObtained) {
  Mutex mutex(false, "CommonTestAbandoned", false);
  // The other thread ends holding it.
  onOtherThread([&] { return mutex.acquire(kBound) ? 1u : 0u; });
  EXPECT_TRUE(mutex.acquire(kBound));
  mutex.release();
}

TEST(MutexTest, ScopedLocks) {
  Mutex unnamed(false, "", false);
  try {
    InterProcessLock lock(unnamed);
    FAIL() << "locked an unnamed mutex";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "InterProcessLock has no name");
    EXPECT_EQ(e.getCode(), 0);
  }
  Mutex named(false, "CommonTestScoped", true);
  {
    InterProcessLock lock(named);
    EXPECT_EQ(onOtherThread([&] { return named.acquire(10) ? 1u : 0u; }), 0u);
  }
  {
    MutexLock lock(named, 0);  // 0 means a real attempt of 1 ms
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(onOtherThread([&] {
                MutexLock other(named, 10);
                return other.isLocked() ? 1u : 0u;
              }),
              0u);
  }
  EXPECT_EQ(onOtherThread([&] {
              MutexLock other(named, static_cast<int>(kBound));
              return other.isLocked() ? 1u : 0u;
            }),
            1u);
}

TEST(MutexTest, NamedMutexesOfOneNameAreOneObject) {
  Mutex first(false, "CommonTestShared", true);
  Mutex second(false, "CommonTestShared", true);
  ASSERT_TRUE(first.acquire(kBound));
  EXPECT_EQ(onOtherThread([&] { return second.acquire(10) ? 1u : 0u; }), 0u);
  first.release();
}

}  // namespace
