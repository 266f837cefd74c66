// Thread message queues: posting, sending within the process (with the
// handling of sends that arrive while a thread waits), taking messages,
// timers, hooks and the waits that mix messages with kernel objects.
#include "platform/user/MessageQueue.h"

#include "platform/kernel/kernel.h"
#include "platform/user/MessagePort.h"
#include "platform/user/Painting.h"
#include "platform/user/RootChanges.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::user {
namespace {

// A thread whose queue was not looked at for this long, while it was not
// waiting for messages either, counts as hung for SMTO_ABORTIFHUNG.
constexpr std::uint64_t kHungMs = 5000;
// In milliseconds. SetTimer raises shorter periods to it, so a timer asked for with 0 or 3 runs
// with a period of 10.
constexpr UINT kTimerMinimum = 10;

// What the threads of this process share. The cursor has a mutex of its own because cursorNow is
// called while a queue's mutex is held (peekMessage does so), so code holding cursorMutex must not
// go on to lock a queue.
struct QueueRegistry {
  std::mutex mutex;
  // Weak, so that the registry does not keep the queue of an ended thread alive. The owning
  // references are the thread's QueueHolder and whoever is using the queue at the moment.
  std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;
  // Ids for windowless timers. It starts at 1 because SetTimer treats the id 0 as "none given".
  std::atomic<UINT_PTR> nextTimerId{1};
  // Hook handles are plain numbers (0x100, 0x104, 0x108 and so on), compared but not dereferenced.
  std::atomic<ULONG_PTR> nextHook{0x100};
  std::mutex cursorMutex;
  POINT cursor{};
};

QueueRegistry& registry() {
  static auto* queues = new QueueRegistry;  // threads may end after static destruction
  return *queues;
}

// Destroys the windows of the ending thread, then ends its queue.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    // A thread that never asked for its queue has nothing to clean up.
    if (!queue) return;
    // The handles are gathered under the tree lock and the windows destroyed after it is released,
    // since destroying runs window procedures and changes the very lists being walked.
    std::vector<HWND> windows;
    {
      auto lock = lockTree();
      for (Window* each : topLevelWindows())
        if (each->threadId == queue->threadId) windows.push_back(each->handle);
      for (Window* each : messageOnlyWindows())
        if (each->threadId == queue->threadId) windows.push_back(each->handle);
    }
    // Destroying one window can take others in the list with it, such as the windows it owns, so
    // each handle is checked again just before its turn.
    for (HWND each : windows)
      if (IsWindow(each)) DestroyWindow(each);
    // Only now, because the window procedures that ran above could still use this thread's queue.
    // From here on post and enqueueSent refuse, even for a thread that still holds a reference to
    // the queue.
    queue->shutDown();
    {
      std::lock_guard guard(registry().mutex);
      registry().queues.erase(queue->threadId);
    }
  }
};

// Filled by currentQueueShared on first use; its destructor does the clean-up when the thread
// ends.
thread_local QueueHolder holder;

POINT cursorNow() {
  std::lock_guard guard(registry().cursorMutex);
  return registry().cursor;
}

// Both ends are included. A filter of 0 and 0 admits everything, as GetMessageA defines. Besides
// queued messages it is asked about WM_QUIT, WM_PAINT and WM_TIMER, which peekMessage makes up on
// the spot.
bool inRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

UINT inputKind(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  // WM_MOUSEMOVE has the same value as WM_MOUSEFIRST, so it must be tested before the mouse range
  // or moves would be reported as buttons.
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  return QS_KEY;
}

// A client mouse message's point is read from its screen point against where
// its window is when the message is taken, not when it was routed: a window
// moved meanwhile (a dropped list that its parent moves as it first paints)
// gets the point where the event really is.
bool placeMouseInClient(MSG& msg) {
  // The range stops before the wheel messages, whose lParam stays in screen coordinates by
  // definition.
  if (msg.message < WM_MOUSEMOVE || msg.message > WM_MBUTTONDBLCLK || !msg.hwnd) return false;
  POINT local = msg.pt;
  if (!ScreenToClient(msg.hwnd, &local)) return false;
  // The casts keep the low 16 bits, so points left of or above the client area survive: x = -3
  // becomes 0xFFFD, which reads back as -3 when taken as a signed word.
  msg.lParam = MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y));
  return true;
}

// The kinds of message waiting (QS_*), under the queue's mutex.
UINT statusLocked(ThreadQueue& queue) {
  UINT status = 0;
  if (!queue.sent.empty()) status |= QS_SENDMESSAGE;
  // A pending quit has no entry in the posted list but counts as a posted message, so that waits
  // on QS_POSTMESSAGE end for it.
  if (!queue.posted.empty() || queue.quitPosted) status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  for (const auto& each : queue.input) status |= inputKind(each.msg.message);
  if (queue.paintPending) status |= QS_PAINT;
  const auto now = Clock::now();
  // Nothing marks a timer when it falls due; that is worked out from the clock at each call. A
  // wait for QS_TIMER must therefore limit its own sleep by the nearest due time.
  for (const auto& timer : queue.timers)
    if (timer.due <= now) status |= QS_TIMER;
  return status;
}

// The handles a window filter admits: the window and its descendants.
std::vector<HWND> filterSet(HWND filter) {
  // A window that exists contributes at least itself, so an empty result means that there is no
  // such window, which peekMessage reports as a failure. Handles are returned rather than Window
  // pointers because the pointers are good only under the tree lock.
  std::vector<HWND> handles;
  auto lock = lockTree();
  Window* found = findWindowLocked(filter);
  if (!found) return handles;
  std::function<void(Window*)> walk = [&](Window* window) {
    handles.push_back(window->handle);
    for (Window* child : window->children) walk(child);
  };
  walk(found);
  return handles;
}

