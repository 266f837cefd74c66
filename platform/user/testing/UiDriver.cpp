/*
 * Finds windows, reads their state, gives them mouse and key input and waits for what follows, for
 * windows of this process and of other ones. Operations branch on isRemote: a window of this
 * process is reached through the window calls and the driving functions, one of another process
 * through requests over the port. An input call typically reads the window's Facts, turns the
 * client point into a screen point, hands over the event and then settles, so that its effects can
 * be read when it returns. Waits for a condition go through waitUntil, which sleeps on the root's
 * change counter. Each wait or request has its own timeout_ as bound, so one call can take several
 * times that long.
 */
#include "platform/user/testing/UiDriver.h"

#include "platform/user/Driving.h"
#include "platform/user/MessagePort.h"
#include "platform/user/MouseInput.h"
#include "platform/user/RootChanges.h"
#include "platform/user/controls/Control.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace platform::user::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Marks a message box among this process's windows; waitForMessageBox asks only whether it is set.
constexpr char kMessageBoxProperty[] = "PNQT.MessageBox";

// NULL counts as local, so a null handle goes to the ordinary window calls.
bool isRemote(HWND window) { return window && port::isOtherProcessHandle(window); }

// What the driver needs to know of a window: read from this process's
// table (text and messageBox are left out there: finding reads them
// directly), or told by the process that has it.
struct Facts {
  // While this is false the other fields keep their defaults, so callers check it before they use
  // a position.
  bool exists = false;
  HWND hwnd = nullptr;
  std::string className;
  std::string text;
  DWORD style = 0;
  int id = 0;
  HWND parent = nullptr;  // of a child window
  bool visible = false;
  bool enabled = false;
  RECT rect{};           // on the screen
  POINT clientOrigin{};  // on the screen
  SIZE clientSize{};
  bool messageBox = false;
};

Facts factsOf(const port::RemoteWindow& remote) {
  Facts facts;
  facts.exists = true;
  facts.hwnd = remote.hwnd;
  facts.className = remote.className;
  facts.text = remote.text;
  facts.style = remote.style;
  // Only a child keeps its id and parent. The parent of a top-level window has to be NULL, since
  // RemoteTree finds the top-level windows by that.
  facts.id = (remote.style & WS_CHILD) ? static_cast<int>(remote.id) : 0;
  facts.parent = (remote.style & WS_CHILD) ? remote.parent : nullptr;
  facts.visible = remote.visible;
  facts.enabled = !(remote.style & WS_DISABLED);
  facts.rect = remote.rect;
  facts.clientOrigin = remote.clientOrigin;
  facts.clientSize = remote.clientSize;
  facts.messageBox = remote.messageBox;
  return facts;
}

Facts factsOf(HWND window) {
  Facts facts;
  if (isRemote(window)) {
    port::RemoteWindow remote;
    if (port::queryWindow(window, remote)) facts = factsOf(remote);
    return facts;
  }
  if (!IsWindow(window)) return facts;
  facts.exists = true;
  facts.hwnd = window;
  char buffer[1024] = {};
  GetClassNameA(window, buffer, sizeof buffer);
  facts.className = buffer;
  facts.style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  facts.id = GetDlgCtrlID(window);
  // GetParent answers the owner for a popup, so only a child is asked.
  facts.parent = (facts.style & WS_CHILD) ? GetParent(window) : nullptr;
  facts.visible = IsWindowVisible(window) != FALSE;
  facts.enabled = IsWindowEnabled(window) != FALSE;
  GetWindowRect(window, &facts.rect);
  // Starts as the client point {0, 0} and is turned into its screen position in place.
  ClientToScreen(window, &facts.clientOrigin);
  RECT client{};
  GetClientRect(window, &client);
  facts.clientSize = SIZE{client.right, client.bottom};
  return facts;
}

// Every condition that the query sets must hold, and one left unset matches anything. The class is
// compared without regard to case, the text exactly.
bool matches(const Facts& facts, const Query& query) {
  if (query.visibleOnly && !facts.visible) return false;
  if (query.id && facts.id != *query.id) return false;
  if (query.className && !equalsIgnoreCase(facts.className, *query.className)) return false;
  if (query.text && *query.text != facts.text) return false;
  return true;
}

// The same rules as for Facts, but each property is read only when the query asks for it and the
// earlier tests passed. This spares windows that fail on id or class the reading of their text.
bool matches(HWND window, const Query& query) {
  if (query.visibleOnly && !IsWindowVisible(window)) return false;
  if (query.id && GetDlgCtrlID(window) != *query.id) return false;
  if (query.className) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    if (!equalsIgnoreCase(name, *query.className)) return false;
  }
  if (query.text) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    if (*query.text != text) return false;
  }
  return true;
}

