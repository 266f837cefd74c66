/*
 * Checks the Win32 wait calls through open handles: events, mutexes, semaphores, waits on several
 * objects and the waiter counts kept in the object table. Many checks poll with a time-out of
 * zero, which reads an object's state without blocking. A successful poll also takes what it finds
 * (an auto-reset signal, a semaphore unit, a hold on a mutex), so the order of checks matters.
 * Mutexes belong to threads, so whether one is free is asked from a second thread. A start event
 * shows only that a thread is running; the waiter count, read under the table's lock, shows that
 * it is parked.
 */
#include "platform/kernel/kernel.h"

#include "platform/kernel/ObjectTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Closes the handle at the end of the test.
struct Handle {
  HANDLE value = nullptr;
  explicit Handle(HANDLE h) : value(h) {}
  ~Handle() {
    // The Create calls answer null on failure, so a failed creation leaves nothing to close here.
    if (value) CloseHandle(value);
  }
  // A copy would close the same handle a second time when it is destroyed.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  // Lets the wrapper be passed to the calls and put into HANDLE arrays. Such an array holds plain
  // values, so the wrappers must outlive it.
  operator HANDLE() const { return value; }
};

// Runs a function on another thread and answers its result (a wait result
// taken by a thread that does not own what the test thread owns).
DWORD onOtherThread(const std::function<DWORD()>& body) {
  DWORD result = 0;
  // The join orders the write of the result before the read. It also means the thread has ended
  // when the caller goes on, so a mutex the body took and did not release is abandoned by then.
  std::thread([&] { result = body(); }).join();
  return result;
}

// ------------------------------------------------------------- events

struct EventCase {
  const char* name;
  BOOL manualReset;
  BOOL initialState;
  // Operations: 'w' wait 0 ms expecting signalled, 't' wait 0 ms expecting
  // time-out, 's' set, 'r' reset.
  const char* script;
};

// In "sswt" the second set finds the event already signalled and adds nothing: the first wait
// takes the signal and the next one times out. In "tswwwrt" three waits pass on one set, and only
// the reset makes the last one time out.
const EventCase kEventCases[] = {
    {"auto reset, unsignalled", FALSE, FALSE, "ttswt"},
    {"auto reset, signalled", FALSE, TRUE, "wt"},
    {"auto reset satisfies one wait per set", FALSE, FALSE, "swtswt"},
    {"auto reset, set twice is one signal", FALSE, FALSE, "sswt"},
    {"manual reset stays signalled", TRUE, FALSE, "tswwwrt"},
    {"manual reset, signalled", TRUE, TRUE, "wwrtsww"},
    {"reset of an unsignalled event", FALSE, FALSE, "rtsrt"},
};

TEST(KernelEvents, StateTable) {
  for (const auto& c : kEventCases) {
    SCOPED_TRACE(c.name);
    Handle event(CreateEventA(nullptr, c.manualReset, c.initialState, nullptr));
    ASSERT_NE(event.value, nullptr);
    // The steps of a script share one event, so each starts from the state that the step before it
    // left behind.
    for (const char* step = c.script; *step; ++step) {
      // Several steps fail on the same source line, so the trace gives the letter and its offset
      // in the script.
      SCOPED_TRACE(std::string("step ") + *step + " at " + std::to_string(step - c.script));
      switch (*step) {
        case 'w': EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0); break;
        case 't': EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); break;
        case 's': EXPECT_TRUE(SetEvent(event)); break;
        case 'r': EXPECT_TRUE(ResetEvent(event)); break;
      }
    }
  }
}