// A button going down over a window of an inactive top-level window
// activates it first, as the window's WM_MOUSEACTIVATE answers; false when
// the answer eats the click.
bool mouseActivation(const MSG& message) {
  // Must run on the thread that took the message and without the queue's mutex, since
  // WM_MOUSEACTIVATE and the activation run window procedures. Messages other than a button going
  // down pass with true.
  const bool client =
      message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN || message.message == WM_MBUTTONDOWN;
  const bool nonClient =
      message.message == WM_NCLBUTTONDOWN || message.message == WM_NCRBUTTONDOWN || message.message == WM_NCMBUTTONDOWN;
  if (!client && !nonClient) return true;
  HWND top = GetAncestor(message.hwnd, GA_ROOT);
  if (!top || top == currentQueue().active) return true;
  // A non-client button message already carries its hit-test code in wParam; a client one is
  // HTCLIENT by nature.
  const WORD hit = client ? static_cast<WORD>(HTCLIENT) : static_cast<WORD>(message.wParam);
  // The low word of lParam is the hit code, the high word the mouse message. A left press on a
  // caption sends HTCAPTION (2) with WM_NCLBUTTONDOWN (0x00A1), that is 0x00A10002.
  const LRESULT answer = SendMessageA(message.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(hit, static_cast<WORD>(message.message)));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) activateWindow(top, WA_CLICKACTIVE, true);
  // Activating and eating are separate choices: MA_ACTIVATE activates and delivers the click,
  // MA_ACTIVATEANDEAT activates and drops it, MA_NOACTIVATE only delivers it, and
  // MA_NOACTIVATEANDEAT does neither.
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Sends from another process bring a remoteReply that carries the answer back; those from this
// process are completed in the sender's queue. Callers see to it that a message is answered once,
// and hold no queue mutex, as completeSent locks the sender's.
void replyTo(const std::shared_ptr<SentMessage>& message, LRESULT result) {
  if (message->remoteReply) message->remoteReply(result);
  else completeSent(*message, result);
}

}  // namespace

// Counted from the epoch of Clock, so only differences between two values mean anything, as in
// isHung.
std::uint64_t nowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// ================================================================= queues

ThreadQueue::ThreadQueue(DWORD id) : threadId(id) {}

ThreadQueue::~ThreadQueue() = default;

// The caller holds the mutex. The counter lets a thread that looked, released the mutex and is
// about to sleep notice that something came in between. A thread inside
// MsgWaitForMultipleObjectsEx sleeps on kernel objects and not on the condition variable, so it
// needs the event set as well.
void ThreadQueue::notifyLocked() {
  ++changes;
  changed.notify_all();
  if (kernelWaiters > 0 && wakeEvent) setEventObject(wakeEvent);
}

// The key state decides the list: a message that brings one is input, the others are posted
// messages, which peekMessage hands out first. False means that the thread has ended; the caller
// sets the last error.
bool ThreadQueue::post(const MSG& msg, std::shared_ptr<const KeyState> inputKeys) {
  std::lock_guard guard(mutex);
  if (!alive) return false;
  QueuedMessage entry;
  entry.msg = msg;
  // One sequence numbers both lists, which lets waitForQueueToDrain name everything queued so far
  // by a single number.
  entry.serial = nextSerial++;
  entry.keys = std::move(inputKeys);
  if (entry.keys) input.push_back(std::move(entry));
  else posted.push_back(std::move(entry));
  notifyLocked();
  return true;
}

// Tested under the same mutex under which shutDown clears alive and takes the list. A message is
// thus either refused here or answered there, and no sender is left waiting for a thread that
// ended.
bool ThreadQueue::enqueueSent(std::shared_ptr<SentMessage> message) {
  std::lock_guard guard(mutex);
  if (!alive) return false;
  sent.push_back(std::move(message));
  notifyLocked();
  return true;
}

// A flag rather than an entry, so peekMessage can hold it back until no admitted posted message is
// left. A second call before it is taken replaces the code: after 1 and then 2, a single WM_QUIT
// with 2 arrives.
void ThreadQueue::postQuit(int code) {
  std::lock_guard guard(mutex);
  quitPosted = true;
  quitCode = code;
  notifyLocked();
}

void ThreadQueue::setPaintPending(bool pending) {
  std::lock_guard guard(mutex);
  // Marking an already marked queue must not wake the thread again, and clearing the mark gives it
  // nothing new to take.
  if (paintPending == pending) return;
  paintPending = pending;
  if (pending) notifyLocked();
}

void ThreadQueue::shutDown() {
  std::deque<std::shared_ptr<SentMessage>> unanswered;
  std::shared_ptr<HandleObject> event;
  {
    std::lock_guard guard(mutex);
    alive = false;
    // Taken out under the mutex but answered after it is released, because each reply locks the
    // queue of its sender.
    unanswered.swap(sent);
    posted.clear();
    input.clear();
    timers.clear();
    event = std::move(wakeEvent);
  }
  // Wakes waitForQueueToDrain, which takes a queue that is no longer alive as drained.
  noteWindowChange();
  // The senders get 0 as their result and go on, instead of waiting for a thread that is gone.
  for (auto& message : unanswered) replyTo(message, 0);
}

ThreadQueue& currentQueue() { return *currentQueueShared(); }

// Makes and registers the queue on the first call of a thread, so a thread that never calls into
// this module has none and cannot be posted to.
std::shared_ptr<ThreadQueue> currentQueueShared() {
  if (!holder.queue) {
    holder.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
    std::lock_guard guard(registry().mutex);
    registry().queues[holder.queue->threadId] = holder.queue;
  }
  return holder.queue;
}

// Null both for a thread without a queue and for one whose queue is already gone. The returned
// reference keeps the queue itself valid, but the thread may still end, which post and enqueueSent
// then report.
std::shared_ptr<ThreadQueue> queueOfThread(DWORD threadId) {
  std::lock_guard guard(registry().mutex);
  auto found = registry().queues.find(threadId);
  return found == registry().queues.end() ? nullptr : found->second.lock();
}