// Looks at all direct children before going deeper, so a dialog's own OK button wins over one
// inside an earlier child panel. Below that, the children's subtrees are searched one after the
// other, front to back.
HWND findBelow(HWND parent, const Query& query) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (matches(child, query)) return child;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (HWND found = findBelow(child, query)) return found;
  return nullptr;
}

// The windows of another process, as one answer of that process.
class RemoteTree {
 public:
  // Takes one snapshot: later changes in the other process do not show in it. A caller that waits
  // for something has to build a new tree for each look.
  explicit RemoteTree(std::uint32_t slot) {
    for (const auto& each : port::windowsOfProcess(slot)) windows_.push_back(factsOf(each));
  }

  // The windows whose parent is `parent` (NULL: the top-level windows), front to back.
  // Copies: the loops over them outlive a tree made in their heads.
  std::vector<Facts> childrenOf(HWND parent) const {
    std::vector<Facts> children;
    for (const auto& each : windows_)
      if (each.parent == parent) children.push_back(each);
    return children;
  }

  HWND findBelow(HWND parent, const Query& query, int depth = 0) const {
    // Keeps the recursion finite should the parents in the other process's answer form a circle.
    if (depth > 256) return nullptr;
    const auto children = childrenOf(parent);
    for (const Facts& child : children)
      if (matches(child, query)) return child.hwnd;
    for (const Facts& child : children)
      if (HWND found = findBelow(child.hwnd, query, depth + 1)) return found;
    return nullptr;
  }

 private:
  std::vector<Facts> windows_;
};

// Builds the lParam of a key message: repeat count 1, the key code in bits 16 to 23 where a scan
// code would be, bit 29 for Alt, and bits 30 and 31 for a release. Escape (0x1B) gives 0x001B0001
// down and 0xC01B0001 up.
LPARAM keyData(UINT key, bool up, bool alt) {
  LPARAM data = 1;
  data |= static_cast<LPARAM>((key & 0xFF)) << 16;
  if (alt) data |= 1 << 29;
  // Widened before the shift, so that bit 31 does not spread as a sign through the upper half of a
  // 64-bit LPARAM.
  if (up) data |= (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31);
  return data;
}

// The key (and shift) that types a character on a US keyboard, or 0.
UINT keyFor(char c, bool& shift) {
  shift = false;
  // The virtual key of a letter is its capital's character code, so 'a' and 'A' give the same key
  // and differ only in shift.
  if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    shift = true;
    return static_cast<UINT>(c);
  }
  if (c >= '0' && c <= '9') return static_cast<UINT>(c);
  // The position is the digit: '%' stands at index 5, so it is shift and '5'. The loop stops at 10
  // and so does not match the string's closing null.
  static const char shiftedDigits[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i)
    if (shiftedDigits[i] == c) {
      shift = true;
      return static_cast<UINT>('0' + i);
    }
  struct Punctuation {
    char plain;
    char shifted;
    UINT key;
  };
  static const Punctuation table[] = {{';', ':', VK_OEM_1},  {'=', '+', VK_OEM_PLUS},   {',', '<', VK_OEM_COMMA},
                                      {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                                      {'`', '~', VK_OEM_3},  {'[', '{', VK_OEM_4},     {'\\', '|', VK_OEM_5},
                                      {']', '}', VK_OEM_6},  {'\'', '"', VK_OEM_7}};
  for (const auto& each : table) {
    if (each.plain == c) return each.key;
    if (each.shifted == c) {
      shift = true;
      return each.key;
    }
  }
  if (c == ' ') return VK_SPACE;
  if (c == '\n' || c == '\r') return VK_RETURN;
  if (c == '\t') return VK_TAB;
  // Tells type() to post the character itself instead of a key.
  return 0;
}

// With the client origin at {100, 50}, the client point {10, 5} becomes {110, 55}.
POINT onScreen(const Facts& facts, POINT client) {
  return POINT{facts.clientOrigin.x + client.x, facts.clientOrigin.y + client.y};
}

POINT middleOf(const Facts& facts) { return POINT{facts.clientSize.cx / 2, facts.clientSize.cy / 2}; }

// Input for a window of this process or of another one.
bool postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
  if (isRemote(window)) return port::postInput(window, message, wParam, lParam, screen, kHitTestAnswerMs);
  return postInputMessage(window, message, wParam, lParam, screen) != FALSE;
}

