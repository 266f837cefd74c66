// Windows: the window table, creation and destruction with their message
// order, relations, window values, properties, texts, finding and
// enumerating.
#include "platform/user/Classes.h"
#include "platform/user/MessagePort.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/RootChanges.h"
#include "platform/user/menus/Menu.h"
#include "platform/user/presenter/Presenter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <unordered_map>

namespace platform::user {
namespace {

// The desktop's handle: slot 0 is never a process slot.
constexpr std::uint32_t kDesktopValue = 0x0010;

// The map owns the windows: a window lives as long as its entry here or a shared_ptr someone still
// holds. The two vectors keep raw pointers, front of the z-order first, so a window must leave its
// list before its map entry is erased, as freeWindow() does.
struct WindowTable {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, std::shared_ptr<Window>> windows;
  std::vector<Window*> topLevel;
  std::vector<Window*> messageOnly;
  // The low word of the next handle to try. It runs from 1 to 0xFFFF and then starts over, so the
  // low word of an allocated handle is never 0.
  std::uint32_t nextIndex = 1;
  int cascade = 0;
  // The change counter and its waiters.
  std::mutex changeMutex;
  // The change counter has a mutex of its own, so a thread sleeping in waitForWindowChange() does
  // not hold up the users of the tree.
  std::condition_variable changeSignal;
  std::atomic<std::uint64_t> changes{0};
};

WindowTable& windowTable() {
  static auto* table = new WindowTable;  // threads may end after static destruction began
  return *table;
}

// Builds a handle from the process slot in the high word and a running index in the low word: slot
// 3 and index 5 give 0x00030005. The index moves on even after a window is freed, so an old handle
// value comes back only once the counter has gone round. Answers null when all 0xFFFF values of
// the slot are taken. The tree lock must stay held until the caller has stored the window, because
// nothing else reserves the value.
HWND allocateHandleLocked() {
  WindowTable& table = windowTable();
  const std::uint32_t slot = port::localSlot();
  for (std::uint32_t tries = 0; tries < 0xFFFF; ++tries) {
    const std::uint32_t index = table.nextIndex;
    table.nextIndex = table.nextIndex == 0xFFFF ? 1 : table.nextIndex + 1;
    const std::uint32_t value = (slot << 16) | index;
    if (!table.windows.count(value)) return handleFromValue(value);
  }
  return nullptr;
}

void insertInTreeLocked(Window* window) {
  WindowTable& table = windowTable();
  // Message-only windows have no parent either, so they must be sorted out before the parent test,
  // or they would end up among the top-level windows.
  if (window->messageOnly) {
    table.messageOnly.push_back(window);
    return;
  }
  if (window->parent) {
    // A new child goes to the bottom of its siblings: the first one made is
    // the first in the z-order and in a dialog's tab order.
    window->parent->children.push_back(window);
    return;
  }
  auto& list = table.topLevel;
  auto position = list.begin();
  // The list keeps topmost windows ahead of all others. A topmost window goes to the very front,
  // any other to the front of the rest: with T1, T2, A in the list, a plain B gives T1, T2, B, A.
  if (!(window->exStyle & WS_EX_TOPMOST))
    while (position != list.end() && ((*position)->exStyle & WS_EX_TOPMOST)) ++position;
  list.insert(position, window);
}

// Finds the list through siblingsOf(), which reads the window's parent, so this has to run before
// `parent` is changed. A window that is in no list is left as it is.
void unlinkLocked(Window* window) {
  auto& siblings = siblingsOf(window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
}

// Sends WM_PARENTNOTIFY up the chain of parents, as far as the windows are
// children that want their parents told.
void notifyParents(HWND window, WORD event) {
  // The id is read once, from the window the event is about. Each parent up the chain gets this
  // same id and the same window handle, not those of the child directly below it.
  LONG_PTR id = 0;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return;
    id = found->id;
  }
  HWND current = window;
  // The bound ends the walk even if window procedures keep rearranging the parents while they
  // handle the message.
  for (int depth = 0; depth < 256; ++depth) {
    HWND parent = nullptr;
    {
      // The lock covers just the lookup and is gone before send(), which takes it again and may
      // run a procedure that calls back into these functions. For the same reason the chain is
      // followed by handle and looked up afresh at every step.
      auto lock = lockTree();
      Window* found = findWindowLocked(current);
      if (!found || !found->isChild() || (found->exStyle & WS_EX_NOPARENTNOTIFY)) return;
      parent = found->parent->handle;
    }
    send(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(id)), reinterpret_cast<LPARAM>(window));
    current = parent;
  }
}

// The cascade of default positions of top-level windows.
POINT nextDefaultPosition() {
  auto& table = windowTable();
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The counter cycles through ten positions: with a step of 26 the first window lands at (0, 0),
  // the third at (52, 52) and the eleventh at (0, 0) again. The counter is a plain int, so the
  // caller must hold the tree lock.
  const int n = table.cascade++ % 10;
  return POINT{n * step, n * step};
}

// Sends WM_DESTROY to a window and then to its children, parents first.
void sendDestroy(HWND window) {
  std::vector<HWND> children;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    // The flag makes WM_DESTROY go out once per window, even when a procedure destroys windows
    // while it handles the message. It is set before the send, so a nested DestroyWindow() sees it
    // and answers TRUE without doing anything.
    if (!found || found->destroyMessageSent) return;
    found->stage = Stage::Destroying;
    found->destroyMessageSent = true;
    // A snapshot of handles, since the procedures called below may destroy or move children. A
    // child that has gone by its turn is skipped.
    children = childHandles(found);
  }
  send(window, WM_DESTROY, 0, 0);
  for (HWND child : children) {
    {
      auto lock = lockTree();
      Window* found = findWindowLocked(child);
      if (!found) continue;
      found->stage = Stage::Destroying;
    }
    sendDestroy(child);
  }
}

