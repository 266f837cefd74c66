// The window objects of this process and the tree they form. Private to the
// user module.
//
// One process-wide mutex (treeMutex) guards every field of every Window and
// WindowClass and the tree links; it is held only for short reads and
// updates, never while a window procedure runs or while waiting. Lock
// order: treeMutex, then a ThreadQueue's mutex; never the reverse. The
// private state of our own procedures (WindowState) belongs to the
// window's thread and needs no lock.
#pragma once

#include "platform/user/user.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::user {

class ThreadQueue;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;  // points into menuNameText unless an id
  std::string menuNameText;
  std::vector<BYTE> extra;
  bool system = false;
  bool registered = true;
  int windows = 0;
};

// The private state that one of our procedures keeps for its window.
class WindowState {
 public:
  virtual ~WindowState() = default;
};

enum class Stage { Creating, Alive, Destroying, Gone };

struct ScrollBarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool disabled = false;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  std::shared_ptr<ThreadQueue> queue;
  DWORD threadId = 0;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  // Both in the parent's client coordinates (the screen's for a top-level
  // window).
  RECT windowRect{};
  RECT clientRect{};
  RECT normalRect{};  // the rectangle to restore to from minimized or maximized
  std::string text;
  Window* parent = nullptr;  // null for top-level and message-only windows
  Window* owner = nullptr;
  std::vector<Window*> children;  // front to back
  bool messageOnly = false;
  LONG_PTR id = 0;
  HMENU menu = nullptr;        // the bar of a top-level window
  HMENU systemMenu = nullptr;  // the window's copy of the system menu
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::vector<std::pair<std::string, HANDLE>> properties;
  Stage stage = Stage::Creating;
  bool destroyMessageSent = false;
  // Painting.
  bool hasUpdate = false;
  RECT updateRect{};
  bool eraseNeeded = false;
  bool internalPaint = false;
  bool redrawEnabled = true;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  HRGN region = nullptr;        // the window's shape (SetWindowRgn), window coordinates
  HBITMAP surface = nullptr;    // top-level windows: the pixels of the whole window
  bool frameDirty = true;       // WM_NCPAINT due before the next paint
  ScrollBarState scrollH;
  ScrollBarState scrollV;
  bool flashed = false;
  // Owned by the window's thread.
  std::unique_ptr<WindowState> dialog;  // a DialogInfo
  std::unique_ptr<WindowState> state;

  bool isChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  bool alive() const { return stage == Stage::Creating || stage == Stage::Alive; }
};

std::mutex& treeMutex();
using TreeLock = std::unique_lock<std::mutex>;
inline TreeLock lockTree() { return TreeLock(treeMutex()); }

// Handles. A handle is (process slot << 16) | index; the window table of
// the process is keyed by the whole value.
std::uint32_t handleValue(HWND window);
HWND handleFromValue(std::uint32_t value);
std::uint32_t processSlotOf(HWND window);

// The desktop: the parent of the top-level windows, as big as the screen.
HWND desktopHandle();
inline bool isDesktop(HWND window) { return window == desktopHandle(); }

// Lookups under the tree lock (the caller holds it). Null for a handle that
// is not a live window of this process.
Window* findWindowLocked(HWND window);
// The same, taking the lock, with a reference that keeps the object alive.
// Sets ERROR_INVALID_WINDOW_HANDLE when there is none.
std::shared_ptr<Window> findWindow(HWND window);
std::shared_ptr<Window> sharedOf(Window* window);  // under the lock
// True when the handle names a window of another process of the root that
// answers as alive.
bool isRemoteWindow(HWND window);

// The top-level windows of the process, front to back (topmost band first).
std::vector<Window*>& topLevelWindows();
std::vector<Window*>& messageOnlyWindows();

// Every window change raises the change counter (for the test driver).
void noteWindowChange();

// Tree helpers, all under the lock.
Window* topLevelOf(Window* window);        // the window itself when top-level
bool isDescendant(Window* ancestor, Window* window);
bool isVisibleLocked(Window* window);      // WS_VISIBLE on it and every ancestor
bool isEnabledLocked(Window* window);
POINT clientOriginOnScreen(Window* window);
RECT windowRectOnScreen(Window* window);
std::vector<Window*>& siblingsOf(Window* window);
std::vector<HWND> childHandles(Window* window);  // front to back

// The current window procedure and handle, read under the lock.
WNDPROC procOf(HWND window);

// Calls a procedure of this thread's window (the caller checked the thread).
LRESULT callProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends to a window of any thread or process (SendMessageA without the
// public checks).
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The non-client metrics of a window of these styles: the client
// rectangle inside a window rectangle.
RECT clientFromWindowRect(const RECT& windowRect, DWORD style, DWORD exStyle, bool hasMenu);
// Whether the frame of these styles has a caption.
bool hasCaption(DWORD style);

// SetWindowPos's own flags in WM_WINDOWPOSCHANGED: the client area kept its
// size, or its place.
inline constexpr UINT kSwpNoClientSize = 0x0800;
inline constexpr UINT kSwpNoClientMove = 0x1000;

// Positions a window (SetWindowPos without its public checks).
BOOL setWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Brings a top-level window (and the windows it owns) to the top of its
// band, or a child to the top of its siblings. Under the lock.
void bringToTopLocked(Window* window);

// Activation and focus on the calling thread.
void activateWindow(HWND window, WORD how, bool setFocusToo);
void activateAnotherThan(HWND window);
void forgetFocusOf(Window* window);  // the window goes away or is hidden

// The thread's queue of a window, or null.
std::shared_ptr<ThreadQueue> queueOf(HWND window, DWORD* threadId = nullptr);

// The screen and its work area.
RECT screenRect();
// The size limits of a window of this style: the system's, then as the
// window's WM_GETMINMAXINFO changes them.
MINMAXINFO sizeLimits(HWND window, DWORD style);
RECT workArea();

// Copies a text into a caller's buffer of `size` characters (NUL added):
// answers the characters copied.
int copyText(const std::string& text, LPSTR buffer, std::size_t size);

// Mnemonic: the character after a single '&' of a text, lower case, or 0.
char mnemonicOf(const std::string& text);

}  // namespace platform::user