// A mouse event at a point of the screen, routed by the process of
// `window` as a hand's would be. A busy window takes it once its thread is
// free again; the driver waits for that as long as for anything else.
bool mouseEvent(HWND window, MouseAction action, POINT screen, DWORD bound) {
  // A drag loop of any process of the root takes every event.
  if (HWND holder = rootMouseHolder()) window = holder;
  // The hand's buttons are the driver's key state, which input to another
  // process carries along: a button held stays held through the moves.
  switch (action) {
    case MouseAction::LeftDown:
    case MouseAction::LeftUp:
      // Set before the event is handed over, so that the state already fits when the event is
      // handled.
      setAsyncKeyState(VK_LBUTTON, action == MouseAction::LeftDown);
      break;
    case MouseAction::RightDown:
    case MouseAction::RightUp:
      setAsyncKeyState(VK_RBUTTON, action == MouseAction::RightDown);
      break;
    case MouseAction::MiddleDown:
    case MouseAction::MiddleUp:
      setAsyncKeyState(VK_MBUTTON, action == MouseAction::MiddleDown);
      break;
    case MouseAction::Move:
      break;
  }
  if (isRemote(window))
    return port::postInput(window, port::kRoutedMouse, static_cast<WPARAM>(action), 0, screen, bound);
  // Only the point goes along: `window` has chosen the process and is not itself the target, so a
  // window that covers it gets the event. The true says that the event was handed over, not what
  // it did.
  routeMouseInput(screen, action, 0);
  return true;
}

}  // namespace

// Asked before an input, and the answer is handed to settle: afterwards the input itself may have
// opened or closed a menu.
bool UiDriver::menuShows(HWND window) const {
  if (!isRemote(window)) return driving::menuShows();
  for (const Facts& top : RemoteTree(processSlotOf(window)).childrenOf(nullptr))
    if (top.visible && top.className == "#32768") return true;
  return false;
}

bool UiDriver::settle(HWND window, bool menuShowed) const {
  if (!isRemote(window)) return driving::settle(window, menuShowed, timeout_);
  std::int64_t settled = 0;
  // A request that was answered gives the other process's verdict. One that failed counts as
  // settled only if the window no longer exists.
  if (port::drive(window, port::DriveRequest::Settle, menuShowed ? 1 : 0, timeout_, {}, settled)) return settled != 0;
  // Input that ended the other program took effect: its windows are gone.
  return !IsWindow(window);
}

// With a parent, the search covers everything below it. Without one it covers top-level windows
// only, so a control is found only through its parent. This process's windows come first, even if
// another process has a match too.
HWND UiDriver::find(const Query& query) const {
  if (query.parent) {
    if (isRemote(query.parent)) return RemoteTree(processSlotOf(query.parent)).findBelow(query.parent, query);
    return findBelow(query.parent, query);
  }
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
    if (matches(top, query)) return top;
  for (std::uint32_t slot : port::otherProcessSlots())
    for (const Facts& top : RemoteTree(slot).childrenOf(nullptr))
      if (matches(top, query)) return top.hwnd;
  return nullptr;
}

bool UiDriver::waitUntil(const std::function<bool()>& condition) const {
  // The root's counter moves with every window change of every process of
  // the root, this one's included, and while the watch is held also when a
  // thread of any of them has handled a message: state a posted message
  // changes wakes the wait though no window changed.
  const HandlingWatch watch;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_);
  for (;;) {
    // Read before the condition is tested. A change that comes between the test and the wait then
    // leaves the counter different from `seen`, and the wait ends at once; read after the test,
    // that change would be missed.
    const std::uint64_t seen = rootChangeCount();
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Checked after the condition, so the condition is tested at least once, even with a timeout
    // of 0, and once more after the last wait.
    if (left <= 0) return false;
    waitForRootChange(seen, static_cast<DWORD>(left));
  }
}

HWND UiDriver::waitFor(const Query& query) const {
  HWND found = nullptr;
  // The result of the last look stays in `found`, so a timeout leaves NULL there.
  waitUntil([&] { return (found = find(query)) != nullptr; });
  return found;
}

// With `orHidden`, a window that is hidden but not destroyed also counts as gone.
bool UiDriver::waitUntilGone(HWND window, bool orHidden) const {
  return waitUntil([&] { return !IsWindow(window) || (orHidden && !isVisible(window)); });
}

// Direct children only, in both branches, as GetDlgItem looks no deeper.
HWND UiDriver::child(HWND parent, int id) const {
  if (!isRemote(parent)) return GetDlgItem(parent, id);
  for (const Facts& each : RemoteTree(processSlotOf(parent)).childrenOf(parent))
    if (each.id == id) return each.hwnd;
  return nullptr;
}

std::vector<HWND> UiDriver::children(HWND parent) const {
  std::vector<HWND> windows;
  if (isRemote(parent)) {
    for (const Facts& each : RemoteTree(processSlotOf(parent)).childrenOf(parent)) windows.push_back(each.hwnd);
    return windows;
  }
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) windows.push_back(child);
  return windows;
}