// Releases what a window holds once WM_NCDESTROY went out.
void freeWindow(HWND window) {
  // Holds the window past the erase of its map entry, so that `found` stays valid to the end of
  // the block and the private state can be torn down after the lock is released.
  std::shared_ptr<Window> keep;
  std::shared_ptr<ThreadQueue> queue;
  HMENU bar = nullptr;
  HMENU systemMenu = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return;
    keep = sharedOf(found);
    queue = found->queue;
    // A child window has no bar to destroy; the menu argument of its creation was stored as its id
    // instead.
    bar = found->isChild() ? nullptr : found->menu;
    systemMenu = found->systemMenu;
    found->menu = nullptr;
    found->systemMenu = nullptr;
    // sendNcDestroy() has freed the children it knew of by now. Any still listed, such as one
    // added in the meantime, must not keep a pointer to a parent that is about to go.
    for (Window* child : found->children) child->parent = nullptr;
    found->children.clear();
    unlinkLocked(found);
    // Owned windows of other threads lose their owner.
    for (auto& [value, other] : windowTable().windows)
      if (other->owner == found) other->owner = nullptr;
    // Balances the increment in CreateWindowExA(), which is made at the moment the window enters
    // the table.
    found->windowClass->windows--;
    found->properties.clear();
    releaseWindowPaint(found);
    // Whoever still holds a shared_ptr can tell from this stage that the window is gone, and
    // findWindowLocked() refuses it.
    found->stage = Stage::Gone;
    windowTable().windows.erase(handleValue(window));
  }
  forgetWindowMessages(window, queue);
  destroyMenusOf(bar, systemMenu);
  // Focus, activation and capture are plain fields of the owning thread's queue, so they are
  // changed here only when running on that thread.
  if (queue && queue->threadId == GetCurrentThreadId()) {
    if (queue->focus == window) queue->focus = nullptr;
    if (queue->active == window) queue->active = nullptr;
    if (queue->capture == window) queue->capture = nullptr;
  }
  // The procedure's private state goes on the owning thread.
  keep->state.reset();
  keep->dialog.reset();
}

// WM_NCDESTROY to the children, then to the window; each is freed after.
void sendNcDestroy(HWND window) {
  std::vector<HWND> children;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return;
    children = childHandles(found);
  }
  // Here the deepest windows come first, the reverse of sendDestroy(). For W with child A and
  // grandchild A1, WM_DESTROY goes to W, A, A1 and WM_NCDESTROY to A1, A, W, so a procedure
  // handling WM_DESTROY still finds its children, and one handling WM_NCDESTROY does not.
  for (HWND child : children) sendNcDestroy(child);
  send(window, WM_NCDESTROY, 0, 0);
  freeWindow(window);
}

// Removes a window that never got further than its creation.
void abandonCreation(HWND window) { sendNcDestroy(window); }

// The key under which a property is stored. An integer name such as 123 becomes "#123" and is the
// same property as the string "#123"; strings are lowered, so "Icon" and "icon" are one property
// as well. Testing for the integer form first matters, because such a name is no pointer and must
// not be read as text.
std::string propertyName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return toLowerAscii(name);
}

// Texts are compared exactly, case included, whereas class names ignore case. A null `wanted`
// accepts any text, but an empty string accepts only windows without one.
bool textMatches(const std::string& text, LPCSTR wanted) { return !wanted || text == wanted; }

bool classMatches(const std::string& className, const std::string& wanted, bool any) {
  return any || equalsIgnoreCase(className, wanted);
}

// Window values that the 32-bit forms cannot carry.
bool pointerIndex(int index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT;
}

// The value of type T at `index` of the window's extra bytes, replaced by
// `*replacement` when given; answers the value before, or 0 with
// ERROR_INVALID_INDEX for an index out of the bytes. Under the tree lock.
template <class T>
T exchangeExtraLocked(Window* found, int index, const T* replacement) {
  // The negative test comes first, so the cast to an unsigned type cannot turn -1 into a huge
  // offset. The whole value has to fit: with 12 extra bytes an 8-byte value may start at 4, since
  // 4 + 8 = 12, but not at 8, where a 4-byte value still fits.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > found->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  T previous{};
  // Copied bytewise because the index may be any offset, aligned for T or not.
  std::memcpy(&previous, found->extra.data() + index, sizeof previous);
  if (replacement) std::memcpy(found->extra.data() + index, replacement, sizeof(T));
  return previous;
}

// The same, taking the lock; ERROR_INVALID_WINDOW_HANDLE for no window.
template <class T>
T exchangeExtra(HWND window, int index, const T* replacement) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return exchangeExtraLocked(found, index, replacement);
}

}  // namespace

// ------------------------------------------------------------ the table

std::mutex& treeMutex() { return windowTable().mutex; }

// Handles carry 32 significant bits. This drops the rest, so code that must reject wider values,
// such as findWindowLocked(), tests the full value first.
std::uint32_t handleValue(HWND window) {
  return static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(window) & 0xFFFFFFFFu);
}

HWND handleFromValue(std::uint32_t value) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value)); }

// The high word of the handle: 0x00030005 belongs to slot 3, and the desktop's 0x0010 gives slot
// 0.
std::uint32_t processSlotOf(HWND window) { return handleValue(window) >> 16; }

HWND desktopHandle() { return handleFromValue(kDesktopValue); }

// The lookup nearly everything else here is built on. The caller must hold the tree lock, and the
// pointer is good only while it does: after unlocking, look the handle up again or keep a
// shared_ptr. The desktop has no entry, so it yields null like an unknown handle. No error code is
// set; that is left to the caller.
Window* findWindowLocked(HWND window) {
  const auto value = reinterpret_cast<ULONG_PTR>(window);
  // Without the upper bound a wider value would be cut to 32 bits below and could match some other
  // window.
  if (value == 0 || value > 0xFFFFFFFFu) return nullptr;
  auto& windows = windowTable().windows;
  auto found = windows.find(static_cast<std::uint32_t>(value));
  if (found == windows.end() || found->second->stage == Stage::Gone) return nullptr;
  return found->second.get();
}

// For callers without the lock: the shared_ptr keeps the object in memory after the lock is
// released, though the window may still reach Stage::Gone meanwhile.
std::shared_ptr<Window> findWindow(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return sharedOf(found);
}

// Needs the tree lock, and works only while the window is in the table; afterwards the answer is
// null.
std::shared_ptr<Window> sharedOf(Window* window) {
  auto found = windowTable().windows.find(handleValue(window->handle));
  if (found == windowTable().windows.end()) return nullptr;
  return found->second;
}

