#include "platform/user/testing/UiDriver.h"

#include "platform/user/controls/Control.h"

#include <chrono>
#include <functional>

namespace platform::user::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kMessageBoxProperty[] = "PNQT.MessageBox";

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

HWND findBelow(HWND parent, const Query& query) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (matches(child, query)) return child;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (HWND found = findBelow(child, query)) return found;
  return nullptr;
}

LPARAM keyData(UINT key, bool up, bool alt) {
  LPARAM data = 1;
  data |= static_cast<LPARAM>((key & 0xFF)) << 16;
  if (alt) data |= 1 << 29;
  if (up) data |= (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31);
  return data;
}

// The key (and shift) that types a character on a US keyboard, or 0.
UINT keyFor(char c, bool& shift) {
  shift = false;
  if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    shift = true;
    return static_cast<UINT>(c);
  }
  if (c >= '0' && c <= '9') return static_cast<UINT>(c);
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
  return 0;
}

POINT middleOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return POINT{client.right / 2, client.bottom / 2};
}

}  // namespace

bool UiDriver::menuShows() const { return find(Query::ofClass("#32768")) != nullptr; }

bool UiDriver::settle(HWND window, bool menuShowed) const {
  // Input that closes its window is done once the window is gone or hidden:
  // the rest of it (a key's release) may never be taken. Likewise input
  // that ends a menu loop: the thread may not take messages after it.
  HWND top = GetAncestor(window, GA_ROOT);
  const bool shown = top && IsWindowVisible(top);
  return waitForQueueToDrain(window, timeout_, [&] {
    return !IsWindow(window) || (shown && (!IsWindow(top) || !IsWindowVisible(top))) ||
           (menuShowed && !menuShows());
  });
}

HWND UiDriver::find(const Query& query) const {
  if (query.parent) return findBelow(query.parent, query);
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
    if (matches(top, query)) return top;
  return nullptr;
}

bool UiDriver::waitUntil(const std::function<bool()>& condition) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_);
  for (;;) {
    const std::uint64_t seen = windowChangeCount();
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    waitForWindowChange(seen, static_cast<DWORD>(left));
  }
}

HWND UiDriver::waitFor(const Query& query) const {
  HWND found = nullptr;
  waitUntil([&] { return (found = find(query)) != nullptr; });
  return found;
}

bool UiDriver::waitUntilGone(HWND window, bool orHidden) const {
  return waitUntil([&] { return !IsWindow(window) || (orHidden && !IsWindowVisible(window)); });
}

HWND UiDriver::child(HWND parent, int id) const { return GetDlgItem(parent, id); }

std::string UiDriver::text(HWND window) const {
  char buffer[4096] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

std::string UiDriver::className(HWND window) const {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

HWND UiDriver::focus(HWND window) const {
  HWND focused = nullptr;
  runOnWindowThread(window, [&] { focused = GetFocus(); }, timeout_);
  return focused;
}

UINT UiDriver::checkState(HWND button) const { return static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)); }

int UiDriver::selection(HWND control) const { return static_cast<int>(SendMessageA(control, kSelectionAsUser, 0, 0)); }

std::vector<std::string> UiDriver::items(HWND control) const {
  std::vector<std::string> texts;
  const LRESULT count = SendMessageA(control, kItemCountAsUser, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char buffer[1024] = {};
    SendMessageA(control, kItemTextAsUser, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    texts.emplace_back(buffer);
  }
  return texts;
}

bool UiDriver::clickAt(HWND window, POINT client) const {
  if (!IsWindow(window)) return false;
  // A disabled window takes no mouse input: the click lands on its parent.
  HWND target = window;
  POINT point = client;
  while (target && !IsWindowEnabled(target) && (GetWindowLongA(target, GWL_STYLE) & WS_CHILD)) {
    HWND parent = GetParent(target);
    MapWindowPoints(target, parent, &point, 1);
    target = parent;
  }
  if (!target || !IsWindowEnabled(target)) return settle(window);
  POINT screen = point;
  ClientToScreen(target, &screen);
  const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  const bool menuShowed = menuShows();
  setAsyncKeyState(VK_LBUTTON, true);
  postInputMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, position, screen);
  setAsyncKeyState(VK_LBUTTON, false);
  postInputMessage(target, WM_LBUTTONUP, 0, position, screen);
  return settle(target, menuShowed);
}

bool UiDriver::click(HWND window) const { return clickAt(window, middleOf(window)); }

bool UiDriver::doubleClick(HWND window) const {
  const POINT point = middleOf(window);
  POINT screen = point;
  ClientToScreen(window, &screen);
  const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  postInputMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, position, screen);
  postInputMessage(window, WM_LBUTTONUP, 0, position, screen);
  postInputMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON, position, screen);
  postInputMessage(window, WM_LBUTTONUP, 0, position, screen);
  return settle(window);
}

bool UiDriver::rightClick(HWND window) const {
  const POINT point = middleOf(window);
  POINT screen = point;
  ClientToScreen(window, &screen);
  const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  postInputMessage(window, WM_RBUTTONDOWN, MK_RBUTTON, position, screen);
  postInputMessage(window, WM_RBUTTONUP, 0, position, screen);
  return settle(window);
}