// Hidden windows are included and this process's come first, so callers filter by visibility or
// process themselves.
std::vector<HWND> UiDriver::topLevelWindows() const {
  std::vector<HWND> windows;
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) windows.push_back(top);
  for (std::uint32_t slot : port::otherProcessSlots())
    for (const Facts& top : RemoteTree(slot).childrenOf(nullptr)) windows.push_back(top.hwnd);
  return windows;
}

std::string UiDriver::text(HWND window) const {
  char buffer[4096] = {};
  if (isRemote(window)) {
    // The control's own text (an edit's content), as it answers WM_GETTEXT.
    DWORD_PTR length = 0;
    // Bounded by the timeout, so a busy process cannot hold the test here for good. If no answer
    // comes, the zeroed buffer gives an empty text.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, timeout_,
                        &length);
    return buffer;
  }
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

bool UiDriver::isVisible(HWND window) const {
  // A window that is gone leaves the default Facts, so it counts as not visible.
  if (isRemote(window)) return factsOf(window).visible;
  return IsWindowVisible(window) != FALSE;
}

bool UiDriver::isEnabled(HWND window) const {
  if (isRemote(window)) {
    const Facts facts = factsOf(window);
    return facts.exists && facts.enabled;
  }
  return IsWindowEnabled(window) != FALSE;
}

// Tests the middle of the window, where click() aims for a plain control: a button from {100, 200}
// to {140, 214} is tested at {120, 207}. It is false while another window, or a child of its own,
// lies over that point. A window of another process is not tested and counts as reachable.
bool UiDriver::isReachable(HWND window) const {
  if (isRemote(window)) return true;
  RECT area{};
  if (!GetWindowRect(window, &area)) return false;
  return WindowFromPoint(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}) == window;
}

std::string UiDriver::className(HWND window) const {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// NULL stands both for no focus and for a request that failed.
HWND UiDriver::focus(HWND window) const {
  if (!isRemote(window)) return driving::focusOf(window, timeout_);
  std::int64_t focused = 0;
  if (!port::drive(window, port::DriveRequest::Focus, 0, timeout_, {}, focused)) return nullptr;
  // The handle crosses the process border as a 32-bit number, with 0 for no focus.
  return focused ? handleFromValue(static_cast<std::uint32_t>(focused)) : nullptr;
}

UINT UiDriver::checkState(HWND button) const { return static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)); }

int UiDriver::selection(HWND control) const { return static_cast<int>(SendMessageA(control, kSelectionAsUser, 0, 0)); }

std::vector<std::string> UiDriver::items(HWND control) const {
  if (!isRemote(control)) return driving::itemTexts(control);
  std::vector<std::string> texts;
  std::int64_t done = 0;
  port::drive(control, port::DriveRequest::Items, 0, timeout_, {}, done, &texts);
  return texts;
}

// A window that does not exist gives an empty rectangle at {0, 0}.
RECT UiDriver::screenRect(HWND window) const { return factsOf(window).rect; }

RECT UiDriver::clientScreenRect(HWND window) const {
  const Facts facts = factsOf(window);
  return RECT{facts.clientOrigin.x, facts.clientOrigin.y, facts.clientOrigin.x + facts.clientSize.cx,
              facts.clientOrigin.y + facts.clientSize.cy};
}

// Waits until the top-level window covers the point of a child that is about to be clicked, by its
// frame and by its region. Other windows, and points outside the child, are not waited for. A
// timeout is not reported: the input goes ahead anyway.
void UiDriver::waitUntilShown(HWND control, POINT screen) const {
  if (isRemote(control) || !(GetWindowLongA(control, GWL_STYLE) & WS_CHILD)) return;
  RECT own{};
  if (!GetWindowRect(control, &own) || !PtInRect(&own, screen)) return;
  HWND top = GetAncestor(control, GA_ROOT);
  waitUntil([&] {
    RECT frame{};
    // With the top-level window gone there is nothing left to wait for.
    if (!top || !GetWindowRect(top, &frame)) return true;
    if (!PtInRect(&frame, screen)) return false;
    // GetWindowRgn copies into a region that must already exist, so each look creates one and
    // deletes it.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    // ERROR means that the window has no region, so its whole frame counts. A region is relative
    // to the window's corner: the screen point {130, 90} in a frame at {100, 50} is tested as {30,
    // 40}.
    const bool shown =
        GetWindowRgn(top, shape) == ERROR || PtInRegion(shape, screen.x - frame.left, screen.y - frame.top);
    DeleteObject(shape);
    return shown;
  });
}

// The pattern of the click calls: the screen point is fixed from the window's facts, the window is
// given time to show there, then press and release follow.
bool UiDriver::clickAt(HWND window, POINT client) const {
  const Facts target = factsOf(window);
  if (!target.exists) return false;
  const POINT screen = onScreen(target, client);
  waitUntilShown(window, screen);
  const bool menuShowed = menuShows(window);
  const bool down = mouseEvent(window, MouseAction::LeftDown, screen, timeout_);
  // The press may close the window before the release arrives.
  mouseEvent(window, MouseAction::LeftUp, screen, timeout_);
  // settle stands first so that it runs even after a failed press. Only the press counts for the
  // answer, since it may close the window.
  return settle(window, menuShowed) && down;
}