// True for a live window of another process. The cheap tests come first: a handle in the local
// table, one with slot 0 or one with this process's own slot is settled without asking the port.
// The query itself runs with the tree unlocked.
bool isRemoteWindow(HWND window) {
  const auto value = reinterpret_cast<ULONG_PTR>(window);
  if (value == 0 || value > 0xFFFFFFFFu || isDesktop(window)) return false;
  {
    auto lock = lockTree();
    if (windowTable().windows.count(static_cast<std::uint32_t>(value))) return false;
  }
  const std::uint32_t slot = processSlotOf(window);
  if (slot == 0 || slot == port::localSlot()) return false;
  port::RemoteWindow info;
  return port::queryWindow(window, info);
}

std::vector<Window*>& topLevelWindows() { return windowTable().topLevel; }
std::vector<Window*>& messageOnlyWindows() { return windowTable().messageOnly; }

void noteWindowChange() {
  WindowTable& table = windowTable();
  {
    // The counter is atomic, yet it is raised under the mutex: otherwise the change could fall
    // between a waiter's check and its going to sleep, and that waiter would miss the signal.
    std::lock_guard guard(table.changeMutex);
    table.changes.fetch_add(1);
  }
  table.changeSignal.notify_all();
  noteRootChange();
  presenter::noteChange();
}

std::uint64_t windowChangeCount() { return windowTable().changes.load(); }

// Waits until the counter differs from `seen`, a value the caller got from windowChangeCount() or
// an earlier wait. A change made in between is not lost: with `seen` at 7 and the counter at 9 it
// returns 9 at once. After a timeout without a change it returns `seen` again.
std::uint64_t waitForWindowChange(std::uint64_t seen, DWORD milliseconds) {
  WindowTable& table = windowTable();
  std::unique_lock lock(table.changeMutex);
  auto changed = [&] { return table.changes.load() != seen; };
  // INFINITE is the largest DWORD value; handed to wait_for it would be a long but finite time.
  if (milliseconds == INFINITE) table.changeSignal.wait(lock, changed);
  else table.changeSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), changed);
  return table.changes.load();
}

// ------------------------------------------------------------- the tree

Window* topLevelOf(Window* window) {
  while (window && window->isChild()) window = window->parent;
  return window;
}

// Follows parents, not owners, and does not count a window as its own descendant. SetParent() and
// DestroyWindow() therefore test for equality separately.
bool isDescendant(Window* ancestor, Window* window) {
  for (Window* current = window ? window->parent : nullptr; current; current = current->parent)
    if (current == ancestor) return true;
  return false;
}

// A child is visible only if every window up to and including its top-level window has WS_VISIBLE.
// The walk ends there, so a hidden owner makes no difference. Null answers false.
bool isVisibleLocked(Window* window) {
  for (Window* current = window; current; current = current->parent) {
    if (!(current->style & WS_VISIBLE)) return false;
    if (!current->isChild()) break;
  }
  return window != nullptr;
}

// Looks at the window's own flag alone; a disabled parent does not count here.
bool isEnabledLocked(Window* window) { return window && !(window->style & WS_DISABLED); }

// A child's rectangles are relative to its parent's client area, those of a top-level window to
// the screen, so adding up the client corners gives the screen position. A top-level client area
// at (100, 130) holding a child whose client area is at (10, 20) gives (110, 150). Null gives (0,
// 0), which suits a window without a parent.
POINT clientOriginOnScreen(Window* window) {
  POINT origin{0, 0};
  for (Window* current = window; current; current = current->isChild() ? current->parent : nullptr) {
    origin.x += current->clientRect.left;
    origin.y += current->clientRect.top;
  }
  return origin;
}

RECT windowRectOnScreen(Window* window) {
  RECT rect = window->windowRect;
  if (window->isChild()) {
    const POINT origin = clientOriginOnScreen(window->parent);
    rect.left += origin.x;
    rect.right += origin.x;
    rect.top += origin.y;
    rect.bottom += origin.y;
  }
  return rect;
}

// The one list the window is linked in, chosen by the same rules as in insertInTreeLocked(). It is
// a reference to the live list: hold the tree lock while using it, and do not keep iterators
// across a change of the tree.
std::vector<Window*>& siblingsOf(Window* window) {
  if (window->parent) return window->parent->children;
  if (window->messageOnly) return windowTable().messageOnly;
  return windowTable().topLevel;
}

// Handles rather than pointers, so the result can be used after the lock is released; each one
// must then be looked up again.
std::vector<HWND> childHandles(Window* window) {
  std::vector<HWND> handles;
  handles.reserve(window->children.size());
  for (Window* child : window->children) handles.push_back(child->handle);
  return handles;
}

WNDPROC procOf(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  return found ? found->proc : nullptr;
}

// `threadId` is written only when the window is found, so callers should give it a value
// beforehand.
std::shared_ptr<ThreadQueue> queueOf(HWND window, DWORD* threadId) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return nullptr;
  if (threadId) *threadId = found->threadId;
  return found->queue;
}

LRESULT callProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(window, message, wParam, lParam);
}

// Delivers a message by one of three routes: a direct call when the window belongs to this thread,
// through the owner's queue when it belongs to another thread of this process, and through the
// port when another process has it. The tree lock must not be held by the caller, since it is
// taken here and the procedure may need it too.
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD threadId = 0;
  std::shared_ptr<ThreadQueue> queue;
  WNDPROC proc = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (found) {
      threadId = found->threadId;
      queue = found->queue;
      proc = found->proc;
    }
  }
  // No queue means the handle is not in the local table. Only a handle with a foreign slot is
  // worth passing to the port; one with our own slot is simply dead.
  if (!queue) {
    LRESULT result = 0;
    if (processSlotOf(window) != port::localSlot() && port::send(window, message, wParam, lParam, INFINITE, result))
      return result;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (threadId == GetCurrentThreadId()) return callProc(proc, window, message, wParam, lParam);
  LRESULT result = 0;
  // Waits for the other thread without a time limit, so the caller should hold no lock that thread
  // may need.
  sendToThread(queue, window, message, wParam, lParam, INFINITE, SMTO_NORMAL, result);
  return result;
}

// `size` includes the terminating zero, the result does not: "Hello" into 4 bytes stores "Hel" and
// returns 3. With no buffer or a size of 0 nothing is written, which also keeps `size - 1` from
// wrapping round.
int copyText(const std::string& text, LPSTR buffer, std::size_t size) {
  if (!buffer || size == 0) return 0;
  const std::size_t count = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// The letter after the first single '&', in lower case, or 0 if there is none. A doubled "&&"
// stands for a literal ampersand and is skipped as a pair: "Save && E&xit" gives 'x'. The loop
// stops before the last character, so a trailing '&' is ignored and reading `i + 1` stays inside
// the text.
char mnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = text[i + 1];
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return 0;
}

}  // namespace platform::user