// ========================================================== sent messages

void completeSent(SentMessage& message, LRESULT result) {
  // Messages of SendNotifyMessageA have no sender, since nobody waits for their result.
  if (!message.sender) return;
  // waitHandlingSends tests done with this mutex held, so setting done and result under it lets
  // the sender see both together and not miss the wake-up. If the sender has given up already, the
  // shared references keep the message and its queue valid.
  std::lock_guard guard(message.sender->mutex);
  message.done = true;
  message.result = result;
  message.sender->notifyLocked();
}

// Runs on the thread that owns the queue, without its mutex, because the procedure may post, send
// or take messages itself. The entry in handling is what InSendMessage and ReplyMessage look at;
// being a stack, it copes with sends that arrive while another is handled.
void deliverSent(ThreadQueue& queue, const std::shared_ptr<SentMessage>& message) {
  queue.handling.push_back(message);
  LRESULT result = 0;
  // Set by runOnWindowThread. The window is not looked up for such a message, so the work runs
  // even if the window has gone since.
  if (message->work) {
    result = message->work();
  } else {
    WNDPROC proc = nullptr;
    bool ours = false;
    {
      auto lock = lockTree();
      // The window may have been destroyed while the message was queued. Then no procedure is
      // called and the sender gets 0.
      if (Window* found = findWindowLocked(message->hwnd)) {
        proc = found->proc;
        ours = found->threadId == queue.threadId;
      }
    }
    // Called after the tree lock is released, since a procedure may run for long and call back
    // into this module.
    if (ours) result = callProc(proc, message->hwnd, message->message, message->wParam, message->lParam);
  }
  queue.handling.pop_back();
  // ReplyMessage may have answered while the procedure ran, and the first answer stands: after
  // ReplyMessage(5), a procedure returning 7 leaves its sender with 5.
  if (!message->replied) {
    message->replied = true;
    replyTo(message, result);
  }
}

void handleSentMessages(ThreadQueue& queue) {
  for (;;) {
    // Each message leaves the list before it is delivered. A procedure that itself sends and waits
    // comes back into this function, and then finds only the messages that are still unhandled.
    std::shared_ptr<SentMessage> message;
    {
      std::lock_guard guard(queue.mutex);
      if (queue.sent.empty()) return;
      message = std::move(queue.sent.front());
      queue.sent.pop_front();
    }
    deliverSent(queue, message);
  }
}

// isDone is called with queue.mutex held, so it must not lock that mutex itself. Returns false
// only when the deadline has passed with no result and no sent message left to handle.
bool waitHandlingSends(ThreadQueue& queue, const std::function<bool()>& isDone, Clock::time_point deadline,
                       bool forever) {
  for (;;) {
    std::unique_lock lock(queue.mutex);
    if (isDone()) return true;
    // Without this, two threads sending to each other at the same time would each wait for the
    // other. Here each one handles the other's message while waiting, and both get their answers.
    if (!queue.sent.empty()) {
      lock.unlock();
      handleSentMessages(queue);
      continue;
    }
    if (!forever && Clock::now() >= deadline) return false;
    queue.lastLookMs = nowMs();
    // Any wake-up just goes round the loop, where the conditions are tested again, so wake-ups
    // without a cause do no harm.
    if (forever) queue.changed.wait(lock);
    else queue.changed.wait_until(lock, deadline);
  }
}

// A thread parked in GetMessageA refreshes its look time while it waits;
// one that is busy elsewhere for long is hung.
static bool isHung(ThreadQueue& target) { return nowMs() - target.lastLookMs.load() > kHungMs; }