// For a window that is gone the middle comes out as {0, 0}, and clickAt refuses it by its own
// check.
bool UiDriver::click(HWND window) const { return clickAt(window, middleOf(factsOf(window))); }

bool UiDriver::doubleClickAt(HWND window, POINT client) const {
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  const POINT screen = onScreen(facts, client);
  waitUntilShown(window, screen);
  // The second press, soon after the first on the same window, is the
  // double-click. The first click is taken before it, as a hand's is: what
  // the first press began (a caption's drag that takes the capture) has
  // ended when the second comes.
  const bool down = mouseEvent(window, MouseAction::LeftDown, screen, timeout_);
  mouseEvent(window, MouseAction::LeftUp, screen, timeout_);
  settle(window);
  mouseEvent(window, MouseAction::LeftDown, screen, timeout_);
  mouseEvent(window, MouseAction::LeftUp, screen, timeout_);
  // Only the first press counts, together with the last settle: the later events may find the
  // window closed.
  return settle(window) && down;
}

bool UiDriver::doubleClick(HWND window) const { return doubleClickAt(window, middleOf(factsOf(window))); }

bool UiDriver::rightClickAt(HWND window, POINT client) const {
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  const POINT screen = onScreen(facts, client);
  waitUntilShown(window, screen);
  const bool down = mouseEvent(window, MouseAction::RightDown, screen, timeout_);
  mouseEvent(window, MouseAction::RightUp, screen, timeout_);
  return settle(window) && down;
}

bool UiDriver::rightClick(HWND window) const { return rightClickAt(window, middleOf(factsOf(window))); }

bool UiDriver::moveTo(HWND window, POINT client) const {
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  return mouseEvent(window, MouseAction::Move, onScreen(facts, client), timeout_) && settle(window);
}

bool UiDriver::hover(HWND window, POINT client) const {
  // Onto the point from beside it, so that the window sees the pointer arrive.
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  // For the point {10, 5} the pointer goes to {9, 5} first. If it already rested on the target, a
  // single move would bring no change of position.
  mouseEvent(window, MouseAction::Move, onScreen(facts, POINT{client.x - 1, client.y}), timeout_);
  return moveTo(window, client);
}

// Leaves the left button down in the key state, so a later release() has to follow. The move comes
// first, so that the window knows the pointer's place before the button goes down.
bool UiDriver::press(HWND window, POINT client) const {
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  const POINT screen = onScreen(facts, client);
  waitUntilShown(window, screen);
  if (!mouseEvent(window, MouseAction::Move, screen, timeout_) || !settle(window)) return false;
  return mouseEvent(window, MouseAction::LeftDown, screen, timeout_) && settle(window);
}

bool UiDriver::release(HWND window, POINT client) const {
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  const POINT screen = onScreen(facts, client);
  // Moves with the button still held, so that a drag in progress sees its end point before the
  // release.
  if (!mouseEvent(window, MouseAction::Move, screen, timeout_) || !settle(window)) return false;
  return mouseEvent(window, MouseAction::LeftUp, screen, timeout_) && settle(window);
}