using namespace platform::user;

// ================================================== creation and destruction

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  // Creation runs in a fixed order: checks and entry into the table under the lock, the class
  // menu, the CBT hook, size limits, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, the
  // note to the parents and finally showing. The hook and the procedures run unlocked and may
  // destroy the window, so later steps go by `handle` and look it up again rather than trust
  // `window`.
  auto queue = currentQueueShared();
  const bool messageOnly = parent == HWND_MESSAGE;
  auto window = std::make_shared<Window>();
  HWND handle = nullptr;
  // The caller's style as given. The stored style is adjusted below and loses WS_VISIBLE, so later
  // decisions about showing and size limits need this copy.
  DWORD requested = style;
  CREATESTRUCTA create{};
  std::string classText;
  bool wantClassMenu = false;
  std::string classMenu;
  LPCSTR classMenuId = nullptr;
  // A new root's slot is claimed before the tree is locked: the claim waits
  // for the port thread, which may be waiting for the tree.
  port::localSlot();
  {
    auto lock = lockTree();
    auto windowClass = findClassLocked(className, instance);
    if (!windowClass) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    Window* parentWindow = nullptr;
    if (parent && !messageOnly && !isDesktop(parent)) {
      parentWindow = findWindowLocked(parent);
      // A parent already being destroyed has had its children listed by sendDestroy(), so a child
      // added now could miss its WM_DESTROY.
      if (!parentWindow || parentWindow->stage == Stage::Destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    }
    // The desktop as parent leaves `parentWindow` null too, so a WS_CHILD window directly on the
    // desktop is refused here.
    if ((style & WS_CHILD) && !parentWindow && !messageOnly) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    // The value is only free, not yet taken, until the window is stored in the table below. As the
    // lock is held throughout, the error returns in between have nothing to undo.
    handle = allocateHandleLocked();
    if (!handle) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    const bool child = (style & WS_CHILD) && parentWindow;
    if (!child && !messageOnly && menu) {
      // The menu lock is taken inside the tree lock. Code that needs both must keep this order, or
      // two threads could block each other.
      auto menuLock = lockMenus();
      if (!findMenuLocked(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
      }
    }
    // Only the class menu's name is noted here; loading waits until the tree is unlocked. An
    // integer resource name is kept as it is, since making a string of it would read from an
    // address that is really a number.
    if (!child && !messageOnly && !menu && windowClass->menuName) {
      classMenu = IS_INTRESOURCE(windowClass->menuName) ? std::string() : windowClass->menuName;
      classMenuId = IS_INTRESOURCE(windowClass->menuName) ? windowClass->menuName : nullptr;
      wantClassMenu = true;
    }
    // The window stays hidden during its creation messages; ShowWindow() at the end makes it
    // visible if the caller asked for that.
    DWORD finalStyle = style & ~WS_VISIBLE;
    DWORD finalExStyle = exStyle;
    // Top-level windows get WS_CLIPSIBLINGS, and those that are not popups a caption. A style of 0
    // thus becomes WS_CAPTION | WS_CLIPSIBLINGS, and since WS_CAPTION contains WS_DLGFRAME, the
    // test below also gives it WS_EX_WINDOWEDGE.
    if (!child && !messageOnly) {
      finalStyle |= WS_CLIPSIBLINGS;
      if (!(style & WS_POPUP)) finalStyle |= WS_CAPTION;
    }
    if (!child && ((exStyle & WS_EX_DLGMODALFRAME) || (finalStyle & (WS_DLGFRAME | WS_THICKFRAME))))
      finalExStyle |= WS_EX_WINDOWEDGE;
    else if (!child)
      finalExStyle &= ~WS_EX_WINDOWEDGE;

    // A default x on an overlapped window takes both coordinates from the cascade, whatever y
    // says. In the other cases a default becomes 0: x = 50 with a default y gives (50, 0). The
    // marker must not get past this point, as it would be added up as a coordinate below.
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
      if (!child && !(style & WS_POPUP) && x == CW_USEDEFAULT) {
        const POINT position = nextDefaultPosition();
        x = position.x;
        y = position.y;
      } else {
        if (x == CW_USEDEFAULT) x = 0;
        if (y == CW_USEDEFAULT) y = 0;
      }
    }
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
      if (!child && !(style & WS_POPUP) && width == CW_USEDEFAULT) {
        // Three quarters of the screen each way: 1440 by 810 on a screen of 1920 by 1080. As with
        // the position, a default width decides for the height too.
        const RECT screen = screenRect();
        width = (screen.right - screen.left) * 3 / 4;
        height = (screen.bottom - screen.top) * 3 / 4;
      } else {
        if (width == CW_USEDEFAULT) width = 0;
        if (height == CW_USEDEFAULT) height = 0;
      }
    }
    // Keeps right >= left and bottom >= top in the rectangles built below.
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    window->handle = handle;
    window->windowClass = windowClass;
    window->queue = queue;
    window->threadId = GetCurrentThreadId();
    window->proc = windowClass->proc;
    window->style = finalStyle;
    window->exStyle = finalExStyle;
    window->windowRect = RECT{x, y, x + width, y + height};
    // Until WM_NCCALCSIZE is answered, the client area counts as the whole window.
    window->clientRect = window->windowRect;
    window->normalRect = window->windowRect;
    window->messageOnly = messageOnly;
    window->parent = child ? parentWindow : nullptr;
    // The caller may name any window as owner, but its top-level window is what gets stored: a
    // dialog opened from a button belongs to the button's main window.
    window->owner = !child && parentWindow ? topLevelOf(parentWindow) : nullptr;
    // The menu argument has two meanings: the control id for a child, the menu bar for other
    // windows.
    window->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
    window->menu = child || messageOnly ? nullptr : menu;
    window->instance = instance;
    window->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window->iconBig = windowClass->icon;
    window->iconSmall = windowClass->iconSmall;
    windowClass->windows++;
    // From here on the window can be found by others, so a failure can no longer just return: it
    // has to go through abandonCreation() or DestroyWindow().
    windowTable().windows[handleValue(handle)] = window;
    insertInTreeLocked(window.get());
    classText = windowClass->name;
  }

  if (wantClassMenu) {
    // The class's menu becomes the window's bar.
    menu = LoadMenuA(instance, classMenuId ? classMenuId : classMenu.c_str());
    auto lock = lockTree();
    if (Window* found = findWindowLocked(handle)) found->menu = menu;
  }

  create.lpCreateParams = parameter;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = messageOnly ? HWND_MESSAGE : parent;
  // The procedure sees resolved numbers for position and size, not CW_USEDEFAULT, but the styles
  // as the caller wrote them.
  create.x = x;
  create.y = y;
  create.cx = width;
  create.cy = height;
  create.style = static_cast<LONG>(requested);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  if (hasHooks(WH_CBT)) {
    CBT_CREATEWNDA cbt{&create, HWND_TOP};
    // A nonzero answer from the hook forbids the window. It has had no WM_CREATE, so
    // abandonCreation() sends it WM_NCDESTROY without a WM_DESTROY.
    if (callHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&cbt))) {
      abandonCreation(handle);
      SetLastError(ERROR_SUCCESS);
      return nullptr;
    }
  }

  // The size limits of a window that can be sized or is a main window.
  if ((requested & WS_THICKFRAME) || !(requested & (WS_POPUP | WS_CHILD))) {
    // The limits are also requested for a child with a sizing frame, but they are applied only to
    // windows without WS_CHILD.
    const MINMAXINFO limits = sizeLimits(handle, requested);
    if (!(requested & WS_CHILD)) {
      // std::clamp is undefined when the lower bound exceeds the upper one, and the limits can be
      // set that way. Taking the smaller as lower bound lets the maximum win: a minimum of 200
      // with a maximum of 150 gives a width of 150.
      create.cx = std::clamp<int>(create.cx, std::min(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x),
                                  limits.ptMaxTrackSize.x);
      create.cy = std::clamp<int>(create.cy, std::min(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y),
                                  limits.ptMaxTrackSize.y);
      auto lock = lockTree();
      if (Window* found = findWindowLocked(handle)) {
        // The top-left corner stays, only the extent changes. The client and normal rectangles are
        // still copies of the window rectangle at this point and must follow it.
        found->windowRect.right = found->windowRect.left + create.cx;
        found->windowRect.bottom = found->windowRect.top + create.cy;
        found->clientRect = found->windowRect;
        found->normalRect = found->windowRect;
      }
    }
  }

  // A zero answer ends the creation. As after the hook's refusal, the window gets WM_NCDESTROY but
  // no WM_DESTROY.
  if (!send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    abandonCreation(handle);
    SetLastError(ERROR_SUCCESS);
    return nullptr;
  }

  RECT client{};
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(handle);
    if (!found) return nullptr;  // destroyed from inside WM_NCCREATE
    client = found->windowRect;
  }
  // With FALSE the parameter is a single rectangle: the window rectangle goes in and the procedure
  // turns it into the client rectangle, in the same coordinates.
  send(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  {
    auto lock = lockTree();
    if (Window* found = findWindowLocked(handle)) {
      found->clientRect = client;
      // A frame wider than the window would leave the sides crossed. Left 8 and right 2 become 8
      // and 8, an empty client area instead of a negative one.
      if (client.right < client.left) found->clientRect.right = client.left;
      if (client.bottom < client.top) found->clientRect.bottom = client.top;
    }
  }

  // By now the procedure may have built its state, so a refusal here takes the full way through
  // DestroyWindow(), WM_DESTROY included.
  if (send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    SetLastError(ERROR_SUCCESS);
    return nullptr;
  }
  RECT clientNow{};
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(handle);
    if (!found || found->stage != Stage::Creating) {
      // Destroyed by its own WM_CREATE.
      if (!found) return nullptr;
      if (found->stage == Stage::Destroying) return nullptr;
    }
    found->stage = Stage::Alive;
    clientNow = found->clientRect;
  }
  send(handle, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(static_cast<WORD>(clientNow.right - clientNow.left), static_cast<WORD>(clientNow.bottom - clientNow.top)));
  send(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(clientNow.left), static_cast<WORD>(clientNow.top)));

  if (requested & WS_CHILD) notifyParents(handle, WM_CREATE);
  // The parents' procedures have just run and may have destroyed the new window.
  if (!IsWindow(handle)) return nullptr;

  if ((requested & WS_VISIBLE) && !messageOnly) {
    int command = SW_SHOW;
    // WS_MAXIMIZE wins when both it and WS_MINIMIZE are given.
    if (requested & WS_MAXIMIZE) command = SW_SHOWMAXIMIZED;
    else if (requested & WS_MINIMIZE) command = SW_SHOWMINIMIZED;
    ShowWindow(handle, command);
  }
  noteWindowChange();
  // Showing the window runs its procedure again, so the caller gets a handle only if the window
  // outlived that.
  if (!IsWindow(handle)) return nullptr;
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// Takes a window down in order: the hook's consent, the note to the parents, hiding, the owned
// windows, activation and focus, then WM_DESTROY and WM_NCDESTROY through the tree. Most of these
// steps run foreign code, hence the repeated checks; finding the window already gone counts as
// success, since that is what the caller wanted.
BOOL DestroyWindow(HWND window) {
  bool child = false;
  bool visible = false;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Only the thread that created a window may destroy it. The messages below are therefore
    // direct calls, and the queue used below is the window's own.
    if (found->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A procedure may call this again for its own window while handling WM_DESTROY. The outer call
    // finishes the work.
    if (found->destroyMessageSent || found->stage == Stage::Destroying) return TRUE;
    child = found->isChild();
    visible = (found->style & WS_VISIBLE) != 0;
  }
  if (hasHooks(WH_CBT) && callHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(window), 0)) return FALSE;

  if (child) notifyParents(window, WM_DESTROY);
  if (!IsWindow(window)) return TRUE;

  // Hiding comes before WM_DESTROY, while the procedure can still handle the messages that come
  // with it.
  if (visible) {
    if (child) ShowWindow(window, SW_HIDE);
    else
      setWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  if (!IsWindow(window)) return TRUE;

  // Owned windows go first.
  std::vector<HWND> owned;
  {
    // The owned windows are collected first and destroyed after unlocking, as each destruction
    // changes the list being walked. Those of other threads cannot be destroyed from here and just
    // lose their owner.
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return TRUE;
    for (Window* other : topLevelWindows())
      if (other->owner == found) {
        if (other->threadId == GetCurrentThreadId()) owned.push_back(other->handle);
        else other->owner = nullptr;
      }
  }
  // Each of these calls destroys its own owned windows first, so a chain of popups goes from the
  // last one back. A handle already gone by its turn merely fails.
  for (HWND each : owned) DestroyWindow(each);

  ThreadQueue& queue = currentQueue();
  // Another window is activated while this one still exists, before its procedure gets WM_DESTROY.
  if (queue.active == window) activateAnotherThan(window);
  {
    // A focus left inside the window (it was hidden) goes away quietly.
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    Window* focus = findWindowLocked(queue.focus);
    if (found && focus && (focus == found || isDescendant(found, focus))) queue.focus = nullptr;
  }

  sendDestroy(window);
  sendNcDestroy(window);
  if (queue.active == window) queue.active = nullptr;
  noteWindowChange();
  return TRUE;
}