bool sendToThread(const std::shared_ptr<ThreadQueue>& target, HWND window, UINT message, WPARAM wParam,
                  LPARAM lParam, DWORD timeout, UINT flags, LRESULT& result) {
  result = 0;
  // Makes a queue for the calling thread if it has none, because the answer is signalled there.
  auto self = currentQueueShared();
  // Tested before the message is queued, so a send refused for this reason leaves nothing behind
  // in the target.
  if ((flags & SMTO_ABORTIFHUNG) && isHung(*target)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = self;
  if (!target->enqueueSent(sent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const bool forever = timeout == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : timeout);
  // Giving up does not take the message back: it stays in the target's queue and may still be
  // handled later, its answer then being ignored. Memory that its parameters point to must allow
  // for that.
  if (!waitHandlingSends(*self, [&] { return sent->done; }, deadline, forever)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  result = sent->result;
  return true;
}

// ======================================================= taking messages

PeekResult peekMessage(MSG& out, HWND filter, UINT filterMin, UINT filterMax, UINT flags, bool wait) {
  // Each pass looks in a fixed order: sent messages, posted messages, a pending quit, input,
  // painting, timers. The first find that the filters admit ends the call; otherwise it returns
  // Nothing or sleeps until something changes and starts over.
  auto queueShared = currentQueueShared();
  ThreadQueue& queue = *queueShared;
  // The filter value -1 asks only for messages without a window, such as those of
  // PostThreadMessageA.
  const bool threadOnly = filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
  std::vector<HWND> admitted;
  if (filter && !threadOnly) {
    admitted = filterSet(filter);
    if (admitted.empty()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return PeekResult::Failed;
    }
  }
  auto admits = [&](HWND hwnd) {
    if (threadOnly) return hwnd == nullptr;
    if (!filter) return true;
    return std::find(admitted.begin(), admitted.end(), hwnd) != admitted.end();
  };
  const bool remove = (flags & PM_REMOVE) != 0;
  // Copies the message out and, only when removing, records it as the last one taken.
  // GetMessageTime, GetMessagePos, DispatchMessageA and waitForQueueToDrain build on that record.
  // Needs the mutex; the iterator is not usable after the erase.
  auto take = [&](std::deque<QueuedMessage>& list, std::deque<QueuedMessage>::iterator entry) {
    out = entry->msg;
    if (!remove) return;
    // The key state becomes the one from when the input was queued, so a program that reads its
    // input late still sees the modifiers that went with it.
    if (entry->keys) queue.keys = *entry->keys;
    queue.lastTime = entry->msg.time;
    queue.lastPos = entry->msg.pt;
    queue.takenSerial = entry->serial;
    queue.takenHandled = false;
    // Lets the next pass recognise itself as the first after this take. Taken at look 7, it stores
    // 7; the next pass finds 7 equal to 7, reports the message as handled and raises looks to 8,
    // and 8 > 7 then satisfies waitForQueueToDrain.
    queue.looksAtTake = queue.looks;
    queue.takenMessage = entry->msg;
    list.erase(entry);
  };
  // Called with the locks released, since a hook is program code. The hook gets a pointer to the
  // caller's message and may change it.
  auto finish = [&](PeekResult result) {
    if (hasHooks(WH_GETMESSAGE)) callHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
                                           reinterpret_cast<LPARAM>(&out));
    return result;
  };

  for (;;) {
    // Comes before everything else and needs the mutex free, as it runs window procedures.
    handleSentMessages(queue);
    queue.lastLookMs = nowMs();
    std::uint64_t seen = 0;
    bool paintPending = false;
    {
      std::unique_lock lock(queue.mutex);
      // The first look after a take: what was taken has been handled.
      const bool handled = queue.looks == queue.looksAtTake;
      ++queue.looks;
      const bool drainWatched = queue.drainWaiters > 0;
      // The notifications are made without the queue's mutex, which is taken again afterwards; a
      // send that arrived meanwhile is caught by the next test.
      if (drainWatched || handled) {
        lock.unlock();
        if (drainWatched) noteWindowChange();
        if (handled) noteMessageHandled();
        lock.lock();
      }
      if (!queue.sent.empty()) continue;
      // Read under the same lock as the lists are searched. Anything that arrives later raises the
      // counter, and the comparison before the wait below then starts another pass instead of
      // sleeping.
      seen = queue.changes;
      for (auto entry = queue.posted.begin(); entry != queue.posted.end(); ++entry)
        if (admits(entry->msg.hwnd) && inRange(entry->msg.message, filterMin, filterMax)) {
          take(queue.posted, entry);
          lock.unlock();
          // A WM_QUIT posted like any message ends a loop all the same.
          return finish(out.message == WM_QUIT ? PeekResult::Quit : PeekResult::Message);
        }
      // Reached only when no admitted posted message is left, so messages posted before the quit
      // are still delivered. A filter for a window hides the quit; no filter, or -1, shows it.
      if (queue.quitPosted && (!filter || threadOnly) && inRange(WM_QUIT, filterMin, filterMax)) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), cursorNow()};
        // A look without PM_REMOVE leaves the quit pending, and it is found again next time.
        if (remove) queue.quitPosted = false;
        lock.unlock();
        return finish(PeekResult::Quit);
      }
      bool eaten = false;
      for (auto entry = queue.input.begin(); entry != queue.input.end(); ++entry)
        if (admits(entry->msg.hwnd) && inRange(entry->msg.message, filterMin, filterMax)) {
          take(queue.input, entry);
          lock.unlock();
          if (placeMouseInClient(out) && remove) {
            // The dispatch knows the message taken by its parameters.
            std::lock_guard again(queue.mutex);
            queue.takenMessage.lParam = out.lParam;
          }
          if (remove && out.message >= WM_MOUSEFIRST && out.message <= WM_MOUSELAST) noteMouseInput(out);
          // A mere look neither asks the window nor activates it; that is left to the call that
          // removes the click.
          eaten = remove && !mouseActivation(out);  // the click only activated
          if (!eaten) return finish(PeekResult::Message);
          // The entry is erased and the lock released, so this search cannot go on. The pass
          // starts over below with the next message.
          break;
        }
      if (eaten) continue;
      paintPending = queue.paintPending;
    }
    // WM_PAINT has a window, so it never matches a request for thread messages only.
    if (paintPending && !threadOnly && inRange(WM_PAINT, filterMin, filterMax)) {
      auto lock = lockTree();
      // The message is made from the state of the windows and not from a queue entry, so PM_REMOVE
      // does not use it up. It comes back until the window is validated, which DispatchMessageA
      // does once the procedure returns.
      HWND paint = windowToPaintLocked(queue.threadId, filter);
      if (paint) {
        out = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), cursorNow()};
        lock.unlock();
        return finish(PeekResult::Message);
      }
      // The flag covers the whole thread, so it is cleared only when no window at all needs
      // painting, not just none that the filter admits. This locks the queue's mutex inside the
      // tree lock; taking the two in the opposite order elsewhere could deadlock.
      if (!windowToPaintLocked(queue.threadId, nullptr)) queue.setPaintPending(false);
    }
    Clock::time_point nextDue = Clock::time_point::max();
    {
      std::unique_lock lock(queue.mutex);
      const auto now = Clock::now();
      // When the filter leaves WM_TIMER out, nextDue stays at its maximum and timers do not cut
      // the wait short.
      if (inRange(WM_TIMER, filterMin, filterMax)) {
        Timer* due = nullptr;
        for (auto& timer : queue.timers) {
          if (!admits(timer.hwnd)) continue;
          // Of several due timers the most overdue goes first: one due 30 ms ago comes before one
          // due 5 ms ago.
          if (timer.due <= now && (!due || timer.due < due->due)) due = &timer;
          nextDue = std::min(nextDue, timer.due);
        }
        if (due) {
          out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), GetTickCount(), cursorNow()};
          // Counted from now and not from the old due time, so missed periods do not pile up. A
          // 100 ms timer taken 350 ms late gives one message, and the next is due 100 ms from now.
          if (remove) due->due = now + std::chrono::milliseconds(due->elapse);
          lock.unlock();
          return finish(PeekResult::Message);
        }
      }
      noteInputIdle();
      if (!wait) return PeekResult::Nothing;
      // Something arrived after the lists were searched, while the mutex was free; sleeping now
      // would miss its notification.
      if (queue.changes != seen || !queue.sent.empty()) continue;
      queue.lastLookMs = nowMs();
      if (nextDue == Clock::time_point::max()) {
        // Refresh the look time now and then, so that a thread parked here
        // never counts as hung.
        queue.changed.wait_for(lock, std::chrono::milliseconds(kHungMs / 2));
      } else {
        // Ends at the nearest timer or after half of kHungMs, whichever is sooner, so that the
        // look time is kept fresh here too.
        queue.changed.wait_until(lock, std::min(nextDue, Clock::now() + std::chrono::milliseconds(kHungMs / 2)));
      }
    }
  }
}