bool UiDriver::focusOn(HWND window) const {
  // In a dialog the focus moves as its keyboard interface moves it (the
  // default button follows a focused push button).
  HWND parent = GetParent(window);
  if (parent && className(parent) == "#32770" && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
    return runOnWindowThread(window, [&] { SendMessageA(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE); },
                             timeout_) &&
           settle(window);
  return runOnWindowThread(window, [&] { SetFocus(window); }, timeout_) && settle(window);
}

bool UiDriver::pressKey(HWND window, UINT key, const std::vector<UINT>& modifiers) const {
  HWND target = focus(window);
  if (!target) target = GetAncestor(window, GA_ROOT);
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
  const bool menuShowed = menuShows();
  setAsyncKeyState(static_cast<int>(key), true);
  postInputMessage(target, down, key, keyData(key, false, alt), cursor);
  setAsyncKeyState(static_cast<int>(key), false);
  postInputMessage(target, up, key, keyData(key, true, alt), cursor);
  for (UINT modifier : modifiers) setAsyncKeyState(static_cast<int>(modifier), false);
  return settle(target, menuShowed);
}

bool UiDriver::type(HWND window, const std::string& text) const {
  if (!focusOn(window)) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  for (char c : text) {
    bool shift = false;
    const UINT key = keyFor(c, shift);
    if (!key) {
      postInputMessage(window, WM_CHAR, static_cast<BYTE>(c), 1, cursor);
      continue;
    }
    if (shift) setAsyncKeyState(VK_SHIFT, true);
    setAsyncKeyState(static_cast<int>(key), true);
    postInputMessage(window, WM_KEYDOWN, key, keyData(key, false, false), cursor);
    setAsyncKeyState(static_cast<int>(key), false);
    postInputMessage(window, WM_KEYUP, key, keyData(key, true, false), cursor);
    if (shift) setAsyncKeyState(VK_SHIFT, false);
  }
  return settle(window);
}

bool UiDriver::select(HWND control, int index) const {
  if (!IsWindow(control)) return false;
  const LRESULT result = SendMessageA(control, kSelectAsUser, static_cast<WPARAM>(index), 0);
  return result != -1 && settle(control);
}

bool UiDriver::selectText(HWND control, const std::string& wanted) const {
  const auto texts = items(control);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == wanted) return select(control, static_cast<int>(i));
  return false;
}

HWND UiDriver::waitForMessageBox() const {
  HWND found = nullptr;
  waitUntil([&] {
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
      if (IsWindowVisible(top) && GetPropA(top, kMessageBoxProperty)) {
        found = top;
        return true;
      }
    return false;
  });
  return found;
}

std::string UiDriver::messageBoxText(HWND box) const { return text(GetDlgItem(box, 0xFFFF)); }

bool UiDriver::answerMessageBox(HWND box, int answer) const {
  HWND button = GetDlgItem(box, answer);
  if (!button) return false;
  return click(button) && waitUntilGone(box, true);
}

namespace {

// The path of positions from `menu` to the command `id` (submenus first).
bool pathTo(HMENU menu, UINT id, std::vector<int>& path, int depth = 0) {
  if (depth > 16) return false;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      path.push_back(i);
      if (pathTo(sub, id, path, depth + 1)) return true;
      path.pop_back();
    } else if (GetMenuItemID(menu, i) == id) {
      path.push_back(i);
      return true;
    }
  }
  return false;
}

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

bool UiDriver::chooseMenuItem(HWND menuWindow, UINT id) const {
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
  std::vector<int> path;
  if (!menu || !pathTo(menu, id, path)) return false;
  HWND shown = menuWindow;
  for (std::size_t step = 0; step < path.size(); ++step) {
    RECT item{};
    if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(path[step]), &item)) return false;
    RECT outer{};
    GetWindowRect(shown, &outer);
    clickAt(shown, POINT{(item.left + item.right) / 2 - outer.left, (item.top + item.bottom) / 2 - outer.top});
    if (step + 1 == path.size()) return waitUntilGone(shown);
    menu = GetSubMenu(menu, path[step]);
    HWND next = nullptr;
    if (!waitUntil([&] { return (next = shownMenuOf(menu)) != nullptr; })) return false;
    shown = next;
  }
  return false;
}

bool UiDriver::chooseMenuBarItem(HWND window, UINT id) const {
  HMENU bar = GetMenu(window);
  std::vector<int> path;
  if (!bar || !pathTo(bar, id, path)) return false;
  RECT item{};
  if (!GetMenuItemRect(window, bar, static_cast<UINT>(path.front()), &item)) return false;
  const POINT screen{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  postInputMessage(window, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)),
                   screen);
  if (path.size() == 1) return settle(window);
  HMENU submenu = GetSubMenu(bar, path.front());
  HWND shown = nullptr;
  if (!waitUntil([&] { return (shown = shownMenuOf(submenu)) != nullptr; })) return false;
  return chooseMenuItem(shown, id);
}

bool UiDriver::closeMenus(HWND menuWindow) const {
  for (int level = 0; level < 16; ++level) {
    HWND shown = level == 0 && IsWindow(menuWindow) ? menuWindow : find(Query::ofClass("#32768"));
    if (!shown) return true;
    pressKey(shown, VK_ESCAPE);
    waitUntilGone(shown);
  }
  return find(Query::ofClass("#32768")) == nullptr;
}

bool UiDriver::savePng(HWND window, const std::string& hostPath) const {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, rect.right - rect.left),
                                          std::max<LONG>(1, rect.bottom - rect.top));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool printed = PrintWindow(window, memory, 0) != FALSE;
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const bool saved = printed && saveBitmapAsPng(bitmap, hostPath) == ERROR_SUCCESS;
  DeleteObject(bitmap);
  return saved;
}

}  // namespace platform::user::testing
