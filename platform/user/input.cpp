// Input: the key state (the async one that the test driver or a presenter
// sets, and each thread's as of its last input message), input messages
// queued as a person's input would be, the translation of keys into
// characters (a US keyboard), and cursors.
#include "platform/user/MessageQueue.h"
#include "platform/user/StockIcons.h"

#include <atomic>
#include <mutex>

namespace platform::user {
namespace {

// Keeps one process-wide key table and cursor behind a mutex, and turns posted input into queued
// messages that carry a snapshot of that table. A key set through setAsyncKeyState shows in
// GetAsyncKeyState at once, while GetKeyState, GetKeyboardState and TranslateMessage read the
// calling thread's queue. A key must therefore be set before the message that should carry it is
// posted. Hover and leave tracking and the caret are also kept in the calling thread's queue,
// reached without this mutex.
struct AsyncKeys {
  std::mutex mutex;
  KeyState keys{};
  HCURSOR cursor = nullptr;
  int cursorCount = 0;
};

// Allocated on first use and never freed, so calls made while static objects are being destroyed
// still find it.
AsyncKeys& asyncKeys() {
  static auto* keys = new AsyncKeys;
  return *keys;
}

// A table byte holds "down" in 0x80 and the toggle in 0x01. Down moves to the sign bit of the
// SHORT, so 0x81 becomes 0x8001 and a held key reads as negative.
SHORT keyStateOf(BYTE value) {
  SHORT state = (value & 0x80) ? static_cast<SHORT>(0x8000) : 0;
  if (value & 0x01) state = static_cast<SHORT>(state | 1);
  return state;
}

bool down(const KeyState& keys, UINT key) { return (keys[key & 0xFF] & 0x80) != 0; }

// The character a key makes on a US keyboard, 0 for none.
char characterOf(UINT key, bool shift, bool capsLock, bool control) {
  if (key >= 'A' && key <= 'Z') {
    // Control is tested before case, so Control+C gives 3 with or without Shift.
    if (control) return static_cast<char>(key - 'A' + 1);
    // Shift and Caps Lock cancel each other: with both on, 'A' gives 'a'. Caps Lock plays no part
    // for the other keys.
    const bool upper = shift != capsLock;
    return static_cast<char>(upper ? key : key - 'A' + 'a');
  }
  if (control) return 0;
  if (key >= '0' && key <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    // The digit is the index into the shifted row: Shift+2 picks shifted[2], '@'.
    return shift ? shifted[key - '0'] : static_cast<char>(key);
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (key - VK_NUMPAD0));
  switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace

void setAsyncKeyState(int virtualKey, bool isDown) {
  AsyncKeys& state = asyncKeys();
  std::lock_guard guard(state.mutex);
  // Must run with the mutex held, as it changes the shared table in place.
  auto apply = [&](int key) {
    BYTE& value = state.keys[static_cast<std::size_t>(key & 0xFF)];
    const bool wasDown = (value & 0x80) != 0;
    // The toggle flips only when the key goes from up to down, so a repeated press leaves it
    // alone. From 0x00, down gives 0x81, up 0x01, and the next down 0x80.
    if (isDown && !wasDown) value ^= 0x01;
    value = static_cast<BYTE>(isDown ? (value | 0x80) : (value & ~0x80));
  };
  apply(virtualKey);
  // The sided keys also move the plain one.
  if (virtualKey == static_cast<int>(VK_LSHIFT) || virtualKey == static_cast<int>(VK_RSHIFT)) apply(VK_SHIFT);
  if (virtualKey == static_cast<int>(VK_LCONTROL) || virtualKey == static_cast<int>(VK_RCONTROL)) apply(VK_CONTROL);
  if (virtualKey == static_cast<int>(VK_LMENU) || virtualKey == static_cast<int>(VK_RMENU)) apply(VK_MENU);
}

BOOL postInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screenPoint) {
  auto queue = queueOf(window);
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The message gets its own copy of the keys, so later changes to the shared table don't alter
  // what was held when it was posted.
  auto keys = std::make_shared<KeyState>();
  {
    AsyncKeys& state = asyncKeys();
    // Held only for the copy; the cursor move and the post below run after it is released.
    std::lock_guard guard(state.mutex);
    *keys = state.keys;
  }
  // The cursor moves before the message is queued, so a receiver that asks for the cursor position
  // finds it already updated.
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) SetCursorPos(screenPoint.x, screenPoint.y);
  // The queue can still refuse the message after it was found, and the caller sees the same error
  // as for a window without a queue.
  if (!queue->post(MSG{window, message, wParam, lParam, GetTickCount(), screenPoint}, std::move(keys))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace {

constexpr UINT_PTR kHoverTimer = 0x7FFFFFF1;

void CALLBACK hoverElapsed(HWND window, UINT, UINT_PTR, DWORD) {
  // A timer repeats until it is killed, and one request is to give one hover message.
  KillTimer(window, kHoverTimer);
  ThreadQueue& queue = currentQueue();
  // Tracking may have been cancelled or moved to another window since this timer was set; such a
  // tick posts nothing.
  if (queue.hoverTrack != window) return;
  queue.hoverTrack = nullptr;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  PostMessageA(window, WM_MOUSEHOVER, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

}  // namespace

// Works on the calling thread's queue, so it only sees tracking that was requested on that same
// thread.
void noteMouseInput(const MSG& message) {
  ThreadQueue& queue = currentQueue();
  if (queue.leaveTrack && message.hwnd != queue.leaveTrack) {
    HWND left = queue.leaveTrack;
    // Cleared before posting, so one request gives one leave message however many messages for
    // other windows follow.
    queue.leaveTrack = nullptr;
    PostMessageA(left, WM_MOUSELEAVE, 0, 0);
  }
  if (queue.hoverTrack) {
    if (message.hwnd != queue.hoverTrack) {
      KillTimer(queue.hoverTrack, kHoverTimer);
      queue.hoverTrack = nullptr;
    } else if (message.message == WM_MOUSEMOVE) {
      // The mouse moved: the rest starts again.
      SetTimer(queue.hoverTrack, kHoverTimer, queue.hoverTime, hoverElapsed);
    }
  }
}

}  // namespace platform::user

using namespace platform::user;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadQueue& queue = currentQueue();
  // A query overwrites the caller's structure and returns before the window check, so hwndTrack
  // need not be valid. With both kinds tracked, the leave window is the one reported.
  if (track->dwFlags & TME_QUERY) {
    track->dwFlags = (queue.leaveTrack ? TME_LEAVE : 0) | (queue.hoverTrack ? TME_HOVER : 0);
    track->hwndTrack = queue.leaveTrack ? queue.leaveTrack : queue.hoverTrack;
    track->dwHoverTime = queue.hoverTime;
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool cancel = (track->dwFlags & TME_CANCEL) != 0;
  if (track->dwFlags & TME_LEAVE) queue.leaveTrack = cancel ? nullptr : track->hwndTrack;
  if (track->dwFlags & TME_HOVER) {
    // The old timer belongs to the window tracked so far, so it must be killed before hoverTrack
    // is overwritten.
    if (queue.hoverTrack) KillTimer(queue.hoverTrack, kHoverTimer);
    queue.hoverTrack = cancel ? nullptr : track->hwndTrack;
    // The resolved time is stored because noteMouseInput restarts the timer with it; a later query
    // reports 400, not HOVER_DEFAULT.
    queue.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
    if (!cancel) SetTimer(track->hwndTrack, kHoverTimer, queue.hoverTime, hoverElapsed);
  }
  return TRUE;
}

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ThreadQueue& queue = currentQueue();
  queue.caretWindow = window;
  // A zero width or height falls back to the system's border thickness.
  queue.caretSize = SIZE{width ? width : GetSystemMetrics(SM_CXBORDER), height ? height : GetSystemMetrics(SM_CYBORDER)};
  queue.caretPos = POINT{};
  // A new caret starts hidden once, so it takes one ShowCaret to bring the count to 0.
  queue.caretHidden = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  ThreadQueue& queue = currentQueue();
  if (!queue.caretWindow) return FALSE;
  queue.caretWindow = nullptr;
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  ThreadQueue& queue = currentQueue();
  // A null window stands for whichever window owns this thread's caret.
  if (!queue.caretWindow || (window && window != queue.caretWindow)) return FALSE;
  // Stops at 0, so surplus shows are not saved up against a later hide. Hides do add up: two in a
  // row need two shows.
  if (queue.caretHidden > 0) --queue.caretHidden;
  return TRUE;
}

BOOL HideCaret(HWND window) {
  ThreadQueue& queue = currentQueue();
  if (!queue.caretWindow || (window && window != queue.caretWindow)) return FALSE;
  ++queue.caretHidden;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  ThreadQueue& queue = currentQueue();
  if (!queue.caretWindow) return FALSE;
  queue.caretPos = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = currentQueue().caretPos;
  return TRUE;
}

SHORT GetKeyState(int virtualKey) { return keyStateOf(currentQueue().keys[static_cast<std::size_t>(virtualKey & 0xFF)]); }

SHORT GetAsyncKeyState(int virtualKey) {
  AsyncKeys& state = asyncKeys();
  std::lock_guard guard(state.mutex);
  // Only the down bit is passed on; the toggle is masked off, so the result is 0x8000 or 0.
  return static_cast<SHORT>(keyStateOf(state.keys[static_cast<std::size_t>(virtualKey & 0xFF)]) & 0x8000);
}

BOOL GetKeyboardState(PBYTE keyState) {
  if (!keyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const KeyState& keys = currentQueue().keys;
  // Copies the raw table bytes, so the caller's buffer must have room for the whole KeyState.
  std::copy(keys.begin(), keys.end(), keyState);
  return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
    // A key release counts as translated although it posts no character.
    return message->message == WM_KEYUP || message->message == WM_SYSKEYUP ? TRUE : FALSE;
  }
  const KeyState& keys = currentQueue().keys;
  const bool system = message->message == WM_SYSKEYDOWN;
  // Control is ignored for a system key, so Alt+Control+C posts 'c' as WM_SYSCHAR rather than the
  // control code 3.
  const char character = characterOf(static_cast<UINT>(message->wParam), down(keys, VK_SHIFT),
                                     (keys[VK_CAPITAL] & 0x01) != 0, down(keys, VK_CONTROL) && !system);
  // A key without a character, such as an arrow, posts nothing, yet the call still answers TRUE.
  if (character) {
    auto queue = queueOf(message->hwnd);
    if (queue)
      queue->post(MSG{message->hwnd, system ? WM_SYSCHAR : WM_CHAR, static_cast<BYTE>(character), message->lParam,
                      message->time, message->pt});
  }
  return TRUE;
}

// ================================================================= cursors

static std::atomic<platform::user::ImageLookup> imageLookup{nullptr};

void platform::user::setImageLookup(ImageLookup lookup) { imageLookup.store(lookup); }

static HANDLE lookUpImage(HINSTANCE instance, LPCSTR name, UINT type) {
  auto lookup = imageLookup.load();
  // A null name, no registered lookup and a lookup that finds nothing all end in the same error.
  HANDLE image = lookup && name ? lookup(instance, name, type) : nullptr;
  if (!image) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return image;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // The id is merged into a tagged value: IDC_ARROW, 0x7F00, becomes 0x7F007F00. DestroyCursor
  // knows system cursors by that top byte, so the two must change together.
  if (!instance && IS_INTRESOURCE(name)) {
    // One stock handle per system cursor id; they are not pictures here.
    return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(0x7F000000u | reinterpret_cast<ULONG_PTR>(name)));
  }
  return static_cast<HCURSOR>(lookUpImage(instance, name, IMAGE_CURSOR));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (!instance && IS_INTRESOURCE(name)) {
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    // An id without a stock picture still gets a non-null handle, tagged 0x7E so that it differs
    // from a cursor with the same id.
    if (HICON icon = platform::user::stockIcon(id)) return icon;
    return reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0x7E000000u | id));
  }
  return static_cast<HICON>(lookUpImage(instance, name, IMAGE_ICON));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // Has no branch for system ids, so a null instance goes to the registered lookup as well.
  return static_cast<HBITMAP>(lookUpImage(instance, name, IMAGE_BITMAP));
}

HCURSOR SetCursor(HCURSOR cursor) {
  AsyncKeys& state = asyncKeys();
  std::lock_guard guard(state.mutex);
  HCURSOR previous = state.cursor;
  state.cursor = cursor;
  return previous;
}

HCURSOR GetCursor() {
  AsyncKeys& state = asyncKeys();
  std::lock_guard guard(state.mutex);
  return state.cursor;
}

int ShowCursor(BOOL show) {
  AsyncKeys& state = asyncKeys();
  std::lock_guard guard(state.mutex);
  // The count starts at 0 and is returned after the change, so a first hide answers -1.
  state.cursorCount += show ? 1 : -1;
  return state.cursorCount;
}

// A system cursor is shared and stays; a module's is a picture of its own.
BOOL DestroyCursor(HCURSOR cursor) {
  if ((reinterpret_cast<ULONG_PTR>(cursor) & 0xFF000000u) == 0x7F000000u) return TRUE;
  return DestroyIcon(cursor);
}
