// Mouse input routing (see MouseInput.h).
#include "platform/user/MouseInput.h"
#include "platform/user/Window.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace platform::user {
namespace {

std::atomic<HWND> captureWindow{nullptr};

// The last press, for double-clicks: a second press of the same button on
// the same window and area, soon enough and near enough, is one.
struct LastPress {
  std::mutex mutex;
  HWND window = nullptr;
  UINT message = 0;
  DWORD time = 0;
  POINT point{};
};
LastPress& lastPress() {
  static auto* press = new LastPress;
  return *press;
}

bool containsLocked(Window* window, POINT screen) {
  const RECT outer = windowRectOnScreen(window);
  if (screen.x < outer.left || screen.x >= outer.right || screen.y < outer.top || screen.y >= outer.bottom)
    return false;
  // The region is in window coordinates; outside it the window is not there.
  return !window->region || PtInRegion(window->region, screen.x - outer.left, screen.y - outer.top);
}

bool inClientLocked(Window* window, POINT screen) {
  const POINT origin = clientOriginOnScreen(window);
  const LONG width = window->clientRect.right - window->clientRect.left;
  const LONG height = window->clientRect.bottom - window->clientRect.top;
  return screen.x >= origin.x && screen.y >= origin.y && screen.x < origin.x + width && screen.y < origin.y + height;
}

void collectLocked(Window* window, POINT screen, std::vector<HWND>& out) {
  if (inClientLocked(window, screen))
    for (Window* child : window->children)
      if ((child->style & WS_VISIBLE) && !(child->style & WS_DISABLED) && containsLocked(child, screen))
        collectLocked(child, screen, out);
  out.push_back(window->handle);
}

struct Messages {
  UINT client;
  UINT nonClient;
  UINT clientDouble;
  UINT nonClientDouble;
  int key;  // the button's virtual key, 0 for a move
  bool down;
};

Messages messagesOf(MouseAction action) {
  switch (action) {
    case MouseAction::LeftDown:
      return {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_LBUTTONDBLCLK, WM_NCLBUTTONDBLCLK, VK_LBUTTON, true};
    case MouseAction::LeftUp:
      return {WM_LBUTTONUP, WM_NCLBUTTONUP, 0, 0, VK_LBUTTON, false};
    case MouseAction::RightDown:
      return {WM_RBUTTONDOWN, WM_NCRBUTTONDOWN, WM_RBUTTONDBLCLK, WM_NCRBUTTONDBLCLK, VK_RBUTTON, true};
    case MouseAction::RightUp:
      return {WM_RBUTTONUP, WM_NCRBUTTONUP, 0, 0, VK_RBUTTON, false};
    case MouseAction::MiddleDown:
      return {WM_MBUTTONDOWN, WM_NCMBUTTONDOWN, WM_MBUTTONDBLCLK, WM_NCMBUTTONDBLCLK, VK_MBUTTON, true};
    case MouseAction::MiddleUp:
      return {WM_MBUTTONUP, WM_NCMBUTTONUP, 0, 0, VK_MBUTTON, false};
    case MouseAction::Move:
    default:
      return {WM_MOUSEMOVE, WM_NCMOUSEMOVE, 0, 0, 0, false};
  }
}

// The press message, or its double-click when it completes one.
UINT pressOrDouble(HWND window, UINT press, UINT twice, bool client, POINT screen) {
  LastPress& last = lastPress();
  std::lock_guard guard(last.mutex);
  const DWORD now = GetTickCount();
  // Routed points may lie anywhere in the 32-bit plane: measured apart in 64 bits.
  const auto apart = [](LONG a, LONG b) { return std::llabs(std::int64_t{a} - std::int64_t{b}); };
  const bool near = apart(screen.x, last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    apart(screen.y, last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  const bool wanted = !client || (GetClassLongA(window, GCL_STYLE) & CS_DBLCLKS);
  if (last.window == window && last.message == press && now - last.time <= GetDoubleClickTime() && near && wanted) {
    last.window = nullptr;  // a third press starts again
    return twice;
  }
  last.window = window;
  last.message = press;
  last.time = now;
  last.point = screen;
  return press;
}

WPARAM buttonsAndModifiers(WPARAM modifiers) {
  WPARAM flags = modifiers & (MK_SHIFT | MK_CONTROL);
  if (GetAsyncKeyState(VK_LBUTTON) < 0) flags |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON) < 0) flags |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON) < 0) flags |= MK_MBUTTON;
  return flags;
}

