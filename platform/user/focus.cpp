// Focus, activation, enabling and mouse capture.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/MessagePort.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/MouseInput.h"
#include "platform/user/Painting.h"

#include <atomic>

namespace platform::user {
namespace {

// The window activated last, shared by the threads of this process and swapped without the tree
// lock, hence atomic. It may name a window that is gone by now, so readers check it with IsWindow.
std::atomic<HWND> foreground{nullptr};

// A top-level window of this thread that may take the activation.
bool canActivateLocked(Window* window, HWND except) {
  // The caller holds the tree lock. A minimized window passes; activateAnotherThan rules it out
  // itself where it matters.
  return window->handle != except && window->threadId == GetCurrentThreadId() && !window->isChild() &&
         !window->messageOnly && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED) &&
         !(window->exStyle & WS_EX_NOACTIVATE) && window->stage == Stage::Alive;
}

}  // namespace

// Moves the activation of the calling thread to the top-level window that holds the given one. The
// handlers and hooks it calls may destroy windows or activate others, so no Window pointer is kept
// across a call: the handle is checked or looked up again afterwards.
void activateWindow(HWND window, WORD how, bool) {
  ThreadQueue& queue = currentQueue();
  HWND previous = queue.active;
  bool minimized = false;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return;
    found = topLevelOf(found);
    window = found->handle;
    minimized = (found->style & WS_MINIMIZE) != 0;
    // Already active: the window is just raised, and no hook or message runs.
    if (previous == window) {
      bringToTopLocked(found);
      return;
    }
  }
  // A nonzero result from the hook refuses the activation. It is asked before the old window is
  // told anything, so a refusal leaves nothing to undo.
  if (hasHooks(WH_CBT) &&
      callHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(window), 0))
    return;
  bool previousMinimized = false;
  if (previous && IsWindow(previous)) {
    {
      auto lock = lockTree();
      if (Window* old = findWindowLocked(previous)) previousMinimized = (old->style & WS_MINIMIZE) != 0;
    }
    send(previous, WM_NCACTIVATE, FALSE, 0);
    send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, previousMinimized), reinterpret_cast<LPARAM>(window));
  }
  if (!IsWindow(window)) return;
  const HWND oldForeground = foreground.exchange(window);
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return;
    queue.active = window;
    bringToTopLocked(found);
  }
  // The window may take the system palette back now that it is in front.
  if (platform::gdi::paletteDisplay()) send(window, WM_QUERYNEWPALETTE, 0, 0);
  if (!IsWindow(window)) return;
  // WM_ACTIVATEAPP is sent when the foreground comes from nowhere or from another thread, not when
  // it moves between two windows of this thread.
  if (!oldForeground || !IsWindow(oldForeground) || GetWindowThreadProcessId(oldForeground, nullptr) != queue.threadId)
    send(window, WM_ACTIVATEAPP, TRUE, 0);
  send(window, WM_NCACTIVATE, TRUE, 0);
  // The low word is how, the high word the minimized flag: WA_ACTIVE for a minimized window gives
  // 0x10001.
  send(window, WM_ACTIVATE, MAKEWPARAM(how, minimized), reinterpret_cast<LPARAM>(previous));
  noteWindowChange();
}

// Prefers the owner, so closing a message box returns to its dialog even if another window lies
// above that. Otherwise the first suitable window that isn't minimized is taken. The lock is
// released before activateWindow, which locks for itself and sends messages.
void activateAnotherThan(HWND window) {
  ThreadQueue& queue = currentQueue();
  HWND next = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    Window* owner = found ? found->owner : nullptr;
    if (owner && canActivateLocked(owner, window)) next = owner->handle;
    if (!next)
      for (Window* each : topLevelWindows())
        if (canActivateLocked(each, window) && !(each->style & WS_MINIMIZE)) {
          next = each->handle;
          break;
        }
  }
  if (next) {
    activateWindow(next, WA_ACTIVE, true);
    return;
  }
  // Nothing to activate: the thread has no active window any more.
  if (queue.active == window) {
    // State is cleared before the messages go out, so a handler that asks for the active window or
    // the focus already gets null. The exchange clears foreground only if it still names this
    // window; another thread may have put its own there.
    queue.active = nullptr;
    HWND expected = window;
    foreground.compare_exchange_strong(expected, nullptr);
    if (IsWindow(window)) {
      send(window, WM_NCACTIVATE, FALSE, 0);
      send(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
    if (queue.focus) {
      HWND old = queue.focus;
      queue.focus = nullptr;
      if (IsWindow(old)) send(old, WM_KILLFOCUS, 0, 0);
    }
  }
}

// Needs the tree lock held by the caller. It drops a focus on the window or inside it without
// sending WM_KILLFOCUS.
void forgetFocusOf(Window* window) {
  ThreadQueue& queue = currentQueue();
  Window* focus = findWindowLocked(queue.focus);
  if (focus && (focus == window || isDescendant(window, focus))) queue.focus = nullptr;
}

}  // namespace platform::user