bool UiDriver::drag(HWND window, POINT from, POINT to, int steps) const {
  const Facts facts = factsOf(window);
  if (!facts.exists || steps < 1) return false;
  // Each event is taken before the next, as a hand's are: a window that
  // starts a loop of its own at the press (a caption drag) sees the moves.
  if (!mouseEvent(window, MouseAction::Move, onScreen(facts, from), timeout_) || !settle(window)) return false;
  if (!mouseEvent(window, MouseAction::LeftDown, onScreen(facts, from), timeout_) || !settle(window)) return false;
  for (int step = 1; step <= steps; ++step) {
    // Multiplies before dividing, so that rounding does not add up: from 10 to 50 in 4 steps gives
    // 20, 30, 40 and 50. The last step lands exactly on `to`.
    const POINT at{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
    mouseEvent(window, MouseAction::Move, onScreen(facts, at), timeout_);
    settle(window);
  }
  mouseEvent(window, MouseAction::LeftUp, onScreen(facts, to), timeout_);
  return settle(window);
}

// Drags from one window to another, which may belong to different processes. Whether a drag loop
// runs is read from rootMouseHolder, and that window then takes the events and is the one to
// settle.
bool UiDriver::dragOnto(HWND source, POINT from, HWND target, POINT to, const std::vector<UINT>& modifiers,
                        bool cancel) const {
  const Facts start = factsOf(source);
  const Facts end = factsOf(target);
  if (!start.exists || !end.exists) return false;
  // Each event is taken before the next: the window that handles it is the
  // drag loop's once one runs.
  auto settleAfter = [&] {
    // Asked anew after each event, because the loop may start during any of the moves.
    HWND holder = rootMouseHolder();
    return settle(holder ? holder : source);
  };
  if (!mouseEvent(source, MouseAction::Move, onScreen(start, from), timeout_) || !settle(source)) return false;
  if (!mouseEvent(source, MouseAction::LeftDown, onScreen(start, from), timeout_) || !settle(source)) return false;
  // Past the drag distance, where a list or tree starts its drag.
  const int past = GetSystemMetrics(SM_CXDRAG) + 2;
  // With a drag width of 4 this moves 6 pixels both ways, from {10, 10} to {16, 16}.
  mouseEvent(source, MouseAction::Move, onScreen(start, POINT{from.x + past, from.y + past}), timeout_);
  settleAfter();
  const POINT away = onScreen(start, POINT{from.x + past, from.y + past});
  const POINT onto = onScreen(end, to);
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    // The modifiers go down only before the last move: the drag starts without them, and the move
    // onto the drop point already carries them.
    if (step == kSteps)
      for (UINT modifier : modifiers) setAsyncKeyState(static_cast<int>(modifier), true);
    // Steps in screen coordinates, since source and target each have a client origin of their own.
    const POINT at{away.x + (onto.x - away.x) * step / kSteps, away.y + (onto.y - away.y) * step / kSteps};
    mouseEvent(target, MouseAction::Move, at, timeout_);
    settleAfter();
  }
  // Read after the last move; NULL if no drag has started.
  HWND loop = rootMouseHolder();
  if (cancel) {
    // Escape goes to the thread that runs the loop.
    POINT cursor = onto;
    HWND keys = loop ? loop : source;
    setAsyncKeyState(VK_ESCAPE, true);
    postInput(keys, WM_KEYDOWN, VK_ESCAPE, keyData(VK_ESCAPE, false, false), cursor);
    setAsyncKeyState(VK_ESCAPE, false);
    postInput(keys, WM_KEYUP, VK_ESCAPE, keyData(VK_ESCAPE, true, false), cursor);
    settle(keys);
  }
  // Sent after a cancel too, since otherwise the left button would stay down in the key state for
  // later input.
  mouseEvent(target, MouseAction::LeftUp, onto, timeout_);
  // The loop ends with the drop: its window goes. The keys stay down until
  // then.
  const bool ended = !loop || waitUntilGone(loop);
  for (UINT modifier : modifiers) setAsyncKeyState(static_cast<int>(modifier), false);
  // Without a loop this is true as well: it says that no drag is left running, not that the target
  // took a drop.
  return ended;
}

bool UiDriver::wheel(HWND window, POINT client, int notches) const {
  const Facts facts = factsOf(window);
  if (!facts.exists) return false;
  const POINT screen = onScreen(facts, client);
  // Negative notches turn the other way: -2 gives -240.
  const int delta = notches * WHEEL_DELTA;
  if (isRemote(window)) {
    // Widened with its sign before it becomes a WPARAM, so that a negative delta arrives as one.
    if (!port::postInput(window, port::kRoutedWheel, static_cast<WPARAM>(static_cast<std::int64_t>(delta)), 0, screen,
                         timeout_))
      return false;
  } else {
    routeMouseWheel(screen, delta, 0);
  }
  return settle(window);
}

bool UiDriver::focusOn(HWND window) const {
  if (!isRemote(window)) return driving::focusOn(window, timeout_) && settle(window);
  std::int64_t done = 0;
  return port::drive(window, port::DriveRequest::FocusOn, 0, timeout_, {}, done) && done && settle(window);
}

// The key goes to the window that has the focus, which need not be `window`. Modifiers only change
// the key state; no key messages are posted for them.
bool UiDriver::pressKey(HWND window, UINT key, const std::vector<UINT>& modifiers) const {
  HWND target = focus(window);
  if (!target) {
    // The top-level window: the parents of the children up.
    Facts facts = factsOf(window);
    // No window has the focus, so the key goes to the top-level window. The bound ends the climb
    // even if the parents form a circle.
    for (int depth = 0; depth < 256 && facts.exists && facts.parent; ++depth) facts = factsOf(facts.parent);
    target = facts.exists ? facts.hwnd : nullptr;
  }
  // Left before any key state is touched, so that no modifier stays down after a failure.
  if (!target) return false;
  bool alt = false;
  for (UINT modifier : modifiers) {
    setAsyncKeyState(static_cast<int>(modifier), true);
    if (modifier == VK_MENU) alt = true;
  }
  // Keys with Alt, and F10, are the system's keys.
  const bool system = alt || key == VK_F10;
  const UINT down = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = system ? WM_SYSKEYUP : WM_KEYUP;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Taken before the key, since Escape or Alt may change whether a menu shows.
  const bool menuShowed = menuShows(target);
  setAsyncKeyState(static_cast<int>(key), true);
  const bool pressed = postInput(target, down, key, keyData(key, false, alt), cursor);
  // Released in the key state before the key-up message, as the state at a release shows the key
  // as up.
  setAsyncKeyState(static_cast<int>(key), false);
  postInput(target, up, key, keyData(key, true, alt), cursor);  // may come after the window closed
  for (UINT modifier : modifiers) setAsyncKeyState(static_cast<int>(modifier), false);
  return settle(target, menuShowed) && pressed;
}