LPARAM packed(POINT point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

// The window the point hits and its hit-test code; NULL when none takes it.
HWND hitWindow(POINT screen, LRESULT& hit) {
  std::vector<HWND> candidates;
  {
    auto lock = lockTree();
    candidates = windowsAtLocked(screen);
  }
  for (HWND candidate : candidates) {
    // A disabled top-level window (the owner of a modal dialog) takes no input.
    if (!IsWindowEnabled(GetAncestor(candidate, GA_ROOT))) return nullptr;
    DWORD_PTR answer = HTNOWHERE;
    if (!SendMessageTimeoutA(candidate, WM_NCHITTEST, 0, packed(screen), SMTO_NORMAL, kHitTestAnswerMs, &answer)) {
      auto lock = lockTree();
      Window* found = findWindowLocked(candidate);
      if (!found) return nullptr;
      answer = inClientLocked(found, screen) ? HTCLIENT : HTBORDER;
    }
    hit = static_cast<LRESULT>(answer);
    if (hit == HTTRANSPARENT) continue;
    return hit == HTERROR ? nullptr : candidate;
  }
  return nullptr;
}

}  // namespace

std::vector<HWND> windowsAtLocked(POINT screen) {
  std::vector<HWND> windows;
  for (Window* top : topLevelWindows())
    if (!top->messageOnly && (top->style & WS_VISIBLE) && containsLocked(top, screen))
      collectLocked(top, screen, windows);
  return windows;
}

HWND processCapture() {
  HWND window = captureWindow.load();
  return window && IsWindow(window) ? window : nullptr;
}

void noteCapture(HWND previous, HWND window) {
  if (window) {
    captureWindow.store(window);
  } else {
    captureWindow.compare_exchange_strong(previous, nullptr);
  }
}

HWND routeMouseInput(POINT screen, MouseAction action, WPARAM modifiers) {
  const Messages messages = messagesOf(action);
  if (messages.key) setAsyncKeyState(messages.key, messages.down);
  const WPARAM keys = buttonsAndModifiers(modifiers);
  // The capture takes every event as a client message, wherever it is.
  const auto toCapture = [&](HWND capture) {
    POINT local = screen;
    ScreenToClient(capture, &local);
    const UINT message =
        messages.down ? pressOrDouble(capture, messages.client, messages.clientDouble, true, screen) : messages.client;
    return postInputMessage(capture, message, keys, packed(local), screen) ? capture : nullptr;
  };
  if (HWND capture = processCapture()) return toCapture(capture);
  LRESULT hit = HTNOWHERE;
  HWND target = hitWindow(screen, hit);
  // The hit test waits for the windows' threads, which go on meanwhile: a
  // press they took may have set the capture (and opened a modal window
  // that disables the one below), and the capture takes this event too,
  // as it would once the press had been taken.
  if (HWND capture = processCapture()) return toCapture(capture);
  if (!target) {
    SetCursorPos(screen.x, screen.y);
    return nullptr;
  }
  const bool client = hit == HTCLIENT;
  UINT message = client ? messages.client : messages.nonClient;
  if (messages.down)
    message = pressOrDouble(target, message, client ? messages.clientDouble : messages.nonClientDouble, client, screen);
  if (client) {
    POINT local = screen;
    ScreenToClient(target, &local);
    return postInputMessage(target, message, keys, packed(local), screen) ? target : nullptr;
  }
  return postInputMessage(target, message, static_cast<WPARAM>(hit), packed(screen), screen) ? target : nullptr;
}

HWND routeMouseWheel(POINT screen, int delta, WPARAM modifiers) {
  HWND under = nullptr;
  {
    auto lock = lockTree();
    const std::vector<HWND> windows = windowsAtLocked(screen);
    if (!windows.empty()) under = windows.front();
  }
  if (!under) return nullptr;
  HWND focus = nullptr;
  runOnWindowThread(
      under, [&] { focus = GetFocus(); }, kHitTestAnswerMs);
  HWND target = focus ? focus : GetAncestor(under, GA_ROOT);
  const WPARAM wParam =
      MAKEWPARAM(static_cast<WORD>(buttonsAndModifiers(modifiers)), static_cast<WORD>(static_cast<SHORT>(delta)));
  return postInputMessage(target, WM_MOUSEWHEEL, wParam, packed(screen), screen) ? target : nullptr;
}

}  // namespace platform::user