using namespace platform::user;

// Returns the window that had the focus. Null can mean that none had it, or that the call failed
// or a hook refused.
HWND SetFocus(HWND window) {
  ThreadQueue& queue = currentQueue();
  if (!window) {
    HWND old = queue.focus;
    if (old) {
      if (hasHooks(WH_CBT) && callHooks(WH_CBT, HCBT_SETFOCUS, 0, reinterpret_cast<LPARAM>(old))) return nullptr;
      queue.focus = nullptr;
      if (IsWindow(old)) send(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  HWND top = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (found->threadId != queue.threadId) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (found->messageOnly) return nullptr;
    top = topLevelOf(found)->handle;
  }
  HWND old = queue.focus;
  if (hasHooks(WH_CBT) &&
      callHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(old)))
    return nullptr;
  // The top-level window must be active first. A hook may refuse that, and a handler may destroy
  // the window or activate another; the focus then stays out of it.
  if (queue.active != top) {
    activateWindow(top, WA_ACTIVE, false);
    if (!IsWindow(window) || queue.active != top) return nullptr;
  }
  // Read again, because a WM_ACTIVATE handler may have set the focus meanwhile. If it chose this
  // very window, nothing is left to send.
  old = queue.focus;
  if (old == window) return old;
  queue.focus = window;
  if (old && IsWindow(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS handler may have moved the focus on. The nested SetFocus has then told the
  // new holder, and this window must not hear that it has the focus.
  if (queue.focus == window && IsWindow(window)) send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  noteWindowChange();
  return old;
}

HWND GetFocus() { return currentQueue().focus; }

HWND SetActiveWindow(HWND window) {
  ThreadQueue& queue = currentQueue();
  HWND previous = queue.active;
  if (!window) {
    if (previous) activateAnotherThan(previous);
    return previous;
  }
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (found->threadId != queue.threadId) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  activateWindow(window, WA_ACTIVE, true);
  return previous;
}

HWND GetActiveWindow() { return currentQueue().active; }

HWND GetForegroundWindow() {
  HWND window = foreground.load();
  return window && IsWindow(window) ? window : nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  DWORD threadId = 0;
  auto queue = queueOf(window, &threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // TRUE here means that the activation was tried: a hook may still have refused it.
  if (threadId == GetCurrentThreadId()) {
    activateWindow(window, WA_ACTIVE, true);
    return TRUE;
  }
  // A window of another thread is activated by its own thread.
  return platform::user::runOnWindowThread(
             window, [window] { activateWindow(window, WA_ACTIVE, true); }, 5000)
             ? TRUE
             : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled = false;
  bool focusInside = false;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (found->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) found->style &= ~WS_DISABLED;
    if (!enable && !wasDisabled) {
      found->style |= WS_DISABLED;
      // The queue at hand is the caller's, so the focus is examined just for a window of this
      // thread. It is taken away further down, once the lock is released, since SetFocus sends
      // messages.
      if (found->threadId == GetCurrentThreadId()) {
        Window* focus = findWindowLocked(currentQueue().focus);
        focusInside = focus && (focus == found || isDescendant(found, focus));
      }
    }
  }
  if (enable && wasDisabled) {
    send(window, WM_ENABLE, TRUE, 0);
    noteWindowChange();
  } else if (!enable && !wasDisabled) {
    if (focusInside) SetFocus(nullptr);
    send(window, WM_ENABLE, FALSE, 0);
    noteWindowChange();
  }
  {
    auto lock = lockTree();
    if (Window* found = findWindowLocked(window)) invalidateLocked(found, nullptr, true, false);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    // Not in this process's tree: the lock is given up before the port is asked about a window
    // elsewhere. A handle unknown there too counts as disabled.
    lock.unlock();
    port::RemoteWindow remote;
    if (port::queryWindow(window, remote)) return (remote.style & WS_DISABLED) ? FALSE : TRUE;
    return FALSE;
  }
  return isEnabledLocked(found) ? TRUE : FALSE;
}

HWND SetCapture(HWND window) {
  ThreadQueue& queue = currentQueue();
  HWND previous = queue.capture;
  if (window && !IsWindow(window)) return previous;
  // Stored before WM_CAPTURECHANGED is sent, so the handler of the old window sees the new state
  // from GetCapture. Capturing the same window again sends nothing.
  queue.capture = window;
  noteCapture(previous, window);
  if (previous && previous != window && IsWindow(previous))
    send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL ReleaseCapture() {
  ThreadQueue& queue = currentQueue();
  HWND previous = queue.capture;
  queue.capture = nullptr;
  if (previous) noteCapture(previous, nullptr);
  if (previous && IsWindow(previous)) send(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

HWND GetCapture() { return currentQueue().capture; }