// Moves the focus first, then posts the whole text without settling in between. An empty text
// still moves the focus and succeeds if that settles.
bool UiDriver::type(HWND window, const std::string& text) const {
  if (!focusOn(window)) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Only the first input must reach the window: what it types may close it.
  bool queued = true;
  bool first = true;
  auto post = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    const bool posted = postInput(window, message, wParam, lParam, cursor);
    if (first) queued = posted;
    first = false;
  };
  for (char c : text) {
    bool shift = false;
    const UINT key = keyFor(c, shift);
    if (!key) {
      // A character without a key here is posted as it is. The cast to BYTE keeps a character
      // above 0x7F from being sign-extended: 0xE9 arrives as 233.
      post(WM_CHAR, static_cast<BYTE>(c), 1);
      continue;
    }
    // Held around both messages of the key: 'A' is shift down, key down, key up, shift up.
    if (shift) setAsyncKeyState(VK_SHIFT, true);
    setAsyncKeyState(static_cast<int>(key), true);
    post(WM_KEYDOWN, key, keyData(key, false, false));
    setAsyncKeyState(static_cast<int>(key), false);
    post(WM_KEYUP, key, keyData(key, true, false));
    if (shift) setAsyncKeyState(VK_SHIFT, false);
  }
  return settle(window) && queued;
}

bool UiDriver::select(HWND control, int index) const {
  if (!IsWindow(control)) return false;
  const LRESULT result = SendMessageA(control, kSelectAsUser, static_cast<WPARAM>(index), 0);
  // The control answers -1 when it did not take the selection.
  return result != -1 && settle(control);
}

// The position in items() is the index for select(), and the first of several equal texts wins.
bool UiDriver::selectText(HWND control, const std::string& wanted) const {
  const auto texts = items(control);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == wanted) return select(control, static_cast<int>(i));
  return false;
}

// This process's boxes are known by their window property, those of other processes by the flag in
// their answer. Hidden boxes are passed over in both.
HWND UiDriver::waitForMessageBox() const {
  HWND found = nullptr;
  waitUntil([&] {
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
      if (IsWindowVisible(top) && GetPropA(top, kMessageBoxProperty)) {
        found = top;
        return true;
      }
    for (std::uint32_t slot : port::otherProcessSlots())
      for (const Facts& top : RemoteTree(slot).childrenOf(nullptr))
        if (top.visible && top.messageBox) {
          found = top.hwnd;
          return true;
        }
    return false;
  });
  return found;
}

std::string UiDriver::messageBoxText(HWND box) const { return text(child(box, 0xFFFF)); }

// `answer` is the id of the button, such as IDYES; a box without that button gives false at once.
bool UiDriver::answerMessageBox(HWND box, int answer) const {
  HWND button = child(box, answer);
  if (!button) return false;
  // A window raised just after the box showed may still cover it a moment.
  waitUntil([&] { return isReachable(button); });
  // Hiding is enough, as the box need not be destroyed yet when the answer has been taken.
  return click(button) && waitUntilGone(box, true);
}

namespace {

// The path of positions from `menu` to the command `id` (submenus first).
bool pathTo(HMENU menu, UINT id, std::vector<int>& path, int depth = 0) {
  // Bounds the recursion through nested submenus.
  if (depth > 16) return false;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // A submenu is searched to its end before the item after it, so the first match in menu order
    // wins. A command at position 1 of the submenu at 2 of the menu at 0 gives the path {0, 2, 1}.
    if (HMENU sub = GetSubMenu(menu, i)) {
      path.push_back(i);
      if (pathTo(sub, id, path, depth + 1)) return true;
      // Taken back when the submenu lacks the command, so `path` holds only the route and is
      // unchanged after a failure.
      path.pop_back();
    } else if (GetMenuItemID(menu, i) == id) {
      path.push_back(i);
      return true;
    }
  }
  return false;
}

