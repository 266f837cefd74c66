/*
 * Exercises the Win32 thread calls as a program would: starting, waiting, exit codes, suspension,
 * priorities and pseudo-handles. Tests that need a thread held at a known point run gatedBody over
 * a Gate: the thread sets one event when it runs and stays until the other is set. The thread uses
 * the Gate through a bare pointer, so a test must set finish and wait for the thread before the
 * Gate leaves scope. Checks of an error code clear the last error first, so that a stale code
 * cannot pass.
 */
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Both events are manual-reset: started can be waited for again after it was seen, and a finish
// set before the thread waits is not lost.
struct Gate {
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ~Gate() {
    CloseHandle(started);
    CloseHandle(finish);
  }
};

DWORD gatedBody(LPVOID parameter) {
  auto* gate = static_cast<Gate*>(parameter);
  SetEvent(gate->started);
  // The limit lets the thread end by itself when a failed test never sets finish; the code is 42
  // either way.
  WaitForSingleObject(gate->finish, 10000);
  return 42;
}

TEST(KernelThreads, ExitCodeIsStillActiveWhileRunning) {
  Gate gate;
  DWORD id = 0;
  // Passing &id makes the creator wait until the new thread has reported its id, so id is filled
  // when the call returns. A stack size counts only when it is above the system's default.
  HANDLE thread = CreateThread(nullptr, 4096, gatedBody, &gate, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(thread), id);
  ASSERT_EQ(WaitForSingleObject(gate.started, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // A zero time-out only polls, so a running thread answers WAIT_TIMEOUT at once.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  SetEvent(gate.finish);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  // An ended thread stays signalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(KernelThreads, AThreadStartedWithoutItsIdStillTellsIt) {
  // Static, because a lambda that converts to a plain function pointer cannot capture locals.
  static std::atomic<DWORD> seen{0};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        seen = GetCurrentThreadId();
        return 0;
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Nobody asked for the id at creation, so this call may have to wait for the thread's own
  // report.
  const DWORD id = GetThreadId(thread);
  EXPECT_NE(id, 0u);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(seen.load(), id);
  // The id outlives the thread, as it is kept with the object behind the handle.
  EXPECT_EQ(GetThreadId(thread), id);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(KernelThreads, ExitThreadSetsTheCodeAndRunsDestructors) {
  static std::atomic<bool> destroyed{false};
  struct Witness {
    ~Witness() { destroyed = true; }
  };
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        Witness witness;
        // ExitThread stores 7 and unwinds the stack through pthread_exit. Witness is in an inner
        // frame, so it is destroyed before the outer frame signals the thread's end, and the wait
        // below cannot return too early.
        ExitThread(7);
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(destroyed.load());
  CloseHandle(thread);
}

TEST(KernelThreads, BeginThreadEx) {
  unsigned id = 0;
  static unsigned value = 9;
  const std::uintptr_t handle = _beginthreadex(
      nullptr, 4096, [](void* argument) -> unsigned { return *static_cast<unsigned*>(argument) + 1; }, &value, 0,
      &id);
  ASSERT_NE(handle, 0u);
  EXPECT_NE(id, 0u);
  HANDLE thread = reinterpret_cast<HANDLE>(handle);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 10u);
  CloseHandle(thread);
}

TEST(KernelThreads, CreateSuspendedStartsOnResume) {
  Gate gate;
  DWORD id = 0;
  // The id is known even now: a suspended thread does start, reports its id and only then waits
  // for its suspend count to reach 0.
  HANDLE thread = CreateThread(nullptr, 0, gatedBody, &gate, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  // Both calls return the count from before the change: this one goes from 1 to 2, the two resumes
  // below from 2 to 1 and from 1 to 0, and only the last lets the body run.
  EXPECT_EQ(SuspendThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(gate.started, 20), WAIT_TIMEOUT);
  EXPECT_EQ(ResumeThread(thread), 2u);
  EXPECT_EQ(WaitForSingleObject(gate.started, 20), WAIT_TIMEOUT);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(gate.started, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(ResumeThread(thread), 0u);
  // A running thread cannot be suspended here.
  SetLastError(0);
  EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  SetEvent(gate.finish);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(KernelThreads, PrioritiesAreRecorded) {
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 0, gatedBody, &gate, 0, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  for (int priority : {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_TIME_CRITICAL}) {
    EXPECT_TRUE(SetThreadPriority(thread, priority));
    EXPECT_EQ(GetThreadPriority(thread), priority);
  }
  SetLastError(0);
  // 5 lies between THREAD_PRIORITY_HIGHEST (2) and THREAD_PRIORITY_TIME_CRITICAL (15) but is no
  // named level, so it is refused.
  EXPECT_FALSE(SetThreadPriority(thread, 5));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
  SetEvent(gate.finish);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);

  // Expects the default class, so nothing may have changed this process's class earlier; the test
  // itself leaves it at HIGH_PRIORITY_CLASS.
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
  EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), HIGH_PRIORITY_CLASS);
  SetLastError(0);
  EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x12345));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(KernelThreads, CurrentThreadPseudoHandleIsWaitableOnceDuplicated) {
  HANDLE own = nullptr;
  DWORD id = 0;
  // A std::thread is not started by CreateThread: its object is made when the pseudo-handle is
  // first resolved, and ended with code 0 when its thread-local state is destroyed.
  std::thread plain([&] {
    id = GetCurrentThreadId();
    // A pseudo-handle means whichever thread uses it; only the duplicate still names this thread
    // once the main thread holds it.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &own, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  });
  plain.join();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(GetThreadId(own), id);
  EXPECT_EQ(WaitForSingleObject(own, 10000), WAIT_OBJECT_0);
  // Starts at 1 so that the expected 0 must really be written.
  DWORD code = 1;
  EXPECT_TRUE(GetExitCodeThread(own, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(own);
  // The pseudo-handle of the running thread answers STILL_ACTIVE.
  EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
}

TEST(KernelThreads, BadArguments) {
  SetLastError(0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD code = 0;
  SetLastError(0);
  // An event handle is valid but of the wrong kind, which counts as an invalid handle.
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeThread(GetCurrentThread(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_EQ(GetThreadPriority(event), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);
}

}  // namespace