// The local table is asked first and unlocked before the question goes to other processes. The
// desktop is answered apart because it has no entry in the table.
BOOL IsWindow(HWND window) {
  if (!window) return FALSE;
  if (isDesktop(window)) return TRUE;
  {
    auto lock = lockTree();
    if (findWindowLocked(window)) return TRUE;
  }
  return isRemoteWindow(window) ? TRUE : FALSE;
}

// ================================================================ relations

HWND GetParent(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    // Unlocked before the port is asked, so that the tree is not held while another process is
    // queried.
    lock.unlock();
    port::RemoteWindow remote;
    if (!isDesktop(window) && port::queryWindow(window, remote)) {
      if (remote.style & WS_CHILD) return remote.parent;
      if (remote.style & WS_POPUP) return remote.owner;
      return nullptr;
    }
    if (!isDesktop(window)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (found->isChild()) return found->parent->handle;
  // Only a popup reports its owner here. An overlapped window with an owner answers null;
  // GetWindow() with GW_OWNER tells it.
  if ((found->style & WS_POPUP) && found->owner) return found->owner->handle;
  return nullptr;
}

HWND SetParent(HWND window, HWND parent) {
  HWND previous = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    Window* newParent = nullptr;
    if (parent && !isDesktop(parent)) {
      newParent = findWindowLocked(parent);
      // A window put below itself or one of its descendants would close the parent chain into a
      // ring, and walks such as topLevelOf() would never end.
      if (!newParent || newParent == found || isDescendant(found, newParent)) {
        SetLastError(newParent ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    }
    previous = found->parent ? found->parent->handle : desktopHandle();
    // Keep the window where it is on the screen.
    const RECT onScreen = windowRectOnScreen(found);
    const RECT oldClient = found->clientRect;
    const RECT oldWindow = found->windowRect;
    // The order matters: the screen position is worked out through the old parent, and
    // unlinkLocked() finds the old list through it, so both come before the new parent is set.
    unlinkLocked(found);
    found->parent = newParent;
    if (newParent) {
      found->owner = nullptr;
      newParent->children.insert(newParent->children.begin(), found);
    } else {
      topLevelWindows().insert(topLevelWindows().begin(), found);
    }
    POINT base{0, 0};
    if (newParent) base = clientOriginOnScreen(newParent);
    // The shift from old to new coordinates. A child at (10, 10) in a client area at (100, 100) is
    // at (110, 110) on the screen; under a parent with its client area at (50, 60), dx is 110 - 50
    // - 10 = 50 and dy is 110 - 60 - 10 = 40, giving (60, 50). Shifting the client rectangle
    // equally keeps the frame's thickness.
    const LONG dx = onScreen.left - base.x - oldWindow.left;
    const LONG dy = onScreen.top - base.y - oldWindow.top;
    found->windowRect = RECT{oldWindow.left + dx, oldWindow.top + dy, oldWindow.right + dx, oldWindow.bottom + dy};
    found->clientRect = RECT{oldClient.left + dx, oldClient.top + dy, oldClient.right + dx, oldClient.bottom + dy};
  }
  noteWindowChange();
  return previous;
}

HWND GetAncestor(HWND window, UINT flags) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    if (!isDesktop(window)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  switch (flags) {
    case GA_PARENT:
      // Unlike GetParent(), this names the desktop for a top-level window and never an owner.
      return found->isChild() ? found->parent->handle : (found->messageOnly ? nullptr : desktopHandle());
    case GA_ROOT:
      return topLevelOf(found)->handle;
    case GA_ROOTOWNER: {
      // Creation and GWLP_HWNDPARENT store owners as top-level windows, so the walk need not climb
      // parents again between owners.
      Window* current = topLevelOf(found);
      while (current->owner) current = current->owner;
      return current->handle;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetWindow(HWND window, UINT command) {
  auto lock = lockTree();
  if (isDesktop(window)) {
    if (command == GW_CHILD) return topLevelWindows().empty() ? nullptr : topLevelWindows().front()->handle;
    return nullptr;
  }
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  switch (command) {
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      // The sibling list runs from the top of the z-order to the bottom, so GW_HWNDNEXT is the
      // window below and GW_HWNDPREV the one above; past either end the answer is null.
      auto& siblings = siblingsOf(found);
      if (siblings.empty()) return nullptr;
      if (command == GW_HWNDFIRST) return siblings.front()->handle;
      if (command == GW_HWNDLAST) return siblings.back()->handle;
      auto position = std::find(siblings.begin(), siblings.end(), found);
      if (position == siblings.end()) return nullptr;
      if (command == GW_HWNDNEXT) return ++position == siblings.end() ? nullptr : (*position)->handle;
      return position == siblings.begin() ? nullptr : (*--position)->handle;
    }
    case GW_OWNER:
      return found->owner ? found->owner->handle : nullptr;
    case GW_CHILD:
      return found->children.empty() ? nullptr : found->children.front()->handle;
    case GW_ENABLEDPOPUP:
      for (Window* other : topLevelWindows())
        if (other->owner == found && (other->style & WS_VISIBLE) && !(other->style & WS_DISABLED))
          return other->handle;
      return nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND window) {
  if (!window) window = desktopHandle();
  return GetWindow(window, GW_CHILD);
}

HWND GetNextWindow(HWND window, UINT command) { return GetWindow(window, command); }

BOOL IsChild(HWND parent, HWND window) {
  auto lock = lockTree();
  Window* ancestor = findWindowLocked(parent);
  Window* found = findWindowLocked(window);
  if (!ancestor || !found) return FALSE;
  // Stops at the first window that is not a child, so a popup owned by `parent` does not count,
  // nor does `parent` itself.
  for (Window* current = found; current && current->isChild(); current = current->parent)
    if (current->parent == ancestor) return TRUE;
  return FALSE;
}

HWND GetDesktopWindow() { return desktopHandle(); }

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  {
    auto lock = lockTree();
    // The table holds windows of this process only, so a hit settles the process id. `processId`
    // stays untouched if neither the table nor the port knows the window.
    if (Window* found = findWindowLocked(window)) {
      if (processId) *processId = GetCurrentProcessId();
      return found->threadId;
    }
  }
  port::RemoteWindow remote;
  if (port::queryWindow(window, remote)) {
    if (processId) *processId = remote.processId;
    return remote.threadId;
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

// ============================================================= control ids

HWND GetDlgItem(HWND dialog, int id) {
  auto lock = lockTree();
  Window* found = findWindowLocked(dialog);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Searches direct children only, and the first in the z-order wins among equal ids. An id of -1
  // is compared sign-extended here, so a child whose id was stored as 0xFFFFFFFF is missed by this
  // loop; the second one compares 32 bits and finds it.
  for (Window* child : found->children)
    if (static_cast<WORD>(child->id) == static_cast<WORD>(id) && child->id == static_cast<LONG_PTR>(id))
      return child->handle;
  // Ids travel as words in WM_COMMAND; a negative id matches its word form.
  for (Window* child : found->children)
    if (static_cast<int>(static_cast<DWORD>(child->id)) == id) return child->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The id field also exists on windows that are no children, but it is not reported for them.
  return found->isChild() ? static_cast<int>(found->id) : 0;
}

// ============================================================ window values

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    lock.unlock();
    port::RemoteWindow remote;
    if (port::queryWindow(window, remote)) {
      // The port's answer covers just these three values. Others, such as the procedure or the
      // extra bytes, are refused for a window of another process.
      switch (index) {
        case GWL_STYLE: return static_cast<LONG_PTR>(remote.style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(remote.exStyle);
        case GWLP_ID: return remote.id;
        default:
          SetLastError(ERROR_ACCESS_DENIED);
          return 0;
      }
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Indexes from 0 up address the extra bytes and read a full LONG_PTR; the named values are
  // negative.
  if (index >= 0) return exchangeExtraLocked<LONG_PTR>(found, index, nullptr);
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(found->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(found->instance);
    case GWLP_HWNDPARENT:
      if (found->isChild()) return reinterpret_cast<LONG_PTR>(found->parent->handle);
      return found->owner ? reinterpret_cast<LONG_PTR>(found->owner->handle) : 0;
    case GWLP_ID: return found->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(found->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(found->exStyle);
    case GWLP_USERDATA: return found->userData;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  // Styles need messages around the change, so they take a way of their own: WM_STYLECHANGING may
  // still edit `styleNew`, then the value is stored, then WM_STYLECHANGED reports it. The lock is
  // released for each send and the window looked up again after the first.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT styles{};
    {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      styles.styleOld = index == GWL_STYLE ? found->style : found->exStyle;
    }
    styles.styleNew = static_cast<DWORD>(value);
    send(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
    {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      if (!found) return 0;
      DWORD& field = index == GWL_STYLE ? found->style : found->exStyle;
      // Read again because the procedure may have changed the style while handling
      // WM_STYLECHANGING.
      styles.styleOld = field;
      field = styles.styleNew;
      if (index == GWL_EXSTYLE) {
        // The topmost band follows the flag.
        if (!found->parent && !found->messageOnly &&
            ((styles.styleOld ^ styles.styleNew) & WS_EX_TOPMOST)) {
          // The old flags go back so that SetWindowPos() starts from the state it is asked to
          // change and can move the window between the bands. It is called unlocked, and the full
          // new value is written afterwards, if the window still exists.
          found->exStyle = styles.styleOld;
          lock.unlock();
          SetWindowPos(window, (styles.styleNew & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
          lock.lock();
          if (Window* again = findWindowLocked(window)) again->exStyle = styles.styleNew;
        }
      }
    }
    send(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
    noteWindowChange();
    return static_cast<LONG_PTR>(styles.styleOld);
  }

  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index >= 0) return exchangeExtraLocked(found, index, &value);
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(found->proc);
      // send() reads the procedure anew for each message, so the next one already goes to the new
      // procedure. The caller needs the returned old one to pass messages on with
      // CallWindowProcA().
      found->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(found->instance);
      found->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT: {
      if (found->isChild()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = found->owner ? reinterpret_cast<LONG_PTR>(found->owner->handle) : 0;
      Window* owner = findWindowLocked(reinterpret_cast<HWND>(value));
      // An unknown handle, null or the window itself clears the owner; a child handle is raised to
      // its top-level window, as in creation.
      found->owner = owner && owner != found ? topLevelOf(owner) : nullptr;
      return previous;
    }
    case GWLP_ID:
      previous = found->id;
      found->id = value;
      return previous;
    case GWLP_USERDATA:
      previous = found->userData;
      found->userData = value;
      return previous;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG GetWindowLongA(HWND window, int index) {
  if (pointerIndex(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Extra bytes are read here as 4 bytes, not by way of the LONG_PTR form: with 4 extra bytes,
  // index 0 is valid for a LONG but out of range for an 8-byte value.
  if (index >= 0) return exchangeExtra<LONG>(window, index, nullptr);
  // GWLP_USERDATA is let through although it is pointer-sized; only its low 32 bits come back.
  return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  if (pointerIndex(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (index >= 0) return exchangeExtra(window, index, &value);
  // Styles and flags are 32-bit values: keep them unsigned, not sign-extended.
  const LONG_PTR wide =
      (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value)) : value;
  return static_cast<LONG>(SetWindowLongPtrA(window, index, wide));
}

// Words are found in the extra bytes alone, so a negative index fails with ERROR_INVALID_INDEX.
WORD GetWindowWord(HWND window, int index) { return exchangeExtra<WORD>(window, index, nullptr); }

WORD SetWindowWord(HWND window, int index, WORD value) { return exchangeExtra(window, index, &value); }

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!procedure) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return procedure(window, message, wParam, lParam);
}

// =============================================================== properties

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const std::string key = propertyName(name);
  // A known name gets its new value in place and keeps its position in the list. The handle is
  // stored as it is: freeing the window drops the entry but does not release what the handle
  // refers to.
  for (auto& [existing, value] : found->properties)
    if (existing == key) {
      value = data;
      return TRUE;
    }
  found->properties.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name) {
  if (!name) return nullptr;
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return nullptr;
  const std::string key = propertyName(name);
  for (auto& [existing, value] : found->properties)
    if (existing == key) return value;
  return nullptr;
}

// Answers the removed handle, so that the caller can release what it stands for. Null can mean a
// missing window, a missing property or a stored null.
HANDLE RemovePropA(HWND window, LPCSTR name) {
  if (!name) return nullptr;
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return nullptr;
  const std::string key = propertyName(name);
  for (auto entry = found->properties.begin(); entry != found->properties.end(); ++entry)
    if (entry->first == key) {
      HANDLE value = entry->second;
      found->properties.erase(entry);
      return value;
    }
  return nullptr;
}

int EnumPropsA(HWND window, PROPENUMPROCA callback) {
  std::vector<std::pair<std::string, HANDLE>> properties;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found || !callback) return -1;
    // The callback gets entries of a copy and runs unlocked, so it may set or remove properties.
    // What it removes on the way is still reported from the copy.
    properties = found->properties;
  }
  int result = -1;
  // Goes from the newest property to the oldest and stops at a zero answer. The result is the
  // callback's last answer, or -1 if it was never called.
  for (auto entry = properties.rbegin(); entry != properties.rend(); ++entry) {
    result = callback(window, entry->first.c_str(), entry->second);
    if (!result) break;
  }
  return result;
}

// ==================================================================== texts

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text is set by message, so the window's procedure decides what happens to it. A null text
  // is sent as an empty one.
  return send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated before anything else, so the caller finds an empty string if the window turns out
  // not to exist.
  buffer[0] = '\0';
  bool local = false;
  {
    auto lock = lockTree();
    local = findWindowLocked(window) != nullptr;
  }
  // A window of this process is asked by message and its procedure can answer as it likes; for a
  // window of another process the text in the port's answer is used, without a message to its
  // procedure.
  if (local) return static_cast<int>(send(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
  port::RemoteWindow remote;
  if (!port::queryWindow(window, remote)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return copyText(remote.text, buffer, static_cast<std::size_t>(size));
}

int GetWindowTextLengthA(HWND window) {
  bool local = false;
  {
    auto lock = lockTree();
    local = findWindowLocked(window) != nullptr;
  }
  if (local) return static_cast<int>(send(window, WM_GETTEXTLENGTH, 0, 0));
  port::RemoteWindow remote;
  if (!port::queryWindow(window, remote)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(remote.text.size());
}

// ======================================================= finding, enumerating

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  // Names and texts are copied under the lock, so the comparison can run unlocked, and local and
  // remote windows share one loop.
  struct Candidate {
    HWND hwnd;
    std::string className;
    std::string text;
  };
  std::vector<Candidate> candidates;
  std::string wantedClass;
  const bool anyClass = className == nullptr;
  bool topLevel = false;
  {
    auto lock = lockTree();
    if (className) {
      wantedClass = classNameLocked(className);
      if (wantedClass.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
      }
    }
    const std::vector<Window*>* list = nullptr;
    if (parent == HWND_MESSAGE) list = &messageOnlyWindows();
    else if (!parent || isDesktop(parent)) {
      list = &topLevelWindows();
      topLevel = true;
    } else {
      Window* found = findWindowLocked(parent);
      if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      list = &found->children;
    }
    for (Window* each : *list)
      if (each->alive()) candidates.push_back({each->handle, each->windowClass->name, each->text});
  }
  // Remote windows exist only for a search of the top level, and come after all local ones, so a
  // local match wins.
  if (topLevel)
    for (auto& remote : port::remoteTopLevelWindows())
      candidates.push_back({remote.hwnd, remote.className, remote.text});
  // With a `childAfter` everything up to and including it is passed over: of A, B, C with B given,
  // only C is tested. If it is not in the list, nothing is found.
  bool started = childAfter == nullptr;
  for (auto& candidate : candidates) {
    if (!started) {
      started = candidate.hwnd == childAfter;
      continue;
    }
    if (classMatches(candidate.className, wantedClass, anyClass) && textMatches(candidate.text, windowName))
      return candidate.hwnd;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The callbacks run unlocked on a snapshot, so they may create and destroy windows. Those
  // destroyed before their turn are skipped, and new ones are not visited.
  std::vector<HWND> handles;
  {
    auto lock = lockTree();
    for (Window* each : topLevelWindows())
      if (each->alive()) handles.push_back(each->handle);
  }
  for (HWND each : handles) {
    if (!IsWindow(each)) continue;
    if (!callback(each, parameter)) return FALSE;
  }
  // The remote windows are listed only after the local callbacks are done. A callback that answers
  // zero ends the whole enumeration with FALSE.
  for (auto& remote : port::remoteTopLevelWindows())
    if (!callback(remote.hwnd, parameter)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM parameter) {
  if (!parent || isDesktop(parent)) return EnumWindows(callback, parameter);
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> handles;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(parent);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Collects all descendants, each window directly before its own children: for a parent with A
    // and B, where A holds A1, the order is A, A1, B.
    std::function<void(Window*)> walk = [&](Window* window) {
      for (Window* child : window->children) {
        handles.push_back(child->handle);
        walk(child);
      }
    };
    walk(found);
  }
  for (HWND each : handles) {
    if (!IsWindow(each)) continue;
    if (!callback(each, parameter)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM parameter) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> handles;
  {
    auto lock = lockTree();
    // Covers this process's own top-level windows only; the port is not asked, so a thread of
    // another process yields no callbacks and TRUE.
    for (Window* each : topLevelWindows())
      if (each->threadId == threadId && each->alive()) handles.push_back(each->handle);
  }
  for (HWND each : handles) {
    if (!IsWindow(each)) continue;
    if (!callback(each, parameter)) return FALSE;
  }
  return TRUE;
}

BOOL FlashWindow(HWND window, BOOL invert) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only the flag is recorded, and the answer is its state before the call.
  const BOOL previous = found->flashed ? TRUE : FALSE;
  found->flashed = invert != FALSE;
  return previous;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }
