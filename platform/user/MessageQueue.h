// The message queue of one thread: posted messages, input, messages sent
// from other threads and processes, WM_QUIT, timers, and the thread's
// focus, activation and key state. Private to the user module.
//
// A queue is made at the thread's first call of the module and lives while
// the thread runs; at the thread's end its windows are destroyed and every
// message still sent to it is answered 0. Its mutex guards the message
// lists, the quit flag and the timers; it is taken after treeMutex, never
// before it.
#pragma once

#include "platform/user/Window.h"

#include "platform/base/handles.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::user {

using Clock = std::chrono::steady_clock;
using KeyState = std::array<BYTE, 256>;

struct QueuedMessage {
  MSG msg{};
  std::uint64_t serial = 0;
  std::shared_ptr<const KeyState> keys;  // input: the key state that goes with it
};

class ThreadQueue;

// A message sent from another thread or process, waiting to be handled by
// the receiving thread. `done`, `result` and `reply` are guarded by the
// sender's queue mutex (or, for a remote sender, the port's).
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Null for a remote sender and for a notification nobody waits for.
  std::shared_ptr<ThreadQueue> sender;
  bool done = false;
  bool replied = false;  // ReplyMessage answered it early
  LRESULT result = 0;
  // A remote sender's answer; run on the receiving thread when handled.
  std::function<void(LRESULT)> remoteReply;
  // Work to run on the receiving thread instead of a procedure call.
  std::function<LRESULT()> work;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

struct Hook {
  int kind = 0;
  HOOKPROC proc = nullptr;
  HHOOK handle = nullptr;
  bool removed = false;
};

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
 public:
  explicit ThreadQueue(DWORD threadId);
  ~ThreadQueue();

  const DWORD threadId;

  // ---- guarded by mutex
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<QueuedMessage> posted;
  std::deque<QueuedMessage> input;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  bool alive = true;
  bool paintPending = false;     // some window of the thread has an update region
  std::uint64_t nextSerial = 1;  // of posted and input messages
  std::uint64_t changes = 0;     // raised at every event a waiter may want
  std::uint64_t looks = 0;       // times the thread looked at its queue
  // The message taken last and whether its own dispatch returned. Posted
  // messages are taken before input, so serials are not taken in order: a
  // message posted while a key was handled has a higher serial than the
  // key's release taken after it.
  std::uint64_t takenSerial = 0;
  std::uint64_t looksAtTake = 0;
  MSG takenMessage{};
  bool takenHandled = true;
  int drainWaiters = 0;  // while the test driver waits, looks and dispatches count as window changes
  int kernelWaiters = 0;
  std::shared_ptr<HandleObject> wakeEvent;  // set while kernelWaiters > 0 and something came
  unsigned wakeEventRoot = 0;               // the root generation the event belongs to

  // ---- the owning thread's own state (no lock)
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  std::vector<std::shared_ptr<SentMessage>> handling;  // sends being handled, innermost last
  KeyState keys{};
  DWORD lastTime = 0;
  POINT lastPos{};
  std::vector<Hook> hooks;
  HWND leaveTrack = nullptr;   // TrackMouseEvent(TME_LEAVE)
  HWND hoverTrack = nullptr;   // TrackMouseEvent(TME_HOVER)
  DWORD hoverTime = 400;
  HWND caretWindow = nullptr;
  POINT caretPos{};
  SIZE caretSize{};
  int caretHidden = 1;
  int hookDepth = 0;
  std::atomic<std::uint64_t> lastLookMs{0};
  // Menu calls of the thread that have returned (with their command posted),
  // for the test driver.
  std::atomic<std::uint64_t> menuLoopsEnded{0};

  // Queues a posted message (input when `keys` is given); false once the
  // thread has ended.
  bool post(const MSG& msg, std::shared_ptr<const KeyState> keys = nullptr);
  // Queues a sent message; false once the thread has ended.
  bool enqueueSent(std::shared_ptr<SentMessage> message);
  void postQuit(int code);
  // Wakes waiters after a change made under the lock (the caller holds it).
  void notifyLocked();
  // The paint flag, set by invalidation under the tree lock.
  void setPaintPending(bool pending);
  // Ends the queue: fails waiting sends, drops everything (thread end).
  void shutDown();
};

// The calling thread's queue, made on first use.
ThreadQueue& currentQueue();
std::shared_ptr<ThreadQueue> currentQueueShared();
// The queue of a thread of this process, or null.
std::shared_ptr<ThreadQueue> queueOfThread(DWORD threadId);

// Handles every message sent to the calling thread that waits now.
void handleSentMessages(ThreadQueue& queue);
// Delivers one sent message on the receiving thread and answers its sender.
void deliverSent(ThreadQueue& queue, const std::shared_ptr<SentMessage>& message);
// Completes a sent message for its waiting sender.
void completeSent(SentMessage& message, LRESULT result);

// Sends to a window of another thread of this process and waits for the
// answer (timeout INFINITE for SendMessageA). False on time-out (with
// ERROR_TIMEOUT) or when the thread ended (result 0).
bool sendToThread(const std::shared_ptr<ThreadQueue>& target, HWND window, UINT message, WPARAM wParam,
                  LPARAM lParam, DWORD timeout, UINT flags, LRESULT& result);
// Waits, handling messages sent to this thread, until `isDone` answers true
// (checked under the calling thread's queue mutex) or the deadline passes.
bool waitHandlingSends(ThreadQueue& queue, const std::function<bool()>& isDone, Clock::time_point deadline,
                       bool forever);

// The core of GetMessageA and PeekMessageA.
enum class PeekResult { Message, Quit, Nothing, Failed };
PeekResult peekMessage(MSG& out, HWND filter, UINT filterMin, UINT filterMax, UINT flags, bool wait);

// Runs the thread's hooks of one kind; nonzero when one of them took it.
LRESULT callHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
bool hasHooks(int kind);

// A thread of this process looks for input and finds none: the process is
// idle for WaitForInputIdle from now on (inputidle.cpp).
void noteInputIdle();

// Mouse tracking: a mouse input message the thread took (input.cpp).
void noteMouseInput(const MSG& message);

// Removes the timers and posted messages of a window that goes away.
void forgetWindowMessages(HWND window, const std::shared_ptr<ThreadQueue>& queue);

std::uint64_t nowMs();

}  // namespace platform::user
