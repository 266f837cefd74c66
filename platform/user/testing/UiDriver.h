// The test driver of the window system: it finds windows by class, text or
// id, reads their texts and states, and acts as a person would (clicks,
// keys, typing, choosing items, answering message boxes) from the test's
// own thread while the program under test runs its message loops. Every
// action queues input for the window's thread and then waits (bounded)
// until that thread has taken it, so a test can assert on the state the
// action made. Waits wake at every window change and whenever a thread has
// handled a message, never poll.
//
// The windows of the other processes of the root are driven alike: they
// are found after this process's own, read through their process's port,
// and their process queues the input and tells when it was taken (see
// MessagePort.h); waits wake at every window change of the root. The text
// that finding compares is the window's own (an edit's first text), while
// text() asks the control. Menus are driven in this process only: a menu
// handle means nothing in another one.
//
// Tests assert on state and messages; savePng keeps a picture of a window
// for a person to look at.
#pragma once

#include "platform/user/user.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::user::testing {

// What a wanted window looks like. Unset fields match anything; a class
// compares without case, a text exactly. With a parent, its descendants
// are searched (children first, in z-order), else the top-level windows
// of this process and then those of the other processes of the root.
struct Query {
  std::optional<std::string> className;
  std::optional<std::string> text;
  std::optional<int> id;
  HWND parent = nullptr;
  bool visibleOnly = true;

  static Query ofClass(const std::string& name) {
    Query query;
    query.className = name;
    return query;
  }
  static Query ofText(const std::string& text) {
    Query query;
    query.text = text;
    return query;
  }
  Query& in(HWND window) {
    parent = window;
    return *this;
  }
  Query& withText(const std::string& value) {
    text = value;
    return *this;
  }
  Query& withId(int value) {
    id = value;
    return *this;
  }
  Query& includingHidden() {
    visibleOnly = false;
    return *this;
  }
};

class UiDriver {
 public:
  // `timeout` bounds every wait of the driver (milliseconds).
  explicit UiDriver(DWORD timeout = 10000) : timeout_(timeout) {}

  // ------------------------------------------------------------ finding
  HWND find(const Query& query) const;
  // Waits until a matching window exists (NULL when the time is up).
  HWND waitFor(const Query& query) const;
  // Waits until the window is gone (or hidden, with `orHidden`).
  bool waitUntilGone(HWND window, bool orHidden = false) const;
  // Waits until the condition holds, looking again at each window change
  // and each time a thread of the root has handled a message.
  bool waitUntil(const std::function<bool()>& condition) const;
  HWND child(HWND parent, int id) const;
  // The children of a window, front to back (hidden ones too).
  std::vector<HWND> children(HWND parent) const;
  // The top-level windows of this process and then of the other processes
  // of the root, each front to back (hidden ones too).
  std::vector<HWND> topLevelWindows() const;

  // ------------------------------------------------------------ reading
  std::string text(HWND window) const;
  bool isVisible(HWND window) const;
  bool isEnabled(HWND window) const;
  // True when the point at the window's middle hits it, so that a click
  // there reaches it (no window of this process covers it; a window of
  // another process is taken as reachable).
  bool isReachable(HWND window) const;
  std::string className(HWND window) const;
  // The focus of the window's thread.
  HWND focus(HWND window) const;
  // BM_GETCHECK of a button.
  UINT checkState(HWND button) const;
  // The selected item of a list box, combo box, tab control, list view or
  // tree view (-1 for none).
  int selection(HWND control) const;
  // The item texts of a list box, combo box, tab control or list view.
  std::vector<std::string> items(HWND control) const;

  // Where the window is on the screen: its frame, and its client area.
  RECT screenRect(HWND window) const;
  RECT clientScreenRect(HWND window) const;

