// Message queues: order, filters, quit, sends between threads (nested in
// both directions), time-outs, timers, registered messages and the waits
// that mix messages with kernel objects.
#include "platform/user/user.h"

#include "platform/kernel/kernel.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using platform::user::testing::LoggingClass;
using platform::user::testing::WindowThread;

namespace {

// Checks the message queue functions through real windows, on the test's own thread and on helper
// threads that own windows. The fixture registers the class "Server", whose procedure answers a
// few private messages with values a test can compute beforehand, so a result tells which code ran
// and on which thread. Where timing matters, a kernel event first puts the other thread into a
// known state, and only then does the test send, post or wait. Later tests use classes that log
// what their windows receive, and feed input through the platform's own entry points for keys,
// mouse and system broadcasts.
constexpr UINT kAsk = WM_APP + 1;      // answer wParam * 2
constexpr UINT kAskBack = WM_APP + 2;  // send kAsk to the window in wParam, answer its result + 1
constexpr UINT kWhichThread = WM_APP + 3;
constexpr UINT kBlock = WM_APP + 4;    // wait on the event in wParam
constexpr UINT kReplyEarly = WM_APP + 5;

// Runs on the thread that owns the window, which is what the cross-thread tests rely on.
// kWhichThread packs two answers into one 64-bit LRESULT: the thread id in the low 32 bits, and
// bit 32 when the message came by a send from another thread.
LRESULT CALLBACK serverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kAsk:
      return static_cast<LRESULT>(wParam * 2);
    case kAskBack:
      // The nested send carries 21, so the window in wParam answers 42 and this returns 43. The
      // extra 1 shows that the answer passed through both procedures.
      return SendMessageA(reinterpret_cast<HWND>(wParam), kAsk, 21, 0) + 1;
    case kWhichThread:
      return static_cast<LRESULT>(GetCurrentThreadId()) + (InSendMessage() ? 0x100000000LL : 0);
    case kBlock:
      // Signalled before the wait, so whoever waits on the event in lParam knows that this thread
      // is inside the handler and takes no further messages. A zero lParam skips it.
      if (lParam) SetEvent(reinterpret_cast<HANDLE>(lParam));
      // The ten-second limit lets the thread go on even if a failed test never sets the event.
      WaitForSingleObject(reinterpret_cast<HANDLE>(wParam), 10000);
      return 7;
    case kReplyEarly:
      // The sender gets 55 here and goes on while this handler still runs. The 66 returned below
      // comes too late to reach it.
      ReplyMessage(55);
      WaitForSingleObject(reinterpret_cast<HANDLE>(wParam), 10000);
      return 66;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

class MessagesTest : public ::testing::Test {
 protected:
  // Runs before each test, and a failed assertion here keeps the test body from running, since
  // makeServer would find no class.
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = serverProc;
    windowClass.lpszClassName = "Server";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void TearDown() override { UnregisterClassA("Server", nullptr); }