// Only the newest hook of the kind is called; it decides through CallNextHookEx whether older ones
// run. No lock is needed for the hooks, as the code here reaches them only through the current
// thread's own queue.
LRESULT callHooks(int kind, int code, WPARAM wParam, LPARAM lParam) {
  ThreadQueue& queue = currentQueue();
  for (auto entry = queue.hooks.rbegin(); entry != queue.hooks.rend(); ++entry)
    if (entry->kind == kind && !entry->removed) {
      // While this is above 0, UnhookWindowsHookEx only marks entries, so the one being called is
      // not erased under it.
      ++queue.hookDepth;
      const LRESULT result = entry->proc(code, wParam, lParam);
      --queue.hookDepth;
      return result;
    }
  return 0;
}

bool hasHooks(int kind) {
  ThreadQueue& queue = currentQueue();
  for (const auto& hook : queue.hooks)
    if (hook.kind == kind && !hook.removed) return true;
  return false;
}

// Drops the timers of the window. Messages already queued for it stay, and DispatchMessageA
// refuses them because it no longer finds the window.
void forgetWindowMessages(HWND window, const std::shared_ptr<ThreadQueue>& queue) {
  if (!queue) return;
  std::lock_guard guard(queue->mutex);
  queue->timers.erase(std::remove_if(queue->timers.begin(), queue->timers.end(),
                                     [&](const Timer& timer) { return timer.hwnd == window; }),
                      queue->timers.end());
}

}  // namespace platform::user

using namespace platform::user;

// ========================================================= public calls

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  if (!message) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The three results are distinct: a loop that only tests for nonzero would take the -1 of an
  // invalid window for a message.
  switch (peekMessage(*message, window, filterMin, filterMax, PM_REMOVE, true)) {
    case PeekResult::Quit: return FALSE;
    case PeekResult::Failed: return -1;
    default: return TRUE;
  }
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!message) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const PeekResult result = peekMessage(*message, window, filterMin, filterMax, removeFlags, false);
  // WM_QUIT counts as found, so a loop built on this call has to look for it in the message
  // itself.
  return result == PeekResult::Message || result == PeekResult::Quit ? TRUE : FALSE;
}