TEST(KernelEvents, SetWakesAWaitingThread) {
  Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  Handle started(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  DWORD result = 0;
  std::thread waiter([&] {
    SetEvent(started);
    result = WaitForSingleObject(event, 10000);
  });
  // This does not prove that the waiter is already waiting. The set may come first, and the test
  // passes either way, because an auto-reset event stays signalled until one wait takes it.
  ASSERT_EQ(WaitForSingleObject(started, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(SetEvent(event));
  // The result is a plain DWORD, so it may be read only after the join has ordered it behind the
  // waiter's write.
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  // The auto-reset event was consumed by the waiter.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(KernelEvents, ManualResetReleasesAllWaiters) {
  Handle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      if (WaitForSingleObject(event, 10000) == WAIT_OBJECT_0) ++woken;
    });
  // Threads that reach their wait after this call still get through, since a manual-reset event
  // stays signalled. The expected count of 4 therefore does not depend on how many are parked by
  // now.
  SetEvent(event);
  for (auto& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 4);
}

TEST(KernelEvents, TimeoutIsHonoured) {
  Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  // Timed by the precise clock: the tick count is a coarse one, which a busy
  // machine may update late.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
  // Only the lower bound is checked. A loaded machine may wake the thread late, but the wait must
  // not end before its 30 ms are over.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
}

// ------------------------------------------------------------ mutexes

TEST(KernelMutexes, RecursionAndNotOwner) {
  Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
  ASSERT_NE(mutex.value, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  // The owner can take the mutex again without blocking. It now has two holds and needs two
  // releases.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  // Another thread can neither take nor release it.
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
  EXPECT_EQ(onOtherThread([&] {
              // The last error belongs to the calling thread, so it is cleared and read on the
              // thread whose release fails.
              SetLastError(0);
              return ReleaseMutex(mutex) ? DWORD{0} : GetLastError();
            }),
            ERROR_NOT_OWNER);
  EXPECT_TRUE(ReleaseMutex(mutex));
  // One of the two holds is still left, so the mutex stays closed to other threads.
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Released as often as taken: a third release is refused.
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  EXPECT_EQ(onOtherThread([&] {
              const DWORD r = WaitForSingleObject(mutex, 0);
              // Given back before the thread ends; otherwise the mutex would be left abandoned.
              ReleaseMutex(mutex);
              return r;
            }),
            WAIT_OBJECT_0);
}

TEST(KernelMutexes, InitialOwner) {
  Handle mutex(CreateMutexA(nullptr, TRUE, nullptr));
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
  // Creating the mutex as its initial owner counts as one hold, so a single release frees it.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(onOtherThread([&] {
              const DWORD r = WaitForSingleObject(mutex, 0);
              ReleaseMutex(mutex);
              return r;
            }),
            WAIT_OBJECT_0);
}