// Each open submenu has a window of its own, all of one class, so each visible one is asked which
// menu it shows.
HWND shownMenuOf(HMENU menu) {
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassNameA(top, name, sizeof name);
    if (std::string(name) == "#32768" && IsWindowVisible(top) &&
        reinterpret_cast<HMENU>(SendMessageA(top, MN_GETHMENU, 0, 0)) == menu)
      return top;
  }
  return nullptr;
}

}  // namespace

HWND UiDriver::waitForMenu() const { return waitFor(Query::ofClass("#32768")); }

std::vector<std::string> UiDriver::menuItems(HWND menuWindow) const { return items(menuWindow); }

// Walks down the path by clicking each item in the window that shows its level, waiting for each
// submenu to open before the next click.
bool UiDriver::chooseMenuItem(HWND menuWindow, UINT id) const {
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
  std::vector<int> path;
  if (!menu || !pathTo(menu, id, path)) return false;
  // The menus close before the menu call posts the command: done is when
  // the call has returned, so that the command is in the owner's queue.
  const DWORD thread = GetWindowThreadProcessId(menuWindow, nullptr);
  // Read before the first click, so that the end of this menu call shows as a change of the count.
  const std::uint64_t callsEnded = driving::menuLoopsEnded(thread);
  HWND shown = menuWindow;
  for (std::size_t step = 0; step < path.size(); ++step) {
    RECT item{};
    if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(path[step]), &item)) return false;
    RECT outer{};
    GetWindowRect(shown, &outer);
    // The item's rectangle is on the screen, and clickAt wants a point in the window: an item from
    // {105, 60} to {205, 80} in a window at {100, 50} is clicked at {55, 20}. The result is not
    // used, as the last click closes the window.
    clickAt(shown, POINT{(item.left + item.right) / 2 - outer.left, (item.top + item.bottom) / 2 - outer.top});
    if (step + 1 == path.size()) return waitUntil([&] { return driving::menuLoopsEnded(thread) != callsEnded; });
    menu = GetSubMenu(menu, path[step]);
    HWND next = nullptr;
    // The next level is known by its menu handle, since the parent menu's window is of the same
    // class and still open.
    if (!waitUntil([&] { return (next = shownMenuOf(menu)) != nullptr; })) return false;
    shown = next;
  }
  // A path found by pathTo has at least one step, so the loop has already returned.
  return false;
}

bool UiDriver::chooseMenuBarItem(HWND window, UINT id) const {
  HMENU bar = GetMenu(window);
  std::vector<int> path;
  if (!bar || !pathTo(bar, id, path)) return false;
  RECT item{};
  if (!GetMenuItemRect(window, bar, static_cast<UINT>(path.front()), &item)) return false;
  const POINT screen{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  // Posted, not sent: handling this press can run the menu's own loop, and a sent message would
  // not return until the menu closed.
  postInputMessage(window, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)),
                   screen);
  // A path of one step is a command on the bar itself, with no submenu to wait for.
  if (path.size() == 1) return settle(window);
  HMENU submenu = GetSubMenu(bar, path.front());
  HWND shown = nullptr;
  if (!waitUntil([&] { return (shown = shownMenuOf(submenu)) != nullptr; })) return false;
  // Looks up the path again from the submenu, as the menu window knows only its own menu.
  return chooseMenuItem(shown, id);
}

// One Escape for each open level, starting with the given window and going on with whatever menu
// window is found next.
bool UiDriver::closeMenus(HWND menuWindow) const {
  for (int level = 0; level < 16; ++level) {
    HWND shown = level == 0 && IsWindow(menuWindow) ? menuWindow : find(Query::ofClass("#32768"));
    if (!shown) return true;
    pressKey(shown, VK_ESCAPE);
    waitUntilGone(shown);
  }
  // After 16 levels, true only if no menu is left.
  return find(Query::ofClass("#32768")) == nullptr;
}

std::vector<std::string> UiDriver::clippedLabels(HWND window) const {
  if (!isRemote(window)) return driving::clippedLabels(window);
  std::vector<std::string> texts;
  std::int64_t done = 0;
  // A failure is reported as a label of its own: an empty list would read as a window without
  // clipped labels and let the test pass.
  if (!port::drive(window, port::DriveRequest::ClippedLabels, 0, timeout_, {}, done, &texts) || !done)
    return {"the window's process did not answer"};
  return texts;
}

bool UiDriver::savePng(HWND window, const std::string& hostPath) const {
  if (!isRemote(window)) return driving::saveAsPng(window, hostPath);
  // The other process writes the file: a relative path is this process's.
  std::error_code error;
  const auto path = std::filesystem::absolute(hostPath, error);
  if (error) return false;
  std::int64_t saved = 0;
  // Both must hold: the request was answered, and the other process reported the file as saved.
  return port::drive(window, port::DriveRequest::SavePng, 0, timeout_, path.string(), saved) && saved;
}

}  // namespace platform::user::testing