BOOL WaitMessage() {
  ThreadQueue& queue = currentQueue();
  for (;;) {
    handleSentMessages(queue);
    std::unique_lock lock(queue.mutex);
    if (!queue.sent.empty()) continue;
    // Returns for anything that is waiting, including messages that were already there before the
    // call.
    if (statusLocked(queue) & QS_ALLEVENTS) return TRUE;
    noteInputIdle();
    Clock::time_point nextDue = Clock::time_point::max();
    for (const auto& timer : queue.timers) nextDue = std::min(nextDue, timer.due);
    queue.lastLookMs = nowMs();
    // Half of kHungMs: the loop comes round at least that often and refreshes the look time, so a
    // thread parked here does not count as hung.
    const auto limit = Clock::now() + std::chrono::milliseconds(2500);
    const std::uint64_t seen = queue.changes;
    // A timer falling due changes no counter; it ends the wait through the time limit, and the
    // next round finds it in the status.
    queue.changed.wait_until(lock, std::min(nextDue, limit), [&] { return queue.changes != seen; });
  }
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A timer message with a procedure goes straight to that procedure and needs no window.
  if (message->message == WM_TIMER && message->lParam) {
    // Only a procedure of a live timer is called, never any number.
    ThreadQueue& queue = currentQueue();
    TIMERPROC proc = nullptr;
    {
      std::lock_guard guard(queue.mutex);
      for (const auto& timer : queue.timers)
        if (timer.hwnd == message->hwnd && timer.id == message->wParam &&
            reinterpret_cast<LPARAM>(timer.proc) == message->lParam)
          proc = timer.proc;
    }
    // If the timer was killed, or set again with another procedure after the message was taken,
    // nothing matches and the message is dropped.
    if (proc) proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    noteMessageHandled();
    return 0;
  }
  if (!message->hwnd) return 0;
  WNDPROC proc = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(message->hwnd);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // A window procedure runs only on the thread that made the window. A message for another
    // thread's window has to be posted or sent.
    if (found->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_MESSAGE_SYNC_ONLY);
      return 0;
    }
    proc = found->proc;
  }
  // The dispatch of the message taken last tells the test driver when it returns.
  ThreadQueue& queue = currentQueue();
  std::uint64_t serial = 0;
  {
    std::lock_guard guard(queue.mutex);
    const MSG& taken = queue.takenMessage;
    // Programs may also dispatch messages they made up or kept, so the message counts as the one
    // last taken only if window, message, parameters and time all agree. Otherwise serial stays 0
    // and nothing is marked.
    if (taken.hwnd == message->hwnd && taken.message == message->message && taken.wParam == message->wParam &&
        taken.lParam == message->lParam && taken.time == message->time)
      serial = queue.takenSerial;
  }
  const LRESULT result = callProc(proc, message->hwnd, message->message, message->wParam, message->lParam);
  if (serial) {
    bool watched = false;
    {
      std::lock_guard guard(queue.mutex);
      // The procedure may have run a message loop of its own, as a modal dialog does, and taken
      // newer messages. The mark belongs only to the message that is still the last one taken.
      if (serial == queue.takenSerial) queue.takenHandled = true;
      watched = queue.drainWaiters > 0;
    }
    if (watched) noteWindowChange();
  }
  if (message->message == WM_PAINT) {
    // A procedure that did not validate would be asked again at once.
    auto lock = lockTree();
    // Looked up again rather than kept from above, since the procedure may have destroyed the
    // window.
    if (Window* found = findWindowLocked(message->hwnd)) validateLocked(found, nullptr);
  }
  noteMessageHandled();
  return result;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A poster does not wait, so memory its parameters point to could be gone before the message is
  // handled.
  if (port::needsMarshalling(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (!window) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
  if (window == HWND_BROADCAST) {
    // The handles are collected first, so that no post happens under the tree lock.
    std::vector<HWND> windows;
    {
      auto lock = lockTree();
      for (Window* each : topLevelWindows())
        if (each->alive()) windows.push_back(each->handle);
    }
    for (auto& remote : port::remoteTopLevelWindows()) windows.push_back(remote.hwnd);
    for (HWND each : windows) PostMessageA(each, message, wParam, lParam);
    // A broadcast succeeds as a whole, even when a post to one of the windows fails.
    return TRUE;
  }
  if (auto queue = queueOf(window)) {
    if (queue->post(MSG{window, message, wParam, lParam, GetTickCount(), cursorNow()})) return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A handle with this process's slot but no queue means a window that no longer exists, so there
  // is no other process to ask.
  if (isDesktop(window) || processSlotOf(window) == port::localSlot()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return port::post(window, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (port::needsMarshalling(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  // The registry knows only threads of this process, and of those only the ones that have used
  // their queue.
  auto queue = queueOfThread(threadId);
  if (!queue || !queue->post(MSG{nullptr, message, wParam, lParam, GetTickCount(), cursorNow()})) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) { currentQueue().postQuit(exitCode); }

static std::vector<HWND> broadcastTargets() {
  std::vector<HWND> windows;
  {
    auto lock = lockTree();
    for (Window* each : topLevelWindows())
      if (each->alive()) windows.push_back(each->handle);
  }
  // Done after the tree lock is released, since it asks other processes and waits for them.
  for (auto& remote : port::remoteTopLevelWindows()) windows.push_back(remote.hwnd);
  return windows;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // The answers are dropped; a broadcast has no single result, so 0 is returned.
    for (HWND each : broadcastTargets()) send(each, message, wParam, lParam);
    return 0;
  }
  return send(window, message, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result) {
  if (window == HWND_BROADCAST) {
    // Each window gets the whole timeout for itself, so five windows that do not answer within 200
    // ms can hold the caller for about a second.
    for (HWND each : broadcastTargets()) {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutA(each, message, wParam, lParam, flags, timeout, &ignored);
    }
    if (result) *result = 0;
    return TRUE;
  }
  DWORD threadId = 0;
  std::shared_ptr<ThreadQueue> queue = queueOf(window, &threadId);
  LRESULT answer = 0;
  if (queue) {
    // For a window of the calling thread the procedure is called directly, and neither the timeout
    // nor the flags apply.
    if (threadId == GetCurrentThreadId()) {
      answer = callProc(procOf(window), window, message, wParam, lParam);
    } else if (!sendToThread(queue, window, message, wParam, lParam, timeout, flags, answer)) {
      if (result) *result = 0;
      return 0;
    }
  } else if (isDesktop(window) || processSlotOf(window) == port::localSlot() ||
             !port::send(window, message, wParam, lParam, timeout, answer)) {
    if (GetLastError() != ERROR_TIMEOUT) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (result) *result = 0;
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(answer);
  return TRUE;
}

BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD threadId = 0;
  std::shared_ptr<ThreadQueue> queue = queueOf(window, &threadId);
  if (!queue) {
    // A broadcast is posted instead, which does not wait for the receivers either.
    if (window == HWND_BROADCAST) return PostMessageA(window, message, wParam, lParam);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (threadId == GetCurrentThreadId()) {
    callProc(procOf(window), window, message, wParam, lParam);
    return TRUE;
  }
  // No sender is set, so completeSent has nobody to wake. The message still goes into the sent
  // list and is handled ahead of posted ones.
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  return queue->enqueueSent(sent) ? TRUE : FALSE;
}

// True also while work from runOnWindowThread is carried out for another thread, as that goes
// through deliverSent too.
BOOL InSendMessage() { return currentQueue().handling.empty() ? FALSE : TRUE; }

BOOL ReplyMessage(LRESULT result) {
  ThreadQueue& queue = currentQueue();
  if (queue.handling.empty()) return FALSE;
  // The innermost message being handled, the one whose procedure is running now.
  auto& message = queue.handling.back();
  if (message->replied) return FALSE;
  // Tells deliverSent not to answer again when the procedure returns.
  message->replied = true;
  if (message->remoteReply) message->remoteReply(result);
  else completeSent(*message, result);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue& queue = currentQueue();
  std::lock_guard guard(queue.mutex);
  const UINT status = statusLocked(queue) & flags;
  // Both words carry the kinds waiting now: with only a paint pending (QS_PAINT, 0x0020) the
  // result is 0x00200020.
  return MAKELONG(static_cast<WORD>(status), static_cast<WORD>(status));
}

BOOL GetInputState() {
  ThreadQueue& queue = currentQueue();
  std::lock_guard guard(queue.mutex);
  return queue.input.empty() ? FALSE : TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  // One place of the kernel wait is kept for the queue's own event, which leaves 63 for the
  // caller.
  if (count > MAXIMUM_WAIT_OBJECTS - 1 || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  ThreadQueue& queue = currentQueue();
  HANDLE wakeHandle = nullptr;
  {
    std::lock_guard guard(queue.mutex);
    // Kernel objects belong to one root; objects of two roots cannot share a wait.
    if (!queue.wakeEvent || queue.wakeEventRoot != platform::rootGeneration()) {
      queue.wakeEvent = platform::createEventObject(true, false);
      queue.wakeEventRoot = platform::rootGeneration();
    }
    if (!queue.wakeEvent) {
      SetLastError(ERROR_NO_SYSTEM_RESOURCES);
      return WAIT_FAILED;
    }
  }
  // The handle lives for this wait only: the queue's event outlives it.
  wakeHandle = insertHandle(queue.wakeEvent);
  // Closes the handle on every way out while keeping the last error that the wait or the caller's
  // check left behind.
  struct CloseAtEnd {
    HANDLE handle;
    ~CloseAtEnd() {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      SetLastError(error);
    }
  } closeAtEnd{wakeHandle};

  const bool forever = milliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  // The queue's event goes last, at index count, so the caller's handles keep their own indexes in
  // the result.
  std::vector<HANDLE> all(handles, handles + count);
  all.push_back(wakeHandle);
  const bool waitAll = (flags & MWMO_WAITALL) != 0;
  for (;;) {
    Clock::time_point nextDue = Clock::time_point::max();
    {
      std::lock_guard guard(queue.mutex);
      // Index count, one past the caller's handles, means that messages are waiting, as the API
      // defines.
      if (statusLocked(queue) & wakeMask) return WAIT_OBJECT_0 + count;
      if (wakeMask & QS_TIMER)
        for (const auto& timer : queue.timers) nextDue = std::min(nextDue, timer.due);
      // Registering and resetting happen under the lock that just found nothing waiting. A message
      // arriving after it is released sees kernelWaiters above 0 and sets the event, so the wait
      // below ends at once.
      ++queue.kernelWaiters;
      platform::resetEventObject(queue.wakeEvent);
    }
    auto limit = forever ? Clock::time_point::max() : deadline;
    limit = std::min(limit, nextDue);
    DWORD waitMs = INFINITE;
    if (limit != Clock::time_point::max()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
      // The conversion cuts off fractions, so 1 is added: with 3.7 ms left the wait is 4 and not
      // 3, which would end too early and make the loop spin. The cap keeps a long wait from
      // turning into INFINITE.
      waitMs = left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left + 1, 0x7FFFFFFF));
    }
    DWORD result = 0;
    if (waitAll && count > 0) {
      // All objects are taken together or not at all, so they cannot share
      // one wait with the queue's event: they are tried every 10 ms, and
      // messages are looked at in between.
      result = WaitForMultipleObjects(count, handles, TRUE, std::min<DWORD>(waitMs, 10));
    } else {
      result = WaitForMultipleObjects(count + 1, all.data(), FALSE, waitMs);
    }
    {
      std::lock_guard guard(queue.mutex);
      --queue.kernelWaiters;
    }
    // The queue changed, but perhaps not in a way that wakeMask asks for; the next round decides.
    if (result == WAIT_OBJECT_0 + count) continue;
    // The time may have run out for a timer or for the 10 ms step of waiting for all objects. Only
    // the caller's own deadline ends the call.
    if (result == WAIT_TIMEOUT) {
      if (!forever && Clock::now() >= deadline) return WAIT_TIMEOUT;
      continue;
    }
    return result;
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

// Set by peekMessage when it removes a posted or input message. The WM_PAINT, WM_TIMER and WM_QUIT
// messages it makes up leave the value as it was.
LONG GetMessageTime() { return static_cast<LONG>(currentQueue().lastTime); }

DWORD GetMessagePos() {
  const POINT point = currentQueue().lastPos;
  return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *point = cursorNow();
  return TRUE;
}

// Moves only the stored position; no mouse message is queued for it.
BOOL SetCursorPos(int x, int y) {
  std::lock_guard guard(registry().cursorMutex);
  registry().cursor = POINT{x, y};
  return TRUE;
}

// ================================================================= timers

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  std::shared_ptr<ThreadQueue> queue;
  if (window) {
    // The timer belongs to the thread of the window, whichever thread sets it, so its messages
    // arrive there.
    queue = queueOf(window);
    if (!queue) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  } else {
    queue = currentQueueShared();
  }
  elapse = std::clamp<UINT>(elapse, kTimerMinimum, 0x7FFFFFFF);
  std::lock_guard guard(queue->mutex);
  if (!window) {
    // A windowless timer keeps its id when it is set again, else gets a new one.
    bool known = false;
    for (const auto& timer : queue->timers)
      if (!timer.hwnd && timer.id == id && id != 0) known = true;
    // An id the caller made up for a new windowless timer is not used, so the returned id is the
    // one to pass to KillTimer.
    if (!known) id = registry().nextTimerId.fetch_add(1);
  }
  const auto due = Clock::now() + std::chrono::milliseconds(elapse);
  // Setting a timer that exists replaces its period and procedure and starts the period again,
  // rather than adding a second one.
  for (auto& timer : queue->timers)
    if (timer.hwnd == window && timer.id == id) {
      timer.elapse = elapse;
      timer.proc = procedure;
      timer.due = due;
      queue->notifyLocked();
      return id ? id : 1;
    }
  queue->timers.push_back(Timer{window, id, elapse, procedure, due});
  // Wakes a thread that is already waiting, so that it works out its wait again with the new due
  // time.
  queue->notifyLocked();
  // Zero would mean failure, so a window timer with the id 0 reports 1, though its messages and
  // KillTimer still use 0.
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  // WM_TIMER messages are made only when taken, so removing the timer leaves none behind in the
  // queue.
  std::shared_ptr<ThreadQueue> queue = window ? queueOf(window) : currentQueueShared();
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard guard(queue->mutex);
  const auto before = queue->timers.size();
  queue->timers.erase(std::remove_if(queue->timers.begin(), queue->timers.end(),
                                     [&](const Timer& timer) { return timer.hwnd == window && timer.id == id; }),
                      queue->timers.end());
  if (queue->timers.size() == before) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

// ================================================================== hooks

HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
  // Only these three kinds are accepted, and only for the calling thread; thread 0 is taken to
  // mean the calling thread as well.
  if (!procedure || (kind != WH_CBT && kind != WH_MSGFILTER && kind != WH_GETMESSAGE) ||
      (threadId != 0 && threadId != GetCurrentThreadId())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ThreadQueue& queue = currentQueue();
  Hook hook;
  hook.kind = kind;
  hook.proc = procedure;
  hook.handle = reinterpret_cast<HHOOK>(registry().nextHook.fetch_add(4));
  // Added at the end and searched from the end, so the newest hook is called first.
  queue.hooks.push_back(hook);
  return hook.handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  ThreadQueue& queue = currentQueue();
  for (auto entry = queue.hooks.begin(); entry != queue.hooks.end(); ++entry)
    if (entry->handle == hook && !entry->removed) {
      // A hook may unhook itself while it runs: erase only when no hook runs.
      if (queue.hookDepth > 0) entry->removed = true;
      else queue.hooks.erase(entry);
      return TRUE;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  ThreadQueue& queue = currentQueue();
  // The search also accepts entries marked as removed, so a hook that has just unhooked itself can
  // still pass the call on from its place in the chain.
  auto entry = std::find_if(queue.hooks.rbegin(), queue.hooks.rend(),
                            [&](const Hook& each) { return each.handle == hook; });
  if (entry == queue.hooks.rend()) return 0;
  const int kind = entry->kind;
  // Goes on from the calling hook towards older ones and calls only the next of the same kind.
  for (++entry; entry != queue.hooks.rend(); ++entry)
    if (entry->kind == kind && !entry->removed) {
      ++queue.hookDepth;
      const LRESULT result = entry->proc(code, wParam, lParam);
      --queue.hookDepth;
      return result;
    }
  return 0;
}

BOOL CallMsgFilterA(LPMSG message, int code) {
  if (!message || !hasHooks(WH_MSGFILTER)) return FALSE;
  return callHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(message)) ? TRUE : FALSE;
}

// ===================================================== the layer's own calls

namespace platform::user {

BOOL postInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screenPoint);

bool waitForQueueToDrain(HWND window, DWORD milliseconds, const std::function<bool()>& orWhen) {
  auto queue = queueOf(window);
  // Without a queue there is nothing to drain and nothing to wait for, so the caller's condition
  // alone decides, at once.
  if (!queue) return orWhen && orWhen();
  std::uint64_t last = 0;
  {
    std::lock_guard guard(queue->mutex);
    // The newest serial given so far. Messages queued later do not prolong the wait: with
    // nextSerial at 12 it waits for those up to 11.
    last = queue->nextSerial - 1;
    // Makes peekMessage and DispatchMessageA report their progress through noteWindowChange, which
    // they otherwise leave out.
    ++queue->drainWaiters;
  }
  auto drained = [&] {
    std::lock_guard guard(queue->mutex);
    // The thread has ended, and nothing more will be handled.
    if (!queue->alive) return true;
    for (const auto& each : queue->posted)
      if (each.serial <= last) return false;
    for (const auto& each : queue->input)
      if (each.serial <= last) return false;
    // Taken, and then handled: the thread looked again, or the dispatch of
    // the last message taken returned (its loop may have ended with it).
    return queue->looks > queue->looksAtTake || queue->takenHandled;
  };
  // Looks and dispatches raise the window change counter while a waiter is
  // registered, so one wait serves both kinds of event.
  const bool forever = milliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  bool done = false;
  for (;;) {
    // Read before the conditions are tested, so that a change happening during the tests is not
    // slept through.
    const std::uint64_t seen = windowChangeCount();
    // The condition runs without the queue's mutex, which drained has released again by then, so
    // it may use the queue itself.
    if (drained() || (orWhen && orWhen())) {
      done = true;
      break;
    }
    DWORD wait = INFINITE;
    if (!forever) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      wait = static_cast<DWORD>(left);
    }
    waitForWindowChange(seen, wait);
  }
  std::lock_guard guard(queue->mutex);
  // Both ways out of the loop lead here, so the count matches the registration above.
  --queue->drainWaiters;
  return done;
}

bool runOnWindowThread(HWND window, const std::function<void()>& work, DWORD milliseconds) {
  DWORD threadId = 0;
  auto target = queueOf(window, &threadId);
  if (!target) return false;
  // Queued to itself, the work would run only once this thread waits, so it is called directly.
  if (threadId == GetCurrentThreadId()) {
    work();
    return true;
  }
  auto self = currentQueueShared();
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = window;
  sent->sender = self;
  // The work refers to its caller's frame: once the caller has given up
  // waiting, it must not run any more. Its lock is held while it runs, so
  // that giving up waits for a work already under way.
  struct Abandon {
    std::mutex lock;
    bool abandoned = false;
  };
  // Shared between this call and the queued message, because the message can stay in the target's
  // queue after this call has returned.
  auto abandon = std::make_shared<Abandon>();
  sent->work = [work, abandon] {
    std::lock_guard guard(abandon->lock);
    if (!abandon->abandoned) work();
    return LRESULT{0};
  };
  if (!target->enqueueSent(sent)) return false;
  const bool forever = milliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  // False after a timeout does not prove that the work did not run. With a limit of 100 ms, work
  // that starts at 90 and takes 50 is waited for until about 140, and the answer is still false.
  if (waitHandlingSends(*self, [&] { return sent->done; }, deadline, forever)) return true;
  std::lock_guard guard(abandon->lock);
  abandon->abandoned = true;
  return false;
}

}  // namespace platform::user
