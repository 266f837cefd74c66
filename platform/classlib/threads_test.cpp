// Threads begun through the class library: workers, CWinThread classes
// made by name with their own message loop, and the locks between them.
#include "platform/classlib/classlib.h"

#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Milliseconds: a stuck thread fails the test after ten seconds instead of hanging it.
constexpr DWORD kBound = 10000;

// The counter is a plain int guarded by the mutex alone. The two flags are atomic because they
// must work even if that lock fails.
struct Shared {
  CMutex mutex;
  int counter = 0;
  std::atomic<bool> inside{false};
  std::atomic<bool> overlapped{false};
};

UINT countUnderLock(LPVOID argument) {
  auto* shared = static_cast<Shared*>(argument);
  for (int i = 0; i < 200; ++i) {
    // Taken anew in each pass, so the threads can alternate and compete for the mutex.
    CSingleLock lock(&shared->mutex, TRUE);
    // exchange returns the earlier value; true means another thread was between the two stores at
    // that moment.
    if (shared->inside.exchange(true)) shared->overlapped = true;
    ++shared->counter;
    shared->inside = false;
  }
  // The exit code carries the result back: 7 when the worker has a thread object, 0 when not.
  return AfxGetThread() ? 7 : 0;
}

TEST(AfxBeginThreadTest, WorkersRunUnderTheirOwnThreadObjectAndShareALock) {
  ASSERT_EQ(AfxGetThread(), nullptr);
  Shared shared;
  CWinThread* threads[4] = {};
  for (CWinThread*& thread : threads) {
    // Suspended so that auto-deletion can be turned off before the thread runs; otherwise the
    // handle waited on below could vanish with the object.
    thread = AfxBeginThread(&countUnderLock, &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
  }
  // Making the objects did not make them the creator's thread object.
  EXPECT_EQ(AfxGetThread(), nullptr);
  // ResumeThread returns the previous suspend count, so 1 means the thread had not started yet.
  for (CWinThread* thread : threads) EXPECT_EQ(thread->ResumeThread(), 1u);
  for (CWinThread* thread : threads) {
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kBound), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 7u);
    delete thread;
  }
  // Four threads of 200 passes each; a lost update would leave fewer than 800.
  EXPECT_EQ(shared.counter, 800);
  EXPECT_FALSE(shared.overlapped);
}

// CreateObject passes no arguments, so a test hands over its events and the refuse switch through
// statics, which it must set before the thread starts.
class QueueThread : public CWinThread {
 public:
  DECLARE_DYNCREATE(QueueThread)
  static CEvent* started;
  static CEvent* gone;
  static std::atomic<int> alive;
  static std::atomic<bool> refuse;
  QueueThread() { ++alive; }
  ~QueueThread() override {
    // Counted down before the signal, so a test woken by the event reads the final number.
    --alive;
    if (gone) gone->SetEvent();
  }
  BOOL InitInstance() override {
    ownThread = AfxGetThread() == this;
    MSG peek;
    ::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
    // Signalled only after the peek, since posting to a thread without a message queue fails.
    started->SetEvent();
    return !refuse;
  }
  BOOL PreTranslateMessage(MSG* message) override {
    // TRUE marks the message as handled, so the loop does not dispatch it.
    if (message->message == WM_APP) return ++seen, TRUE;
    return CWinThread::PreTranslateMessage(message);
  }
  // Combines both results: 100 plus the messages seen, or -1 when InitInstance ran under another
  // thread object.
  int ExitInstance() override { return ownThread ? 100 + seen : -1; }
  int seen = 0;
  bool ownThread = false;
};
IMPLEMENT_DYNCREATE(QueueThread, CWinThread)
CEvent* QueueThread::started = nullptr;
CEvent* QueueThread::gone = nullptr;
std::atomic<int> QueueThread::alive{0};
std::atomic<bool> QueueThread::refuse{false};

TEST(AfxBeginThreadTest, AThreadClassMadeByNameRunsItsLoopUntilQuit) {
  CEvent started;
  QueueThread::started = &started;
  QueueThread::refuse = false;
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(QueueThread), THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(AfxGetThread(), nullptr);
  EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_TRUE(started.Lock(kBound));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PostThreadMessageA(thread->m_nThreadID, WM_APP, 0, 0));
  // Posted last, so the three messages ahead of it are counted before the loop ends, which gives
  // exit code 103.
  EXPECT_TRUE(PostThreadMessageA(thread->m_nThreadID, WM_QUIT, 0, 0));
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kBound), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(*thread, &code));
  EXPECT_EQ(code, 103u);
  delete thread;
  EXPECT_EQ(QueueThread::alive, 0);
}

TEST(AfxBeginThreadTest, ARefusedStartEndsWithExitInstanceAndFreesTheObject) {
  CEvent started;
  CEvent gone;
  QueueThread::started = &started;
  QueueThread::gone = &gone;
  QueueThread::refuse = true;
  // Starts at once and deletes itself, so the pointer may only be compared with null, never
  // followed.
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(QueueThread));
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(started.Lock(kBound));
  // The auto-deleting object goes with its thread.
  ASSERT_TRUE(gone.Lock(kBound));
  EXPECT_EQ(QueueThread::alive, 0);
  // The event is a local of this test, and a later QueueThread destructor would signal it after it
  // is destroyed.
  QueueThread::gone = nullptr;
  QueueThread::refuse = false;

  // Only creatable CWinThread classes make threads.
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWinThread)), nullptr);
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);
  // The cast picks the worker overload; a bare nullptr would fit both.
  EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
}

TEST(CSingleLockTest, TimesOutOnAHeldMutexAndUnlocksOnceAtScopeEnd) {
  CMutex mutex;
  struct Args {
    CMutex* mutex;
    CEvent taken;
    CEvent release;
  } args{&mutex, CEvent(), CEvent()};
  // The mutex must be held by another thread, because its owner could take it again without
  // waiting.
  CWinThread* holder = AfxBeginThread(
      [](LPVOID argument) -> UINT {
        auto* a = static_cast<Args*>(argument);
        CSingleLock lock(a->mutex, TRUE);
        a->taken.SetEvent();
        a->release.Lock(kBound);
        return 0;
      },
      &args, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(holder, nullptr);
  holder->m_bAutoDelete = FALSE;
  holder->ResumeThread();
  ASSERT_TRUE(args.taken.Lock(kBound));
  CSingleLock mine(&mutex);
  EXPECT_FALSE(mine.Lock(20));
  EXPECT_FALSE(mine.IsLocked());
  args.release.SetEvent();
  // The holder's lock is released as its procedure returns, so the mutex is free once the thread
  // has ended.
  ASSERT_EQ(WaitForSingleObject(holder->m_hThread, kBound), WAIT_OBJECT_0);
  delete holder;
  EXPECT_TRUE(mine.Lock(kBound));
  // A timeout of 0 succeeds because the lock answers from its own flag without waiting on the
  // mutex.
  EXPECT_TRUE(mine.Lock(0));  // already held: no second count
  EXPECT_TRUE(mine.Unlock());
  EXPECT_FALSE(mine.IsLocked());
  EXPECT_TRUE(mine.Unlock());  // nothing held: nothing released
}

}  // namespace