TEST(KernelMutexes, AbandonedByAThreadThatEnds) {
  Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
  // A thread of the layer and a plain C++ thread both leave it abandoned.
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  // The new owner holds it normally; the abandonment is reported once.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));

  // A lambda without captures converts to a thread start function, so the mutex has to travel
  // through the LPVOID argument. The wait result comes back as the thread's exit code.
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID m) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(m), 0); }, mutex.value, 0,
      nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  // Starts at 1 because WAIT_OBJECT_0 is 0: a code that was never written would otherwise look
  // like success.
  DWORD code = 1;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, WAIT_OBJECT_0);
  CloseHandle(thread);
  // Already abandoned when the thread's handle is signalled: no wait needed.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(KernelMutexes, WaiterGetsAbandonedMutexWhenOwnerEnds) {
  Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
  Handle owned(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  Handle finish(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::thread owner([&] {
    WaitForSingleObject(mutex, 0);
    SetEvent(owned);
    // The thread ends after this without releasing the mutex, which is what abandons it.
    WaitForSingleObject(finish, 10000);
  });
  // Without this the waiter could get the mutex before the owner does and report a normal wait.
  ASSERT_EQ(WaitForSingleObject(owned, 10000), WAIT_OBJECT_0);
  DWORD result = 0;
  std::thread waiter([&] {
    result = WaitForSingleObject(mutex, 10000);
    // An abandoned mutex is still granted to the waiter, so it has a hold to give back.
    ReleaseMutex(mutex);
  });
  // The waiter may be parked by now or may arrive after the owner has ended. Both ways must report
  // the abandonment.
  SetEvent(finish);
  owner.join();
  waiter.join();
  EXPECT_EQ(result, WAIT_ABANDONED);
}

// --------------------------------------------------------- semaphores

TEST(KernelSemaphores, CountsAndLimits) {
  // Two units of at most three. The first two waits bring the count to 1 and then 0, the third
  // finds nothing, and the release of 2 then reports a previous count of 0.
  Handle semaphore(CreateSemaphoreA(nullptr, 2, 3, nullptr));
  ASSERT_NE(semaphore.value, nullptr);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(previous, 0);
  // Above the maximum: refused, count unchanged.
  SetLastError(0);
  // The count is 2 here, so two more would make 4, above the maximum of 3. The whole release is
  // refused; it does not add the one unit that would still fit.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 2);
  SetLastError(0);
  // Releasing zero units is an error, not a call without effect.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The two refused releases added nothing, so three units can be taken and a fourth wait times
  // out.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

TEST(KernelSemaphores, BadCountsAreRefused) {
  // The rows cover a maximum of zero, a negative initial count, an initial count above the maximum
  // and a negative maximum.
  const struct {
    LONG initial;
    LONG maximum;
  } cases[] = {{0, 0}, {-1, 5}, {6, 5}, {0, -1}};
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CreateSemaphoreA(nullptr, c.initial, c.maximum, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST(KernelSemaphores, ReleaseWakesWaitersOneEach) {
  Handle semaphore(CreateSemaphoreA(nullptr, 0, 1000, nullptr));
  std::atomic<int> taken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      if (WaitForSingleObject(semaphore, 10000) == WAIT_OBJECT_0) ++taken;
    });
  // One call releases three units for three threads, whether they are parked or still on their
  // way. The poll at the end shows that no unit was left over.
  ReleaseSemaphore(semaphore, 3, nullptr);
  for (auto& t : waiters) t.join();
  EXPECT_EQ(taken.load(), 3);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

// -------------------------------------------------- multiple objects

TEST(KernelWaits, AnyAnswersTheLowestSignalledIndex) {
  Handle a(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  Handle b(CreateEventA(nullptr, TRUE, TRUE, nullptr));
  Handle c(CreateEventA(nullptr, TRUE, TRUE, nullptr));
  HANDLE handles[] = {a, b, c};
  // The first event is unsignalled and the other two are signalled, so the lower of their indexes,
  // 1, is the answer.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(a);
  // The wait before this one took nothing from the manual-reset events, so all three are signalled
  // now and the position in the array decides.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0);
  ResetEvent(a);
  ResetEvent(b);
  ResetEvent(c);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(KernelWaits, AnyReportsAnAbandonedMutexByIndex) {
  Handle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
  std::thread([&] { WaitForSingleObject(mutex, 0); }).join();
  HANDLE handles[] = {event, mutex};
  // The event at index 0 stays unsignalled, so the abandoned mutex at index 1 completes the wait.
  // Its index is added to WAIT_ABANDONED_0, not to WAIT_OBJECT_0.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 1000), WAIT_ABANDONED_0 + 1);
  ReleaseMutex(mutex);
}

TEST(KernelWaits, AllTakesEverythingOrNothing) {
  Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
  Handle semaphore(CreateSemaphoreA(nullptr, 1, 2, nullptr));
  Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  HANDLE handles[] = {mutex, semaphore, event};
  // The event is missing: neither the mutex nor the semaphore is taken.
  EXPECT_EQ(onOtherThread([&] { return WaitForMultipleObjects(3, handles, TRUE, 20); }), WAIT_TIMEOUT);
  LONG previous = -1;
  // A previous count of 1 proves that the failed wait left the unit in place. This release makes
  // the count 2, and the single wait after it brings it back to 1 for the second half of the test.
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  // Had the failed wait kept the mutex, its thread would have abandoned it on ending, and this
  // wait would not answer WAIT_OBJECT_0.
  EXPECT_EQ(onOtherThread([&] {
              const DWORD r = WaitForSingleObject(mutex, 0);
              ReleaseMutex(mutex);
              return r;
            }),
            WAIT_OBJECT_0);
  // With everything there, all three are taken at once.
  SetEvent(event);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  // Asked from another thread, because the owner's own wait would succeed by recursion and prove
  // nothing.
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(KernelWaits, AllCompletesWhenTheLastObjectArrives) {
  // The first event is signalled from the start and the second is not, so the wait must leave the
  // first untouched until the second is set. The final poll finds that both were then taken.
  Handle a(CreateEventA(nullptr, FALSE, TRUE, nullptr));
  Handle b(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  Handle started(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  HANDLE handles[] = {a, b};
  DWORD result = 0;
  std::thread waiter([&] {
    SetEvent(started);
    result = WaitForMultipleObjects(2, handles, TRUE, 10000);
  });
  WaitForSingleObject(started, 10000);
  SetEvent(b);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
}

// Threads that take two mutexes together with wait-all and others that take
// them one at a time never see them half-taken.
TEST(KernelWaits, AllIsAtomicUnderContention) {
  Handle first(CreateMutexA(nullptr, FALSE, nullptr));
  Handle second(CreateMutexA(nullptr, FALSE, nullptr));
  HANDLE both[] = {first, second};
  int guarded = 0;  // changed only while holding both
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (t % 2 == 0) {
          if (WaitForMultipleObjects(2, both, TRUE, 10000) != WAIT_OBJECT_0) ++failures;
        } else {
          // These threads take first, then second. If a wait for both kept second while waiting
          // for first, the two kinds of thread would block each other until a time-out was counted
          // as a failure.
          if (WaitForSingleObject(first, 10000) != WAIT_OBJECT_0) ++failures;
          if (WaitForSingleObject(second, 10000) != WAIT_OBJECT_0) ++failures;
        }
        // Reading and writing in two steps can lose an increment if two threads are inside
        // together. Four threads of 200 rounds must therefore end at 800.
        const int seen = guarded;
        guarded = seen + 1;
        ReleaseMutex(second);
        ReleaseMutex(first);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(guarded, 800);
}

TEST(KernelWaits, SignalObjectAndWait) {
  Handle mutex(CreateMutexA(nullptr, TRUE, nullptr));
  Handle event(CreateEventA(nullptr, FALSE, TRUE, nullptr));
  // The signal releases the hold that came with creation, then the wait takes the event, which was
  // created signalled.
  EXPECT_EQ(SignalObjectAndWait(mutex, event, 0, FALSE), WAIT_OBJECT_0);
  EXPECT_EQ(onOtherThread([&] {
              const DWORD r = WaitForSingleObject(mutex, 0);
              ReleaseMutex(mutex);
              return r;
            }),
            WAIT_OBJECT_0);
  // Not the owner: the signal fails and nothing is waited for.
  SetLastError(0);
  EXPECT_EQ(SignalObjectAndWait(mutex, event, 0, FALSE), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
}

TEST(KernelWaits, BadArguments) {
  Handle event(CreateEventA(nullptr, TRUE, TRUE, nullptr));
  // The test relies on this value not naming an open handle.
  HANDLE notOpen = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x7FF0));
  // One entry more than a single wait accepts. The same array also serves the wait on 64 handles,
  // which must pass.
  HANDLE handles[65];
  for (auto& h : handles) h = event;
  HANDLE twice[] = {event, event};
  HANDLE withBad[] = {event, notOpen};
  const struct {
    const char* name;
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  } cases[] = {
      {"no handles", 0, handles, FALSE, ERROR_INVALID_PARAMETER},
      {"too many", 65, handles, FALSE, ERROR_INVALID_PARAMETER},
      {"null array", 1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
      {"one not open", 2, withBad, FALSE, ERROR_INVALID_HANDLE},
      {"same object twice, all", 2, twice, TRUE, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the row before left behind, so a call that fails without setting an error cannot
    // pass on the old value.
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(WaitForMultipleObjects(64, handles, FALSE, 0), WAIT_OBJECT_0);
  // Naming one object twice is refused only when waiting for all; waiting for any reports its
  // first index.
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);

  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(notOpen, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Calls on a handle of the wrong kind or a closed handle.
  Handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
  SetLastError(0);
  EXPECT_FALSE(SetEvent(mutex));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(0);
  EXPECT_FALSE(ReleaseSemaphore(event, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HANDLE closed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_TRUE(CloseHandle(closed));
  // The test creates no handle between the close and these calls, so it has not given the old
  // value a new object.
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(closed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(0);
  EXPECT_FALSE(SetEvent(closed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(KernelWaits, DuplicatedHandleNamesTheSameObject) {
  Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  // The signal is sent through the copy, which is then closed. Closing one handle leaves the
  // object and its state to the remaining handle.
  SetEvent(copy);
  EXPECT_TRUE(CloseHandle(copy));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
}

TEST(KernelWaits, LayerEventObjectsWaitThroughOtherHandles) {
  // A handle object of another module that is signalled through an event.
  struct Device : platform::HandleObject, platform::WaitableThroughEvent {
    std::shared_ptr<platform::HandleObject> event = platform::createEventObject(true, false);
    // A wait on the device's handle goes by the state of this event, so setting or resetting the
    // event changes what the device's handle answers.
    std::shared_ptr<platform::HandleObject> waitEvent() const override { return event; }
  };
  // The test keeps its own reference so that it can still reach the event once the device is
  // behind a handle.
  auto device = std::make_shared<Device>();
  Handle handle(platform::insertHandle(device));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(platform::setEventObject(device->event));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(platform::resetEventObject(device->event));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
  // Any other handle object cannot be waited on.
  struct Plain : platform::HandleObject {};
  Handle plain(platform::insertHandle(std::make_shared<Plain>()));
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(plain, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// ---------------------------------------- waits completed by the signaller

// True once `count` waits are registered on the object of the handle (a
// registered waiter is the one a signal completes), within ten seconds.
bool waitersRegistered(HANDLE handle, std::uint32_t count) {
  auto object = platform::kernel::kernelObjectOf(handle);
  // Without a kernel object there is nothing to count, so the answer comes at once and not after
  // ten seconds.
  if (!object) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      // The lock is held for one look only. The inner scope ends before the yield, so other
      // threads can use the table between two looks.
      platform::kernel::Locked locked(*object->table);
      if (locked.shared.objects[object->index].waiters >= count) return true;
    }
    std::this_thread::yield();
  }
  return false;
}

// Two threads parked on the same pair of objects: each signal completes one
// of them with the index of the signalled object and is consumed once.
TEST(KernelWaits, EachSignalCompletesOneParkedWaiterWithItsIndex) {
  Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  Handle semaphore(CreateSemaphoreA(nullptr, 0, 10, nullptr));
  HANDLE handles[] = {event, semaphore};
  std::array<DWORD, 2> results{};
  std::vector<std::thread> waiters;
  // The captured reference names an element of the array, so each thread fills its own slot even
  // after the loop has moved on.
  for (auto& result : results)
    waiters.emplace_back([&] { result = WaitForMultipleObjects(2, handles, FALSE, 10000); });
  // Both threads must be parked before the first signal. A thread arriving later could find the
  // object already signalled, and no signal would complete its wait.
  EXPECT_TRUE(waitersRegistered(event, 2));
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_TRUE(waitersRegistered(event, 1));
  EXPECT_TRUE(SetEvent(event));
  for (auto& waiter : waiters) waiter.join();
  // Which thread gets which signal is not fixed, so the answers are sorted: 0 for the event, then
  // 1 for the semaphore.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results[0], WAIT_OBJECT_0);
  EXPECT_EQ(results[1], WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_TIMEOUT);
}

// A waiter whose time runs out just as a signal completes its wait reports
// the signal: across many short waits no unit of a semaphore is lost or
// taken twice.
TEST(KernelWaits, ASignalRacingTheTimeOutIsNeverLost) {
  constexpr int kUnits = 2000;
  // The maximum equals the number of releases, so none is refused even if the consumer has taken
  // nothing yet.
  Handle semaphore(CreateSemaphoreA(nullptr, 0, kUnits, nullptr));
  std::atomic<int> taken{0};
  std::thread consumer([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline ends the loop if a unit goes missing, so the test fails on its count and does
    // not hang.
    while (taken.load() < kUnits && std::chrono::steady_clock::now() < deadline) {
      const DWORD result = WaitForSingleObject(semaphore, 1);
      if (result == WAIT_OBJECT_0) ++taken;
      else if (result != WAIT_TIMEOUT) break;
    }
  });
  for (int i = 0; i < kUnits; ++i) ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
  consumer.join();
  EXPECT_EQ(taken.load(), kUnits);
  // A unit counted twice would let the consumer stop at 2000 with one still in the semaphore, and
  // this poll would find it.
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

// Waits that the table cannot complete for the waiter (a mutex among the
// objects, all objects, one object twice) are still woken and re-checked.
TEST(KernelWaits, WaitsTheSignallerCannotCompleteAreStillWoken) {
  Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  Handle other(CreateEventA(nullptr, TRUE, TRUE, nullptr));
  Handle mutex(CreateMutexA(nullptr, TRUE, nullptr));  // held by this thread throughout
  // In the first row the mutex at index 0 stays held, so the event at index 1 gives the answer. In
  // the second, the other event is manual-reset and remains signalled. In the third, both entries
  // name one event and the lower index is reported.
  const struct {
    const char* name;
    std::vector<HANDLE> handles;
    BOOL waitAll;
    DWORD expected;
  } cases[] = {
      {"with a mutex held elsewhere", {mutex, event}, FALSE, WAIT_OBJECT_0 + 1},
      {"all", {other, event}, TRUE, WAIT_OBJECT_0},
      {"one object twice", {event, event}, FALSE, WAIT_OBJECT_0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD result = 0;
    std::thread waiter([&] {
      result = WaitForMultipleObjects(static_cast<DWORD>(c.handles.size()), c.handles.data(), c.waitAll, 10000);
    });
    // The event occurs in every row, so its waiter count tells when the thread is parked.
    EXPECT_TRUE(waitersRegistered(event, 1));
    EXPECT_TRUE(SetEvent(event));
    waiter.join();
    EXPECT_EQ(result, c.expected);
    // The wait took the signal once, even where the event was named twice, so the next row starts
    // with it unsignalled.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  }
  EXPECT_TRUE(ReleaseMutex(mutex));
}

}  // namespace