  // ------------------------------------------------------------- acting
  // The mouse acts at points of the screen, as a hand's would: the
  // window's process gives each event to the window that holds the capture,
  // else to the window the point hits (a shaped window's transparent part
  // and HTTRANSPARENT windows let it through to what lies below; a disabled
  // control gives it to its parent). Points are in the client coordinates
  // of `window` and may lie outside it. A control clicked or pressed at a
  // point of its own is acted on once its window shows that point, as a
  // person waits for a window that rolls out or takes its shape (bounded by
  // the timeout; a point that stays hidden is acted on as it is).
  // A left click at the middle of the window (or at a client point).
  bool click(HWND window) const;
  bool clickAt(HWND window, POINT client) const;
  bool doubleClick(HWND window) const;
  bool doubleClickAt(HWND window, POINT client) const;
  bool rightClick(HWND window) const;
  bool rightClickAt(HWND window, POINT client) const;
  // The pointer moves to the point (WM_MOUSEMOVE or WM_NCMOUSEMOVE).
  bool moveTo(HWND window, POINT client) const;
  // The pointer moves onto the point and rests there; what resting makes
  // (WM_MOUSEHOVER, a tool tip) comes after the system's hover time: wait
  // for it with waitUntil or waitFor.
  bool hover(HWND window, POINT client) const;
  // The pointer moves to the point and the left button goes down there;
  // release moves it (with the button still down) and lets the button up.
  // Apart, they show what a press alone does, or a release elsewhere.
  bool press(HWND window, POINT client) const;
  bool release(HWND window, POINT client) const;
  // The left button goes down at `from`, the pointer moves to `to` in
  // `steps` moves, and the button comes up there.
  bool drag(HWND window, POINT from, POINT to, int steps = 4) const;
  // A drag from a point of `source` onto a point of `target`, which may be
  // a window of another process: the button goes down at `from`, the
  // pointer moves past the drag distance (a list or tree starts its drag
  // there) and on to `to`, and the button comes up there. `modifiers`
  // (VK_CONTROL, VK_SHIFT) are held from the last move over the target
  // until the drop; with `cancel` Escape is pressed there before the button
  // comes up. While a drag loop holds the root's mouse (rootMouseHolder),
  // every event goes to it. True once the loop (if one ran) has ended.
  bool dragOnto(HWND source, POINT from, HWND target, POINT to, const std::vector<UINT>& modifiers = {},
                bool cancel = false) const;
  // The wheel turns `notches` (positive: away from the user) over the point;
  // the focus of the window's thread gets WM_MOUSEWHEEL.
  bool wheel(HWND window, POINT client, int notches) const;
  // Gives the window the focus on its thread.
  bool focusOn(HWND window) const;
  // Keys to the focus of the window's thread. Modifiers: VK_SHIFT,
  // VK_CONTROL, VK_MENU held meanwhile (Alt makes WM_SYSKEYDOWN).
  bool pressKey(HWND window, UINT key, const std::vector<UINT>& modifiers = {}) const;
  // Types text into the window (which gets the focus first): each
  // character as the keys that make it, or as WM_CHAR when no key does.
  bool type(HWND window, const std::string& text) const;
  // Chooses an item as the user would, with the notifications that makes.
  bool select(HWND control, int index) const;
  bool selectText(HWND control, const std::string& text) const;

  // ------------------------------------------------------- message boxes
  // The message box shown by this process, or else by another process of
  // the root (NULL when none comes in time).
  HWND waitForMessageBox() const;
  std::string messageBoxText(HWND box) const;
  // Clicks the button of that answer (IDOK, IDYES ...), once no window
  // still settling in front of the box covers it.
  bool answerMessageBox(HWND box, int answer) const;

  // --------------------------------------------------------------- menus
  // The innermost menu that shows (a window of class "#32768"), waiting
  // for one (NULL when none comes in time).
  HWND waitForMenu() const;
  // The item texts of a shown menu ("" for a separator).
  std::vector<std::string> menuItems(HWND menuWindow) const;
  // Clicks the command `id` of a shown menu, clicking open the submenus on
  // the way to it. True once the menu call has returned: the command is in
  // the owner's queue (or was returned to the caller), so that draining
  // that queue next sees it handled. False when it is not there, or the
  // menu does not close (a grey command).
  bool chooseMenuItem(HWND menuWindow, UINT id) const;
  // Clicks the bar item of `window` whose menu holds `id`, then the command.
  bool chooseMenuBarItem(HWND window, UINT id) const;
  // Closes the shown menus with Escape, one level at a time.
  bool closeMenus(HWND menuWindow) const;

  // ------------------------------------------------------------ pictures
  // The window's own process renders and writes it.
  bool savePng(HWND window, const std::string& hostPath) const;
  // The labels of the window that do not fit their controls (empty when
  // all fit), each named with its control, text and sizes.
  std::vector<std::string> clippedLabels(HWND window) const;

 private:
  // Waits until the window's thread has handled the input just posted.
  // `menuShowed`: a menu showed before it, and its closing ends the wait.
  bool settle(HWND window, bool menuShowed = false) const;
  // Whether a menu of the window's process shows.
  bool menuShows(HWND window) const;
  // Waits until the top-level window of a control shows the control's
  // point `screen`.
  void waitUntilShown(HWND control, POINT screen) const;
  DWORD timeout_;
};

}  // namespace platform::user::testing