  // A window belongs to the thread that creates it, so call this on the thread that is to handle
  // the messages. Tests pass it into a WindowThread for a remote window and call it directly for a
  // local one.
  static HWND makeServer() {
    return CreateWindowExA(0, "Server", "server", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(MessagesTest, PostedMessagesArriveInOrderAndQuitComesAfterThem) {
  LoggingClass logging("Posted");
  HWND window = CreateWindowExA(0, "Posted", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  for (UINT i = 0; i < 50; ++i) ASSERT_TRUE(PostMessageA(window, WM_APP, i, 0));
  // The quit is requested between the two batches, yet is due only when no posted message is left:
  // the ten messages posted after it still come first, which makes 60 before WM_QUIT.
  PostQuitMessage(3);
  for (UINT i = 50; i < 60; ++i) PostMessageA(window, WM_APP, i, 0);
  MSG message{};
  std::vector<WPARAM> seen;
  BOOL result = 0;
  // GetMessageA returns 0 for WM_QUIT and -1 for an error. The loop ends on both, and the check
  // for 0 after it tells them apart.
  while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
    DispatchMessageA(&message);
    if (message.message == WM_APP) seen.push_back(message.wParam);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  ASSERT_EQ(seen.size(), 60u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);
  DestroyWindow(window);
}

TEST_F(MessagesTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
  LoggingClass logging("Filtered");
  HWND a = CreateWindowExA(0, "Filtered", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExA(0, "Filtered", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "Filtered", "", WS_CHILD, 0, 0, 1, 1, a, nullptr, nullptr, nullptr);
  PostMessageA(a, WM_APP + 10, 1, 0);
  PostMessageA(b, WM_APP + 20, 2, 0);
  PostMessageA(child, WM_APP + 30, 3, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_APP + 40, 4, 0);
  MSG message{};
  // PM_NOREMOVE leaves the message queued, so the next call finds the same one. Only after that
  // removal does the third call find nothing for b.
  ASSERT_TRUE(PeekMessageA(&message, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&message, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  EXPECT_FALSE(PeekMessageA(&message, b, 0, 0, PM_REMOVE));
  // The range 25 to 45 covers both the child's message (30) and the thread message (40). The
  // child's was posted first, so it is the one returned.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_APP + 25, WM_APP + 45, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
  // A window filter takes its children's messages, never thread messages.
  EXPECT_FALSE(PeekMessageA(&message, child, WM_APP + 40, WM_APP + 40, PM_REMOVE));
  // A window handle of -1 selects only messages posted to the thread itself, which carry a null
  // hwnd.
  ASSERT_TRUE(PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 4u);
  EXPECT_EQ(message.hwnd, nullptr);
  // Of the four messages only the one for a is left, although it was posted first: the filters
  // before passed over it without removing it.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  // A handle that names no window makes GetMessageA fail at once with -1 instead of waiting for a
  // message.
  EXPECT_EQ(GetMessageA(&message, reinterpret_cast<HWND>(0x4242), 0, 0), -1);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MessagesTest, PostThreadMessageNeedsAQueueAndRefusesPointerMessages) {
  std::atomic<DWORD> id{0};
  // Manual-reset, and used for two signals in turn: first that the worker's id is stored, then
  // that its queue exists.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<WPARAM> received{0};
  std::thread worker([&] {
    id = GetCurrentThreadId();
    SetEvent(ready);
    WaitForSingleObject(go, 10000);
    MSG message{};
    // Nothing is waiting here; the call is made because a thread gets its message queue with its
    // first such call. Until then posts to it fail.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    SetEvent(ready);
    if (GetMessageA(&message, nullptr, 0, 0) > 0) received = message.wParam;
  });
  WaitForSingleObject(ready, 10000);
  // The worker is still held at go and has made no message call, so it has no queue and the post
  // is refused.
  EXPECT_FALSE(PostThreadMessageA(id, WM_APP, 1, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  // Must come before go is set. Without the reset the next wait would return at once on the old
  // signal, and a reset after go could wipe out the worker's second one.
  ResetEvent(ready);
  SetEvent(go);
  WaitForSingleObject(ready, 10000);
  // WM_SETTEXT carries a pointer that need not outlive the call, so it can be sent but not posted.
  // The refused message never enters the queue, which is why the worker's single GetMessageA
  // receives 77.
  EXPECT_FALSE(PostThreadMessageA(id, WM_SETTEXT, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
  EXPECT_TRUE(PostThreadMessageA(id, WM_APP, 77, 0));
  worker.join();
  EXPECT_EQ(received.load(), 77u);
  CloseHandle(ready);
  CloseHandle(go);
}

TEST_F(MessagesTest, SendToAnotherThreadRunsOnThatThread) {
  HWND server = nullptr;
  WindowThread thread([&] { server = makeServer(); });
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(SendMessageA(server, kAsk, 21, 0), 42);
  const LRESULT which = SendMessageA(server, kWhichThread, 0, 0);
  EXPECT_EQ(static_cast<DWORD>(which & 0xFFFFFFFF), thread.threadId());
  EXPECT_TRUE(which & 0x100000000LL);  // InSendMessage there
  HWND local = makeServer();
  // A send to a window of the same thread calls the procedure directly, so InSendMessage is false
  // and bit 32 stays clear.
  EXPECT_FALSE(SendMessageA(local, kWhichThread, 0, 0) & 0x100000000LL);
  DestroyWindow(local);
  thread.stop();
}

TEST_F(MessagesTest, SendsNestAcrossThreadsInBothDirections) {
  // This thread waits in SendMessageA without a loop of its own, and still
  // answers the send that comes back from the other thread meanwhile.
  HWND server = nullptr;
  WindowThread thread([&] { server = makeServer(); });
  HWND local = makeServer();
  // The answer is 21 * 2 + 1 = 43. If the waiting sender did not handle incoming sends, both
  // threads would wait for each other for good.
  EXPECT_EQ(SendMessageA(server, kAskBack, reinterpret_cast<WPARAM>(local), 0), 43);
  // And the other way: the other thread asks back into a third thread.
  HWND third = nullptr;
  WindowThread other([&] { third = makeServer(); });
  EXPECT_EQ(SendMessageA(server, kAskBack, reinterpret_cast<WPARAM>(third), 0), 43);
  DestroyWindow(local);
}

TEST_F(MessagesTest, SendMessageTimeoutGivesUpAndTheMessageIsStillHandled) {
  HWND server = nullptr;
  WindowThread thread([&] { server = makeServer(); });
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE busy = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Posted, not sent, since a send would hold this thread in the handler's wait before it could
  // set the release event.
  PostMessageA(server, kBlock, reinterpret_cast<WPARAM>(release), reinterpret_cast<LPARAM>(busy));
  ASSERT_EQ(WaitForSingleObject(busy, 10000), WAIT_OBJECT_0);  // the thread is busy from here on
  // A value no answer here can have, so the 0 checked after the time-out must have been written by
  // the call.
  DWORD_PTR result = 99;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendMessageTimeoutA(server, kAsk, 1, 0, SMTO_NORMAL, 100, &result), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_EQ(result, 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // Has to come before the second send, as the thread can answer only after leaving kBlock. That
  // send then gets 5 * 2 = 10.
  SetEvent(release);
  EXPECT_EQ(SendMessageTimeoutA(server, kAsk, 5, 0, SMTO_NORMAL, 10000, &result), TRUE);
  EXPECT_EQ(result, 10u);
  CloseHandle(release);
  CloseHandle(busy);
}

// A work run on a window's thread refers to its caller's frame: once the
// caller has stopped waiting for it, it never runs.
TEST_F(MessagesTest, AWorkOnAWindowThreadThatItsCallerGaveUpNeverRuns) {
  HWND server = nullptr;
  WindowThread thread([&] { server = makeServer(); });
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE busy = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  PostMessageA(server, kBlock, reinterpret_cast<WPARAM>(release), reinterpret_cast<LPARAM>(busy));
  ASSERT_EQ(WaitForSingleObject(busy, 10000), WAIT_OBJECT_0);
  // The two works add different amounts, so the total tells which ran: 10 means the second alone,
  // 11 would mean the abandoned one ran too.
  std::atomic<int> runs{0};
  // The thread is held in kBlock and the time allowed is 0, so the caller gives up before the work
  // can start.
  EXPECT_FALSE(platform::user::runOnWindowThread(server, [&] { ++runs; }, 0));
  SetEvent(release);
  // Once the thread has handled what was queued, the work given up is gone.
  EXPECT_TRUE(platform::user::runOnWindowThread(server, [&] { runs += 10; }, 10000));
  EXPECT_EQ(runs.load(), 10);
  CloseHandle(release);
  CloseHandle(busy);
}

TEST_F(MessagesTest, ReplyMessageLetsTheSenderGoOn) {
  HWND server = nullptr;
  WindowThread thread([&] { server = makeServer(); });
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The event is not set yet, so the 55 arrives while the handler is still in its wait.
  EXPECT_EQ(SendMessageA(server, kReplyEarly, reinterpret_cast<WPARAM>(release), 0), 55);
  SetEvent(release);
  // The server can take this only after the kReplyEarly handler has returned, so once 6 comes back
  // no thread is waiting on release and it can be closed.
  EXPECT_EQ(SendMessageA(server, kAsk, 3, 0), 6);
  CloseHandle(release);
}

TEST_F(MessagesTest, ASendToAThreadThatEndsAnswersZero) {
  HWND server = nullptr;
  HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    server = makeServer();
    SetEvent(made);
    // Notices the send without handling it, then ends: its windows go and
    // the send is answered 0.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_SENDMESSAGE);
  });
  WaitForSingleObject(made, 10000);
  // A handled kAsk would answer 8, so 0 shows that the procedure never ran for this send.
  EXPECT_EQ(SendMessageA(server, kAsk, 4, 0), 0);
  worker.join();
  EXPECT_FALSE(IsWindow(server));
  CloseHandle(made);
}

TEST_F(MessagesTest, TimersFireAfterPostedMessagesAndCallTheirProcedure) {
  LoggingClass logging("Timed");
  HWND window = CreateWindowExA(0, "Timed", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(SetTimer(window, 5, 10, nullptr), 5u);
  // Static because a lambda passed as a timer procedure cannot capture, and so reaches only
  // variables of static duration.
  static std::atomic<int> calls{0};
  // With no window the id passed in is not used; the returned one is what identifies the timer,
  // and KillTimer needs it later.
  const UINT_PTR free = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  ASSERT_NE(free, 0u);
  MSG message{};
  int windowTimers = 0;
  // Both timers must be seen to repeat. The windowless one counts only when DispatchMessageA calls
  // its procedure, and its messages have a null hwnd, so they are not mistaken for those of timer
  // 5.
  while (windowTimers < 3 || calls < 2) {
    ASSERT_GT(GetMessageA(&message, nullptr, 0, 0), 0);
    if (message.message == WM_TIMER && message.hwnd == window) {
      EXPECT_EQ(message.wParam, 5u);
      ++windowTimers;
    }
    DispatchMessageA(&message);
  }
  EXPECT_TRUE(KillTimer(window, 5));
  EXPECT_FALSE(KillTimer(window, 5));
  EXPECT_TRUE(KillTimer(nullptr, free));
  // A posted message waiting goes before a due timer.
  SetTimer(window, 6, 10, nullptr);
  // Waits until the timer is due but leaves its message untaken. The post that follows is
  // therefore the later event, and still comes out first.
  ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_TIMER), WAIT_OBJECT_0);
  PostMessageA(window, WM_APP, 0, 0);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  DestroyWindow(window);
  // Destroying the window has already ended its timer, so there is none left to kill.
  EXPECT_FALSE(KillTimer(window, 6));
}

TEST_F(MessagesTest, MsgWaitWakesForObjectsForMessagesAndTimesOut) {
  // Auto-reset: the wait that the setter satisfies also uses up the signal, so the waits after it
  // can only be ended by messages or by time.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT) << GetLastError();

  std::thread setter([&] { SetEvent(event); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0);
  setter.join();

  const DWORD self = GetCurrentThreadId();
  std::thread poster([&] { PostThreadMessageA(self, WM_APP, 0, 0); });
  // The queue counts as one more object after the handles. With one handle, index 0 is the event
  // and index 1 a message.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  poster.join();
  // A message already waiting counts at once.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  // ...unless the mask leaves it out.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10, QS_KEY), WAIT_TIMEOUT);
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  // A send from another thread wakes the wait too; PeekMessageA then handles it.
  HWND local = makeServer();
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] { answer = SendMessageA(local, kAsk, 8, 0); });
  // With no handles the queue itself has index 0, so a message gives WAIT_OBJECT_0 with nothing
  // added.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_SENDMESSAGE), WAIT_OBJECT_0);
  // Called for its side effect: the pending send is handled inside the call. Without it the sender
  // would stay blocked and the join below would not return.
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  sender.join();
  EXPECT_EQ(answer.load(), 16);
  // A timer due makes QS_TIMER.
  SetTimer(local, 1, 10, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10000, QS_TIMER), WAIT_OBJECT_0 + 1);
  KillTimer(local, 1);
  DestroyWindow(local);

  // The queue takes one of the 64 places a wait can have, so at most 63 handles are allowed. Only
  // one handle really exists here, so the count has to be refused before the array is read.
  EXPECT_EQ(MsgWaitForMultipleObjects(64, &event, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseHandle(event);
}

// Registered numbers start at 0xC000, above the WM_APP range, so they cannot collide with the
// private messages used here. Null and empty names give 0, which is no valid registration.
TEST_F(MessagesTest, RegisteredMessagesAreOneNumberPerNameWithoutCase) {
  const UINT first = RegisterWindowMessageA("PhotoZoom");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("PHOTOZOOM"), first);
  const UINT second = RegisterWindowMessageA("ColorSelected");
  EXPECT_NE(second, first);
  EXPECT_GE(second, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

TEST_F(MessagesTest, TranslateMessageMakesCharactersFromKeysWithTheirShiftState) {
  LoggingClass logging("Keys");
  HWND window = CreateWindowExA(0, "Keys", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  struct Case {
    UINT key;
    bool shift;
    char expected;
  };
  const Case cases[] = {{'A', false, 'a'}, {'A', true, 'A'}, {'1', true, '!'}, {VK_OEM_MINUS, false, '-'},
                        {VK_SPACE, false, ' '}, {VK_RETURN, false, '\r'}};
  for (const auto& each : cases) {
    // Shift is down only while the key is posted and up again before the message is taken. The
    // character must therefore follow the state recorded with the input: '1' with shift gives '!'
    // although shift is no longer held.
    platform::user::setAsyncKeyState(VK_SHIFT, each.shift);
    platform::user::postInputMessage(window, WM_KEYDOWN, each.key, 1, POINT{0, 0});
    platform::user::setAsyncKeyState(VK_SHIFT, false);
    MSG message{};
    // Taking the key message brings this thread's key state up to that input, which GetKeyState
    // then reads. TranslateMessage posts the character, so a second peek is needed to get it.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, each.shift);
    TranslateMessage(&message);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(static_cast<char>(message.wParam), each.expected) << each.key;
  }
  DestroyWindow(window);
}

TEST_F(MessagesTest, TheDriverCanWaitUntilAThreadTookItsInput) {
  LoggingClass logging("Drained");
  HWND window = nullptr;
  WindowThread thread([&] {
    window = CreateWindowExA(0, "Drained", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  });
  for (int i = 0; i < 20; ++i) PostMessageA(window, WM_APP + 7, static_cast<WPARAM>(i), 0);
  // The log is filled by the other thread. Without this wait the count below could be read before
  // the 20 messages were handled.
  ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
  EXPECT_EQ(logging.log.of(window, {WM_APP + 7}).size(), 20u);
}

// A key's press posts a message (as TranslateMessage posts a character);
// posted messages are taken before input, so the key's release is taken
// after a message of a higher serial was handled. The wait must still last
// until the release's own handling returns.
struct HeldRelease {
  HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> done{false};
  ~HeldRelease() {
    CloseHandle(entered);
    CloseHandle(release);
  }
};
// A window procedure has no parameter for the test's own data, so it reaches the events through
// this pointer. It must be set before a WM_KEYUP can arrive and stay valid until the window's
// thread has stopped.
HeldRelease* heldRelease = nullptr;

LRESULT CALLBACK holdingTheRelease(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This lands behind the key's release in time but is taken before it, which creates the order
  // the test needs.
  if (message == WM_KEYDOWN) PostMessageA(window, WM_APP + 8, 0, 0);
  if (message == WM_KEYUP) {
    SetEvent(heldRelease->entered);
    WaitForSingleObject(heldRelease->release, 10000);
    // Set only after the wait, so a true value proves that the handler got past the point where it
    // was held.
    heldRelease->done = true;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MessagesTest, TheDriversWaitLastsUntilTheLastInputTakenIsHandledEvenWhenAPostedMessageWentFirst) {
  // Declared before the thread, so it is destroyed after it, also when an assertion leaves the
  // test early.
  HeldRelease held;
  heldRelease = &held;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = holdingTheRelease;
  windowClass.lpszClassName = "HeldRelease";
  ASSERT_TRUE(RegisterClassA(&windowClass));
  HWND window = nullptr;
  WindowThread thread([&] {
    window = CreateWindowExA(0, "HeldRelease", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  });
  ASSERT_NE(window, nullptr);
  platform::user::postInputMessage(window, WM_KEYDOWN, VK_SPACE, 1, POINT{0, 0});
  platform::user::postInputMessage(window, WM_KEYUP, VK_SPACE, 0xC0000001, POINT{0, 0});
  // Makes sure the release is being handled before the drain is asked about. The check with
  // time-out 0 would otherwise depend on how far the thread had got.
  ASSERT_EQ(WaitForSingleObject(held.entered, 10000), WAIT_OBJECT_0);
  EXPECT_FALSE(platform::user::waitForQueueToDrain(window, 0));  // the release is still being handled
  SetEvent(held.release);
  EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
  EXPECT_TRUE(held.done);
  // Stops the thread before the class is unregistered and the pointer cleared, as its window uses
  // both.
  thread.stop();
  UnregisterClassA("HeldRelease", nullptr);
  heldRelease = nullptr;
}

}  // namespace

namespace {

TEST_F(MessagesTest, TrackMouseEventTellsRestingOnceAndLeaving) {
  LoggingClass logging("Tracked");
  HWND tracked = CreateWindowExA(0, "Tracked", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  // Spans x from 60 to 110 beside the tracked window's 0 to 50, so the later move to (70, 10)
  // falls in this window alone.
  HWND other = CreateWindowExA(0, "Tracked", "", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_HOVER, tracked, 10};
  ASSERT_TRUE(TrackMouseEvent(&track));
  MSG message{};
  while (!logging.log.contains(tracked, WM_MOUSEHOVER)) {
    ASSERT_GT(GetMessageA(&message, nullptr, 0, 0), 0);
    DispatchMessageA(&message);
  }
  // A query starts no tracking; it fills the structure with what is still being tracked.
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.dwFlags, TME_LEAVE);  // the hover was answered and ended
  platform::user::postInputMessage(other, WM_MOUSEMOVE, 0, 0, POINT{70, 10});
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_TRUE(logging.log.contains(tracked, WM_MOUSELEAVE));
  EXPECT_FALSE(logging.log.contains(other, WM_MOUSELEAVE));
  // A structure size one byte short is refused, whatever the other fields hold.
  TRACKMOUSEEVENT bad{sizeof bad - 1, TME_LEAVE, tracked, 0};
  EXPECT_FALSE(TrackMouseEvent(&bad));
  DestroyWindow(tracked);
  DestroyWindow(other);
}

}  // namespace

namespace {

// The stand-in for the system's power broadcasts reaches every top-level
// window of the process named, hidden ones and those of other threads
// included, and no message-only window and no child.
TEST_F(MessagesTest, APowerBroadcastReachesEveryTopLevelWindowOfTheProcessNamed) {
  LoggingClass logging("Powered");
  HWND hidden = nullptr;
  WindowThread thread(
      [&] { hidden = CreateWindowExA(0, "Powered", "", WS_OVERLAPPEDWINDOW, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); });
  ASSERT_NE(hidden, nullptr);
  HWND shown = CreateWindowExA(0, "Powered", "", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "Powered", "", WS_CHILD, 0, 0, 1, 1, shown, nullptr, nullptr, nullptr);
  HWND messageOnly = CreateWindowExA(0, "Powered", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(shown && child && messageOnly);

  // The count is of windows reached: hidden and shown. The child and the message-only window are
  // of the same class, so the log would show them if they had been included.
  EXPECT_EQ(platform::user::sendSystemBroadcast(GetCurrentProcessId(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0, 5000), 2);
  std::vector<HWND> got = logging.log.windowsThatGot(WM_POWERBROADCAST);
  // Sorted because the two windows belong to different threads, and the test does not depend on
  // which hears the message first.
  std::sort(got.begin(), got.end());
  std::vector<HWND> expected{hidden, shown};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  for (const auto& m : logging.log.all())
    if (m.message == WM_POWERBROADCAST) {
      EXPECT_EQ(m.wParam, PBT_APMSUSPEND);
      // Each window hears it on its own thread.
      EXPECT_EQ(m.threadId, m.hwnd == hidden ? thread.threadId() : GetCurrentThreadId());
    }

  // Another process's windows only: none here.
  SetLastError(0);
  EXPECT_EQ(platform::user::sendSystemBroadcast(GetCurrentProcessId() + 100000, WM_ENDSESSION, TRUE, 0, 5000), 0);
  EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
  // Only the system's broadcasts, whose parameters are numbers.
  EXPECT_EQ(platform::user::sendSystemBroadcast(0, WM_SETTEXT, 0, 0, 5000), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(logging.log.windowsThatGot(WM_ENDSESSION).size(), 0u);

  DestroyWindow(messageOnly);
  DestroyWindow(shown);
  // DestroyWindow works only on the thread that owns the window, so this one is asked to close by
  // a posted message.
  PostMessageA(hidden, WM_CLOSE, 0, 0);
  thread.stop();
}

}  // namespace

namespace {

// A mouse event routed to a window that then moves is read where it is on
// the screen: the client point is the window's when the message is taken;
// the wheel and the non-client messages keep their screen point.
TEST_F(MessagesTest, AClientMouseMessageIsPlacedWhereItsWindowIsWhenTaken) {
  LoggingClass logging("Moved");
  HWND window =
      CreateWindowExA(0, "Moved", "", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  struct Case {
    UINT message;
    bool client;
  };
  const Case cases[] = {{WM_LBUTTONUP, true},     {WM_LBUTTONDOWN, true},    {WM_MOUSEMOVE, true},
                        {WM_RBUTTONDBLCLK, true}, {WM_NCLBUTTONDOWN, false}, {WM_MOUSEWHEEL, false}};
  // Grows by 50 each round, so the window's left edge goes 10, 60, 110 and so on. The screen point
  // is worked out anew each round from where the window then stands.
  int shift = 0;
  for (const Case& each : cases) {
    SCOPED_TRACE(each.message);
    POINT screen{30, 15};
    ClientToScreen(window, &screen);
    // The input is packed as it would be routed before the move: client coordinates for client
    // messages, screen coordinates for the others.
    const LPARAM routed = each.client ? MAKELPARAM(30, 15) : MAKELPARAM(screen.x, screen.y);
    ASSERT_TRUE(platform::user::postInputMessage(window, each.message, 0, routed, screen));
    shift += 50;
    SetWindowPos(window, nullptr, 10 + shift, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MSG message{};
    // The filter asks for exactly the message under test, so anything else the move or the
    // window's creation queued is passed over.
    ASSERT_TRUE(PeekMessageA(&message, window, each.message, each.message, PM_REMOVE));
    // In the first round the point is at screen x 40. The window then moves from 10 to 60, so the
    // client x becomes 40 - 60 = -20, which is 30 - 50. GET_X_LPARAM keeps the sign, where a plain
    // low word would read 65516.
    EXPECT_EQ(GET_X_LPARAM(message.lParam), each.client ? 30 - 50 : screen.x);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), each.client ? 15 : screen.y);
  }
  DestroyWindow(window);
}

}  // namespace
