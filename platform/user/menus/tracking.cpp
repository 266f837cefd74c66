// Showing menus: the menu windows (class "#32768"), the menu bar of a
// window, and the loop that runs while a menu shows.
#include "platform/user/MessageQueue.h"
#include "platform/user/controls/Control.h"
#include "platform/user/menus/Menu.h"

#include <algorithm>
#include <cctype>

namespace platform::user {
namespace {

// Runs a menu from the call that opens it to the command it ends with. A Tracker on the caller's
// stack holds the stack of open popup levels. runLoop pulls messages off the thread's queue and
// hands keys and mouse input to handlers that move highlights, open and close levels, or set
// `done`. Layout writes item rectangles into the shared Menu objects, and painting and hit testing
// read them back, so a menu must be laid out before either. Menu data is copied out under the lock
// by snapshot, so the owner can be sent messages without that lock held.
constexpr int kBorder = 3;
constexpr int kSeparatorHeight = 9;
constexpr int kArrowColumn = 16;
constexpr int kAcceleratorGap = 16;
constexpr int kBarItemPadding = 8;

// The least height of a text or bitmap row in a popup; layoutPopup makes a row taller when its
// text or bitmap needs more.
int rowHeight() { return GetSystemMetrics(SM_CYMENU) - 2; }
int checkColumn() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }

HFONT menuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The font is made once, on first use, and then shared by every later call. Callers select it and
// put the old font back; they must not delete it.
HFONT boldMenuFont() {
  static HFONT bold = [] {
    LOGFONTA font{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = 700;
    return CreateFontIndirectA(&font);
  }();
  return bold;
}

// Splits at the first tab: "Open\tCtrl+O" gives "Open" here and "Ctrl+O" from acceleratorOf.
// Without a tab the whole text is the label. Any '&' marks are kept, since mnemonicOf and the
// drawing calls work from them.
std::string labelOf(const std::string& text) {
  const auto tab = text.find('\t');
  return tab == std::string::npos ? text : text.substr(0, tab);
}

std::string acceleratorOf(const std::string& text) {
  const auto tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The text as shown: a single '&' marks the next character and is not
// shown, "&&" shows one '&'.
std::string shownText(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The character after '&' is copied and skipped in one step, so "A && B" gives "A & B" and
    // "&File" gives "File". A lone '&' at the very end has nothing to mark and is dropped below.
    // Measuring the raw text instead would make items too wide.
    if (text[i] == '&' && i + 1 < text.size()) {
      shown.push_back(text[i + 1]);
      ++i;
      continue;
    }
    if (text[i] != '&') shown.push_back(text[i]);
  }
  return shown;
}

// Copies the items while the lock is held and releases it on return. The copy does not follow
// later changes: an index taken from it must be checked again after the owner has been sent a
// message. An unknown menu gives an empty list and leaves `*system` as the caller set it.
std::vector<MenuItem> snapshot(HMENU menu, bool* system = nullptr) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) return {};
  if (system) *system = found->system;
  return found->items;
}

// Disabled items count as selectable, so the arrow keys can stop on them; activate is what refuses
// to run them.
bool selectable(const MenuItem& item) { return !item.separator(); }

// ----------------------------------------------------------- menu windows

struct MenuWindowState : WindowState {
  // The menu is set by showLevel right after the window is created; until then it is null.
  HMENU menu = nullptr;
  // A copy of Level::highlight for painting and for the selection query. setHighlight keeps the
  // two equal; -1 means no item.
  int highlight = -1;
};

HWND ownerOf(HWND menuWindow) { return GetWindow(menuWindow, GW_OWNER); }

// Lays a popup menu out: item rectangles in the menu window's client
// coordinates; answers the window's size.
SIZE layoutPopup(HMENU menu, HWND owner) {
  std::vector<MenuItem> items = snapshot(menu);
  std::vector<int> heights(items.size(), 0);
  int label = 0;
  int accelerator = 0;
  {
    MeasureDC measure(menuFont());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const MenuItem& item = items[i];
      if (item.separator()) {
        heights[i] = kSeparatorHeight;
      } else if (item.type & MFT_OWNERDRAW) {
        // The owner fills in width and height. Both start at 0, so with no owner or no answer the
        // row is 1 pixel high through the max below, and adds nothing to the label width.
        MEASUREITEMSTRUCT measureItem{ODT_MENU, 0, item.id, 0, 0, item.data};
        if (owner) send(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measureItem));
        heights[i] = std::max<int>(1, static_cast<int>(measureItem.itemHeight));
        label = std::max(label, static_cast<int>(measureItem.itemWidth));
      } else if (item.type & MFT_BITMAP) {
        BITMAP info{};
        if (item.bitmap && GetObjectA(item.bitmap, sizeof info, &info)) {
          heights[i] = std::max<int>(rowHeight(), info.bmHeight + 2);
          label = std::max(label, static_cast<int>(info.bmWidth));
        } else {
          heights[i] = rowHeight();
        }
      } else {
        SIZE size{};
        const std::string shown = shownText(labelOf(item.text));
        HGDIOBJ previous = nullptr;
        // A default item is drawn bold, and bold text is wider, so it is measured in the same
        // font. The old font is restored before the next item is measured.
        if (item.state & MF_DEFAULT) previous = SelectObject(measure.dc(), boldMenuFont());
        GetTextExtentPoint32A(measure.dc(), shown.c_str(), static_cast<int>(shown.size()), &size);
        label = std::max(label, static_cast<int>(size.cx));
        const std::string keys = acceleratorOf(item.text);
        if (!keys.empty()) {
          GetTextExtentPoint32A(measure.dc(), keys.c_str(), static_cast<int>(keys.size()), &size);
          accelerator = std::max(accelerator, static_cast<int>(size.cx));
        }
        if (previous) SelectObject(measure.dc(), previous);
        heights[i] = std::max(rowHeight(), static_cast<int>(size.cy) + 4);
      }
    }
  }
  // Label and accelerator widths are the largest over all items, which lines the accelerators up
  // in one column. The gap is added only when some item has an accelerator; the arrow column is
  // kept even without submenus.
  const int width = 2 * kBorder + checkColumn() + label + (accelerator ? kAcceleratorGap + accelerator : 0) + kArrowColumn;
  int y = kBorder;
  std::vector<RECT> rects;
  // Rows are stacked without gaps from the top border. Heights 18, 9 and 18 give tops 3, 21 and
  // 30, and y ends at 48, so the window is 51 high.
  for (int height : heights) {
    rects.push_back(RECT{kBorder, y, width - kBorder, y + height});
    y += height;
  }
  {
    // The lock was free while the owner was measuring, so the menu may be gone or have another
    // number of items by now. It is looked up again, and the loop stops at the shorter of the two
    // lists.
    auto lock = lockMenus();
    if (Menu* found = findMenuLocked(menu))
      for (std::size_t i = 0; i < found->items.size() && i < rects.size(); ++i) found->items[i].rect = rects[i];
  }
  // An empty menu would come to 6 pixels, two borders; the max raises that to 8 so that there is
  // still something inside the edge.
  return SIZE{width, std::max(y + kBorder, 2 * kBorder + 2)};
}

void drawCheck(HDC dc, RECT box, bool radio, COLORREF color) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  if (radio) {
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
  } else {
    // A tick of three pixels' thickness.
    for (int d = 0; d < 3; ++d) {
      MoveToEx(dc, cx - 3, cy - 1 + d, nullptr);
      LineTo(dc, cx - 1, cy + 1 + d);
      LineTo(dc, cx + 4, cy - 4 + d);
    }
  }
  // The old objects go back into the device context before the new ones are deleted, because GDI
  // objects must not be deleted while selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Fills a triangle pointing right, 4 pixels wide and 8 high around the middle of the box, to mark
// an item that has a submenu.
void drawArrow(HDC dc, RECT box, COLORREF color) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const POINT points[] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, points, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Draws from the rectangles layoutPopup stored and does no layout of its own. The whole client
// area is filled first, which is why menuWindowProc can answer WM_ERASEBKGND without erasing.
void paintPopup(HWND window, HDC dc) {
  auto* state = stateOf<MenuWindowState>(window);
  if (!state) return;
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  RECT edge = client;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  const std::vector<MenuItem> items = snapshot(state->menu);
  HWND owner = ownerOf(window);
  HGDIOBJ previousFont = SelectObject(dc, menuFont());
  const int mode = SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    RECT rect = item.rect;
    const bool selected = static_cast<int>(i) == state->highlight;
    if (item.separator()) {
      RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, (rect.top + rect.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      // Separators and owner-drawn items leave the loop early, so none of the highlight, check
      // mark, arrow or text below is drawn for them.
      continue;
    }
    if (item.type & MFT_OWNERDRAW) {
      DRAWITEMSTRUCT draw{};
      draw.CtlType = ODT_MENU;
      draw.itemID = item.id;
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = (selected ? ODS_SELECTED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0) |
                       ((item.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.state & MF_CHECKED) ? ODS_CHECKED : 0) |
                       ((item.state & MF_DEFAULT) ? ODS_DEFAULT : 0);
      // For menus the window field of DRAWITEMSTRUCT carries the menu handle, as Win32 defines it,
      // hence the cast.
      draw.hwndItem = reinterpret_cast<HWND>(state->menu);
      draw.hDC = dc;
      draw.rcItem = rect;
      draw.itemData = item.data;
      if (owner) send(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    if (selected) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Disabled is tested before selected, so a highlighted disabled item shows gray text on the
    // highlight colour.
    const COLORREF color = item.disabled() ? GetSysColor(COLOR_GRAYTEXT)
                           : selected      ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                           : GetSysColor(COLOR_MENUTEXT);
    if (item.state & MF_CHECKED)
      drawCheck(dc, RECT{rect.left, rect.top, rect.left + checkColumn(), rect.bottom}, (item.type & MFT_RADIOCHECK) != 0,
                color);
    if (item.submenu) drawArrow(dc, RECT{rect.right - kArrowColumn, rect.top, rect.right, rect.bottom}, color);
    if (item.type & MFT_BITMAP) {
      BITMAP info{};
      if (item.bitmap && GetObjectA(item.bitmap, sizeof info, &info)) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, item.bitmap);
        BitBlt(dc, rect.left + checkColumn(), rect.top + 1, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
      }
      continue;
    }
    // The text keeps clear of the check column and the arrow column. Label and accelerator share
    // this one rectangle, one aligned left and the other right; layoutPopup made it wide enough
    // for both.
    RECT text{rect.left + checkColumn(), rect.top, rect.right - kArrowColumn, rect.bottom};
    HGDIOBJ previous = (item.state & MF_DEFAULT) ? SelectObject(dc, boldMenuFont()) : nullptr;
    const std::string label = labelOf(item.text);
    const std::string keys = acceleratorOf(item.text);
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    if (item.disabled() && !selected) {
      drawText(dc, label, text, format | DT_LEFT, false);
      if (!keys.empty()) drawText(dc, keys, text, format | DT_RIGHT | DT_NOPREFIX, false);
    } else {
      const COLORREF old = SetTextColor(dc, color);
      DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, format | DT_LEFT);
      // DT_NOPREFIX is set for the accelerator, so an '&' in it is drawn as it is, while in the
      // label it underlines the next character.
      if (!keys.empty()) DrawTextA(dc, keys.c_str(), static_cast<int>(keys.size()), &text, format | DT_RIGHT | DT_NOPREFIX);
      SetTextColor(dc, old);
    }
    if (previous) SelectObject(dc, previous);
  }
  SetBkMode(dc, mode);
  SelectObject(dc, previousFont);
}

// Takes a point in the coordinates the rectangles were laid out in. Right and bottom edges are
// outside, so with rows 3 to 21 and 21 to 39 a point at y 21 belongs to the second row alone.
// Separators are found too; -1 means no item or no such menu.
int itemAtClient(HMENU menu, POINT point) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) return -1;
  for (std::size_t i = 0; i < found->items.size(); ++i) {
    const RECT& rect = found->items[i].rect;
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

// ------------------------------------------------------------ the bar

// Lays the bar's items out in `area` (window coordinates).
void layoutBar(HMENU bar, RECT area) {
  std::vector<MenuItem> items = snapshot(bar);
  std::vector<RECT> rects(items.size());
  {
    MeasureDC measure(menuFont());
    int x = area.left;
    std::size_t firstRight = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Equality with items.size() means that none has been found yet, so the first
      // right-justified item is kept and later ones do not replace it.
      if ((items[i].type & MFT_RIGHTJUSTIFY) && firstRight == items.size()) firstRight = i;
      int width = 0;
      if (items[i].separator()) {
        width = kBarItemPadding;
      } else {
        const std::string shown = shownText(labelOf(items[i].text));
        SIZE size{};
        GetTextExtentPoint32A(measure.dc(), shown.c_str(), static_cast<int>(shown.size()), &size);
        // Padding goes on both sides: a label 30 pixels wide makes an item 46 wide.
        width = static_cast<int>(size.cx) + 2 * kBarItemPadding;
      }
      rects[i] = RECT{x, area.top, x + width, area.bottom};
      x += width;
    }
    // Items from the first right-justified one on sit at the right end.
    if (firstRight < items.size() && x < area.right) {
      // The items are first laid out from the left without a gap, then the tail moves by the free
      // space. If they end at 150 in an area ending at 200, the tail shifts by 50. A bar that is
      // already full is left as it is.
      const int shift = area.right - x;
      for (std::size_t i = firstRight; i < items.size(); ++i) OffsetRect(&rects[i], shift, 0);
    }
  }
  auto lock = lockMenus();
  if (Menu* found = findMenuLocked(bar))
    for (std::size_t i = 0; i < found->items.size() && i < rects.size(); ++i) found->items[i].rect = rects[i];
}

// Lays out the bar of a window from its current rectangle; answers the
// window's rectangle on the screen.
bool layoutBarOf(HWND window, HMENU& bar, RECT& onScreen) {
  RECT area{};
  {
    // The window's data is read under the tree lock, which is dropped before layoutBar takes the
    // menu lock. On false, `onScreen` has not been written and must not be used.
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return false;
    bar = menuBarOfLocked(found);
    if (!bar) return false;
    area = menuBarRect(found);
    onScreen = windowRectOnScreen(found);
  }
  layoutBar(bar, area);
  return true;
}

// --------------------------------------------------------- the menu loop

struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int highlight = -1;
};

struct Tracker {
  HWND owner = nullptr;
  UINT flags = 0;
  // Cleared by TPM_NONOTIFY; it silences notifyOwner, WM_ENTERIDLE and WM_MENUCHAR.
  bool notify = true;
  bool bar = false;
  HMENU barMenu = nullptr;
  // The bar item that is open, or -1 before the first one; finish uses it to take the pressed look
  // off again.
  int barPosition = -1;
  std::vector<Level> levels;
  // `done` alone means the menu was cancelled. `id` and `systemCommand` count only when `chosen`
  // is set as well.
  bool done = false;
  bool chosen = false;
  UINT id = 0;
  bool systemCommand = false;
};

// Points to a Tracker on the stack of the running menu call, so it must be cleared before that
// call returns. It is per thread: one menu loop per thread, while other threads can run their own.
thread_local Tracker* tracking = nullptr;

void notifyOwner(Tracker& t, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window check is needed because any earlier message may have made the owner destroy itself.
  if (t.notify && IsWindow(t.owner)) send(t.owner, message, wParam, lParam);
}

void repaint(HWND window) {
  if (window) InvalidateRect(window, nullptr, TRUE);
}

// Moves the highlight of one level and tells the owner by WM_MENUSELECT. An unchanged position
// returns at once, so mouse moves within one item cause no repaint and no message. Position -1
// clears the highlight without a message.
void setHighlight(Tracker& t, std::size_t levelIndex, int position, bool byMouse) {
  Level& level = t.levels[levelIndex];
  if (level.highlight == position) return;
  level.highlight = position;
  if (auto* state = stateOf<MenuWindowState>(level.window)) state->highlight = position;
  repaint(level.window);
  bool system = false;
  const std::vector<MenuItem> items = snapshot(level.menu, &system);
  if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return;
  const MenuItem& item = items[static_cast<std::size_t>(position)];
  UINT flags = (item.type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) | item.state | MF_HILITE;
  if (item.submenu) flags |= MF_POPUP;
  if (byMouse) flags |= MF_MOUSESELECT;
  if (system) flags |= MF_SYSMENU;
  // WM_MENUSELECT identifies a submenu by its position and a command by its id; the MF_POPUP flag
  // set above tells the owner which one it got.
  const UINT idOrPosition = item.submenu ? static_cast<UINT>(position) : item.id;
  notifyOwner(t, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(idOrPosition), static_cast<WORD>(flags)),
              reinterpret_cast<LPARAM>(level.menu));
}

void closeDeepest(Tracker& t) {
  // The level is copied and taken off the stack before the window goes, so code that runs during
  // the destruction or the notification no longer sees it as open.
  Level level = t.levels.back();
  t.levels.pop_back();
  {
    auto lock = lockMenus();
    // Unlinked before the window is destroyed, so that GetMenuItemRect and MenuItemFromPoint do
    // not work from a dead window handle.
    if (Menu* found = findMenuLocked(level.menu)) found->window = nullptr;
  }
  if (IsWindow(level.window)) DestroyWindow(level.window);
  notifyOwner(t, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.menu), 0);
}

// Closes from the deepest up and keeps levels 0 to `levelIndex`. With three levels and index 0,
// level 2 closes first, then level 1.
void closeBelow(Tracker& t, std::size_t levelIndex) {
  while (t.levels.size() > levelIndex + 1) closeDeepest(t);
}

// Shows a menu window for `menu` at a screen point, kept on the screen;
// `align` takes TPM_ alignment flags, `away` is the rectangle (screen) it
// moves to the other side of when it does not fit (the parent item).
bool showLevel(Tracker& t, HMENU menu, POINT at, UINT align, const RECT* away) {
  // Layout runs at the moment of showing, after WM_INITMENUPOPUP, so items the owner adds or
  // changes in that message are measured.
  const SIZE size = layoutPopup(menu, t.owner);
  int x = at.x;
  int y = at.y;
  if (align & TPM_CENTERALIGN) x -= size.cx / 2;
  else if (align & TPM_RIGHTALIGN) x -= size.cx;
  if (align & TPM_VCENTERALIGN) y -= size.cy / 2;
  else if (align & TPM_BOTTOMALIGN) y -= size.cy;
  const RECT screen = screenRect();
  // With `away` the menu goes to the left of that rectangle, overlapping it by the border: on a
  // screen ending at 800, a menu 120 wide wanted at 750 with away->left 600 lands at 483. Without
  // it the menu slides back to the screen's edge.
  if (x + size.cx > screen.right) x = away ? away->left - size.cx + kBorder : screen.right - size.cx;
  if (y + size.cy > screen.bottom) y = away ? screen.bottom - size.cy : screen.bottom - size.cy;
  // Done last, so a menu larger than the screen shows its left and top part rather than starting
  // off the screen.
  x = std::max<int>(x, screen.left);
  y = std::max<int>(y, screen.top);
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP | WS_CLIPSIBLINGS, x, y,
                                size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
  if (!window) return false;
  if (auto* state = stateOf<MenuWindowState>(window)) state->menu = menu;
  {
    auto lock = lockMenus();
    if (Menu* found = findMenuLocked(menu)) found->window = window;
  }
  // Pushed only once the window exists, so a failed creation leaves no level behind to close. The
  // push may move the vector's storage: references to a Level taken earlier must not be used after
  // this call.
  t.levels.push_back(Level{menu, window, -1});
  // Shown without activation, so the owner stays the active window while the menu is up.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return true;
}

int firstSelectable(HMENU menu) {
  const auto items = snapshot(menu);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (selectable(items[i])) return static_cast<int>(i);
  return -1;
}

// Opens the submenu of an item beside it, first closing whatever was open below this level. The
// highlight is set on its first item for the keyboard only; with the mouse it waits for the
// pointer.
void openSubmenu(Tracker& t, std::size_t levelIndex, int position, bool byKeyboard) {
  closeBelow(t, levelIndex);
  const Level& level = t.levels[levelIndex];
  const auto items = snapshot(level.menu);
  if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return;
  HMENU submenu = items[static_cast<std::size_t>(position)].submenu;
  if (!submenu || !IsMenu(submenu)) return;
  bool system = false;
  snapshot(level.menu, &system);
  notifyOwner(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu),
              MAKELPARAM(static_cast<WORD>(position), system ? 1 : 0));
  // The owner ran code during the notification: it may have ended the menu or destroyed the
  // submenu, so each is tested again before a window is made.
  if (t.done || !IsMenu(submenu) || t.levels.size() <= levelIndex) return;
  RECT parent{};
  GetWindowRect(t.levels[levelIndex].window, &parent);
  const RECT itemRect = items[static_cast<std::size_t>(position)].rect;
  const RECT away{parent.left, parent.top + itemRect.top, parent.right, parent.top + itemRect.bottom};
  // The new menu's first row starts one border below its top, so moving it up by kBorder puts that
  // row level with the parent item. Moving it left by the same amount overlaps the two frames.
  if (!showLevel(t, submenu, POINT{parent.right - kBorder, parent.top + itemRect.top - kBorder}, 0, &away)) return;
  if (byKeyboard) setHighlight(t, t.levels.size() - 1, firstSelectable(submenu), false);
}

// Sets a flag and closes nothing. The loop ends at its next test and finish does the cleaning up,
// so this can be called from a message handler in the middle of a step.
void cancel(Tracker& t) { t.done = true; }

// The item at `position` of a level is taken (Enter, a click, its
// mnemonic): a submenu opens, an enabled command ends the loop with it.
void activate(Tracker& t, std::size_t levelIndex, int position, bool byKeyboard) {
  const Level& level = t.levels[levelIndex];
  bool system = false;
  const auto items = snapshot(level.menu, &system);
  if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return;
  const MenuItem& item = items[static_cast<std::size_t>(position)];
  if (item.separator()) return;
  if (item.submenu) {
    // The submenu is already showing, so a second click on its item does not close and reopen it.
    if (t.levels.size() > levelIndex + 1 && t.levels[levelIndex + 1].menu == item.submenu) return;
    setHighlight(t, levelIndex, position, !byKeyboard);
    openSubmenu(t, levelIndex, position, byKeyboard);
    return;
  }
  // On a disabled item Enter or a mnemonic ends the menu, while a click leaves it open.
  if (item.disabled()) {
    if (byKeyboard) cancel(t);
    return;
  }
  t.done = true;
  t.chosen = true;
  t.id = item.id;
  t.systemCommand = system;
}

void moveHighlight(Tracker& t, int step) {
  Level& level = t.levels.back();
  const auto items = snapshot(level.menu);
  const int count = static_cast<int>(items.size());
  if (count == 0) return;
  int position = level.highlight;
  // Goes at most once round the menu, so one made of separators ends without a move. With no
  // highlight it starts at the first item going down and the last going up. Adding `count` keeps
  // the remainder from going negative: 0 with step -1 of 5 items gives 4.
  for (int tries = 0; tries < count; ++tries) {
    if (position < 0) position = step > 0 ? 0 : count - 1;
    else position = (position + step + count) % count;
    if (selectable(items[static_cast<std::size_t>(position)])) {
      setHighlight(t, t.levels.size() - 1, position, false);
      return;
    }
  }
}

bool openBarItem(Tracker& t, int position, bool byKeyboard);

void switchBarItem(Tracker& t, int step) {
  const int count = GetMenuItemCount(t.barMenu);
  if (count <= 0) return;
  // Wraps at both ends in the same way: with 4 items, stepping right from 3 opens 0 and stepping
  // left from 0 opens 3. The open popups close before the new one shows, since openBarItem
  // highlights level 0.
  const int next = (t.barPosition + step + count) % count;
  while (!t.levels.empty()) closeDeepest(t);
  openBarItem(t, next, true);
}

// Handles a typed character in the deepest menu: one match is taken at once, several are cycled
// through, and with none the owner is asked by WM_MENUCHAR.
void mnemonic(Tracker& t, char typed) {
  Level& level = t.levels.back();
  bool system = false;
  const auto items = snapshot(level.menu, &system);
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
  std::vector<int> hits;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].separator() && !(items[i].type & (MFT_BITMAP | MFT_OWNERDRAW)) &&
        mnemonicOf(labelOf(items[i].text)) == wanted)
      hits.push_back(static_cast<int>(i));
  const std::size_t levelIndex = t.levels.size() - 1;
  if (hits.size() == 1) {
    activate(t, levelIndex, hits.front(), true);
    return;
  }
  if (hits.size() > 1) {
    // Several items share it: the highlight goes to the next of them.
    auto next = std::upper_bound(hits.begin(), hits.end(), level.highlight);
    setHighlight(t, levelIndex, next == hits.end() ? hits.front() : *next, false);
    return;
  }
  if (!t.notify) return;
  const LRESULT answer = send(t.owner, WM_MENUCHAR,
                              MAKEWPARAM(static_cast<WORD>(static_cast<unsigned char>(typed)),
                                         static_cast<WORD>((level.menu ? MF_POPUP : 0) | (system ? MF_SYSMENU : 0))),
                              reinterpret_cast<LPARAM>(level.menu));
  // The owner may have caused levels to close while answering, and the index would then point past
  // the end. For MNC_EXECUTE and MNC_SELECT the low word of the answer is the item's position.
  if (t.levels.size() <= levelIndex) return;
  switch (HIWORD(answer)) {
    case MNC_CLOSE:
      cancel(t);
      break;
    case MNC_EXECUTE:
      activate(t, levelIndex, LOWORD(answer), true);
      break;
    case MNC_SELECT:
      setHighlight(t, levelIndex, LOWORD(answer), false);
      break;
    default:
      break;
  }
}

void handleKey(Tracker& t, MSG& message) {
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    // Queues the WM_CHAR that belongs to this key. runLoop fetches it later, and it reaches
    // mnemonic through the end of this function.
    TranslateMessage(&message);
    if (t.levels.empty()) return;
    const std::size_t deepest = t.levels.size() - 1;
    switch (message.wParam) {
      case VK_UP:
        moveHighlight(t, -1);
        break;
      case VK_DOWN:
        moveHighlight(t, 1);
        break;
      case VK_RIGHT: {
        const Level& level = t.levels.back();
        const auto items = snapshot(level.menu);
        if (level.highlight >= 0 && static_cast<std::size_t>(level.highlight) < items.size() &&
            items[static_cast<std::size_t>(level.highlight)].submenu)
          openSubmenu(t, deepest, level.highlight, true);
        else if (t.bar)
          switchBarItem(t, 1);
        break;
      }
      case VK_LEFT:
        // In a submenu, Left goes back one level; in the first popup of a bar it moves to the
        // neighbouring bar item. Escape shares the first step but ends the menu at the first
        // level.
        if (t.levels.size() > 1) closeDeepest(t);
        else if (t.bar) switchBarItem(t, -1);
        break;
      case VK_RETURN:
        if (t.levels.back().highlight >= 0) activate(t, deepest, t.levels.back().highlight, true);
        else cancel(t);
        break;
      case VK_ESCAPE:
        if (t.levels.size() > 1) closeDeepest(t);
        else cancel(t);
        break;
      case VK_MENU:
      case VK_F10:
        cancel(t);
        break;
      default:
        break;
    }
    return;
  }
  // Enter, Escape and the like also arrive as characters below the space; they were dealt with as
  // key presses above and are left out here.
  if ((message.message == WM_CHAR || message.message == WM_SYSCHAR) && !t.levels.empty() && message.wParam >= ' ')
    mnemonic(t, static_cast<char>(message.wParam));
}

bool isKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool isMouse(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool isButtonDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void handleMouse(Tracker& t, const MSG& message) {
  // The size stands for "not over one of our menus"; the search lowers it when the message belongs
  // to the window of a level.
  std::size_t levelIndex = t.levels.size();
  for (std::size_t i = 0; i < t.levels.size(); ++i)
    if (t.levels[i].window == message.hwnd) levelIndex = i;
  if (levelIndex < t.levels.size()) {
    const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    const int position = itemAtClient(t.levels[levelIndex].menu, point);
    switch (message.message) {
      case WM_MOUSEMOVE:
        if (position >= 0 && position != t.levels[levelIndex].highlight) {
          // Moving to another item of an upper level closes the submenus opened from the old one.
          // Hovering does not open the new item's submenu; a button press does.
          if (t.levels.size() > levelIndex + 1) closeBelow(t, levelIndex);
          setHighlight(t, levelIndex, position, true);
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
        if (position >= 0) {
          setHighlight(t, levelIndex, position, true);
          const auto items = snapshot(t.levels[levelIndex].menu);
          // Submenus open when the button goes down and commands run when it comes up, so a user
          // can press, drag through the menus and release on a command. A release off every item
          // leaves the menu open.
          if (static_cast<std::size_t>(position) < items.size() && items[static_cast<std::size_t>(position)].submenu)
            activate(t, levelIndex, position, false);
        }
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
        // In a popup the right button picks a command only with TPM_RIGHTBUTTON; in menus from the
        // bar it always may.
        if (message.message == WM_RBUTTONUP && !(t.flags & TPM_RIGHTBUTTON) && !t.bar) break;
        if (position >= 0) {
          const auto items = snapshot(t.levels[levelIndex].menu);
          if (static_cast<std::size_t>(position) < items.size() && !items[static_cast<std::size_t>(position)].submenu)
            activate(t, levelIndex, position, false);
        }
        break;
      default:
        break;
    }
    return;
  }
  // A click on the bar of the tracked window moves to that item (or, on
  // the open one, closes the menu).
  if (t.bar && message.message == WM_NCLBUTTONDOWN && message.wParam == HTMENU &&
      GetAncestor(message.hwnd, GA_ROOT) == t.owner) {
    // Nonclient mouse messages carry screen coordinates, which is what barItemAt expects.
    const int position = barItemAt(t.owner, POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)});
    if (position < 0 || position == t.barPosition) {
      cancel(t);
      return;
    }
    while (!t.levels.empty()) closeDeepest(t);
    openBarItem(t, position, false);
    return;
  }
  // A click anywhere else ends the menu; the click is used up.
  if (isButtonDown(message.message)) cancel(t);
}

// Keys and mouse input are consumed here and do not reach the windows they were meant for.
// Everything else is dispatched, so painting and timers go on while the menu is up.
void runLoop(Tracker& t) {
  MSG message{};
  while (!t.done) {
    // For a popup call no levels means nothing is left to track. A bar may have none, since a bar
    // item need not have a submenu.
    if (t.levels.empty() && !t.bar) break;
    // WM_ENTERIDLE is sent when the queue is empty, just before the wait. The owner may end the
    // menu while handling it, so `done` is tested again before GetMessageA could block.
    if (t.notify && !t.levels.empty() && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
      send(t.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(t.levels.back().window));
    if (t.done) break;
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // A quit ends the menu; the outer loop gets it again.
      PostQuitMessage(static_cast<int>(message.wParam));
      cancel(t);
      break;
    }
    if (got < 0) break;
    // A message hook that claims the message keeps it from both the menu and its window.
    if (CallMsgFilterA(&message, MSGF_MENU)) continue;
    if (isKey(message.message)) {
      handleKey(t, message);
      continue;
    }
    if (isMouse(message.message)) {
      handleMouse(t, message);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    // The handler just run may have destroyed the owner, a menu window or a menu. Any of these
    // ends the loop, and finish then closes what is left.
    if (!IsWindow(t.owner)) cancel(t);
    for (const auto& level : t.levels)
      if (!IsWindow(level.window) || !IsMenu(level.menu)) cancel(t);
  }
}

// Changes the state only; the caller redraws with DrawMenuBar. paintMenuBar shows an item with
// MF_HILITE as pressed in.
void setBarHighlight(HMENU bar, int position, bool on) {
  {
    auto lock = lockMenus();
    Menu* found = findMenuLocked(bar);
    if (!found || position < 0 || static_cast<std::size_t>(position) >= found->items.size()) return;
    auto& state = found->items[static_cast<std::size_t>(position)].state;
    state = on ? (state | MF_HILITE) : (state & ~MF_HILITE);
  }
}

// Makes `position` the open bar item and shows its submenu, if it has one. The caller must have
// closed the previous popups. False means no popup could be shown, and trackMenuBar then does not
// enter the loop.
bool openBarItem(Tracker& t, int position, bool byKeyboard) {
  const auto items = snapshot(t.barMenu);
  if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return false;
  if (t.barPosition >= 0) setBarHighlight(t.barMenu, t.barPosition, false);
  t.barPosition = position;
  setBarHighlight(t.barMenu, position, true);
  DrawMenuBar(t.owner);
  const MenuItem& item = items[static_cast<std::size_t>(position)];
  if (!item.submenu) {
    // A command on the bar itself: a click takes it at once.
    if (!byKeyboard && !item.disabled() && !item.separator()) {
      t.done = true;
      t.chosen = true;
      t.id = item.id;
    }
    return true;
  }
  notifyOwner(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.submenu), MAKELPARAM(static_cast<WORD>(position), 0));
  if (t.done || !IsMenu(item.submenu)) return false;
  HMENU bar = nullptr;
  RECT onScreen{};
  // Laid out again after WM_INITMENUPOPUP, because the owner may have changed the bar or moved the
  // window in that message.
  if (!layoutBarOf(t.owner, bar, onScreen)) return false;
  RECT itemRect{};
  {
    auto lock = lockMenus();
    Menu* found = findMenuLocked(bar);
    if (!found || static_cast<std::size_t>(position) >= found->items.size()) return false;
    itemRect = found->items[static_cast<std::size_t>(position)].rect;
  }
  // Bar rectangles are relative to the window's corner, so adding its screen position gives the
  // point below the item where the popup opens.
  OffsetRect(&itemRect, onScreen.left, onScreen.top);
  if (!showLevel(t, item.submenu, POINT{itemRect.left, itemRect.bottom}, 0, nullptr)) return false;
  if (byKeyboard) setHighlight(t, 0, firstSelectable(item.submenu), false);
  return true;
}

// After the loop: the menus close and the owner hears of it; the chosen
// command goes to the owner unless it is returned.
void finish(Tracker& t, bool popup) {
  while (!t.levels.empty()) closeDeepest(t);
  if (t.bar && t.barPosition >= 0) {
    setBarHighlight(t.barMenu, t.barPosition, false);
    if (IsWindow(t.owner)) DrawMenuBar(t.owner);
  }
  // Flags of 0xFFFF with a null menu are the Win32 sign that the menu has closed, on which an
  // owner can clear its help text.
  notifyOwner(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  notifyOwner(t, WM_EXITMENULOOP, popup ? TRUE : FALSE, 0);
}

// The command is posted, not sent, so it is handled after the menu call has returned and
// `tracking` is clear; its handler can open another menu. System menu commands go out as
// WM_SYSCOMMAND with the cursor position.
void postCommand(const Tracker& t) {
  if (!t.chosen || !IsWindow(t.owner)) return;
  if (t.systemCommand) {
    POINT cursor{};
    GetCursorPos(&cursor);
    PostMessageA(t.owner, WM_SYSCOMMAND, t.id, MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
  } else {
    PostMessageA(t.owner, WM_COMMAND, MAKEWPARAM(LOWORD(t.id), 0), 0);
  }
}

// The menu call is over, its command posted or about to be returned: the
// test driver's choice of an item ends here, not when the menus close.
void noteMenuCallEnded() {
  currentQueue().menuLoopsEnded.fetch_add(1);
  noteWindowChange();
}

bool ownerIsOurs(HWND owner) {
  auto lock = lockTree();
  Window* found = findWindowLocked(owner);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (found->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return false;
  }
  return true;
}

}  // namespace

// The bar's place in window coordinates, below the frame and the caption. With a border of 4, a
// caption of 18 and a bar height of 19, the bar runs from y 22 to 41. It takes no lock;
// layoutBarOf calls it with the tree locked.
RECT menuBarRect(Window* window) {
  const RECT outer{0, 0, window->windowRect.right - window->windowRect.left,
                   window->windowRect.bottom - window->windowRect.top};
  int border = 0;
  if (window->style & WS_THICKFRAME) border = GetSystemMetrics(SM_CXFRAME);
  else if ((window->exStyle & WS_EX_DLGMODALFRAME) || (window->style & WS_DLGFRAME))
    border = GetSystemMetrics(SM_CXDLGFRAME);
  else if (window->style & WS_BORDER)
    border = GetSystemMetrics(SM_CXBORDER);
  int top = border;
  if (hasCaption(window->style))
    top += GetSystemMetrics((window->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  return RECT{border, top, outer.right - border, top + GetSystemMetrics(SM_CYMENU)};
}

void paintMenuBar(HDC dc, HMENU bar, RECT area) {
  // Painting lays the bar out afresh, so the stored rectangles that hit tests use match what is on
  // the screen.
  layoutBar(bar, area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
  const auto items = snapshot(bar);
  HGDIOBJ previousFont = SelectObject(dc, menuFont());
  const int mode = SetBkMode(dc, TRANSPARENT);
  for (const auto& item : items) {
    if (item.separator()) continue;
    RECT rect = item.rect;
    const bool open = (item.state & MF_HILITE) != 0;
    if (open) {
      RECT sunken = rect;
      DrawEdge(dc, &sunken, BDR_SUNKENOUTER, BF_RECT);
      // An open item's text moves one pixel right and down to go with its sunken edge.
      OffsetRect(&rect, 1, 1);
    }
    const std::string label = labelOf(item.text);
    if (item.disabled()) {
      drawText(dc, label, rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER, false);
    } else {
      const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
      DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      SetTextColor(dc, old);
    }
  }
  SetBkMode(dc, mode);
  SelectObject(dc, previousFont);
}

int barItemAt(HWND window, POINT screen) {
  HMENU bar = nullptr;
  RECT onScreen{};
  if (!layoutBarOf(window, bar, onScreen)) return -1;
  const POINT at{screen.x - onScreen.left, screen.y - onScreen.top};
  auto lock = lockMenus();
  Menu* found = findMenuLocked(bar);
  if (!found) return -1;
  for (std::size_t i = 0; i < found->items.size(); ++i) {
    const RECT& rect = found->items[i].rect;
    if (at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom) return static_cast<int>(i);
  }
  return -1;
}

// Runs the menu loop for a window's bar. A position of 0 or more comes from the mouse; a negative
// one means the keyboard, where `key` is the mnemonic typed or 0 for the first item. It returns
// without effect if a menu is already up on this thread.
void trackMenuBar(HWND window, int position, WPARAM key) {
  if (tracking) return;
  HMENU bar = GetMenu(window);
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found || !menuBarOfLocked(found) || found->threadId != GetCurrentThreadId()) return;
  }
  Tracker t;
  t.owner = window;
  t.bar = true;
  t.barMenu = bar;
  bool byKeyboard = position < 0;
  if (position < 0) {
    if (key == 0) {
      position = 0;
    } else {
      const auto items = snapshot(bar);
      const char wanted = static_cast<char>(std::tolower(static_cast<int>(key & 0xFF)));
      for (std::size_t i = 0; i < items.size() && position < 0; ++i)
        if (!items[i].separator() && mnemonicOf(labelOf(items[i].text)) == wanted) position = static_cast<int>(i);
      if (position < 0) {
        // With no matching item the owner may name one. If it does not, the call ends before any
        // menu-loop message has been sent.
        const LRESULT answer =
            send(window, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(key), 0), reinterpret_cast<LPARAM>(bar));
        if (HIWORD(answer) == MNC_EXECUTE || HIWORD(answer) == MNC_SELECT) position = LOWORD(answer);
      }
      if (position < 0) return;
    }
  }
  tracking = &t;
  notifyOwner(t, WM_ENTERMENULOOP, FALSE, 0);
  notifyOwner(t, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  if (IsMenu(bar) && openBarItem(t, position, byKeyboard)) runLoop(t);
  finish(t, false);
  // Cleared before the command is posted and before `t` goes out of scope; later calls would
  // otherwise find a menu still running.
  tracking = nullptr;
  postCommand(t);
  noteMenuCallEnded();
}

LRESULT menuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Lets a caller that knows just the window get the menu it shows.
    case MN_GETHMENU: {
      auto* state = stateOf<MenuWindowState>(window);
      return state ? reinterpret_cast<LRESULT>(state->menu) : 0;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paintPopup(window, dc); });
    case WM_ERASEBKGND:
      return 1;
    // A click in the menu must not take activation away from the owner.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_CANCELMODE:
      // The window only asks the loop to end; destroying itself here would pull it from under the
      // loop.
      if (tracking) cancel(*tracking);
      return 0;
    case kItemCountAsUser: {
      auto* state = stateOf<MenuWindowState>(window);
      return state ? GetMenuItemCount(state->menu) : 0;
    }
    case kItemTextAsUser: {
      auto* state = stateOf<MenuWindowState>(window);
      if (!state || !lParam) return 0;
      const auto items = snapshot(state->menu);
      if (wParam >= items.size()) return 0;
      const std::string text = items[wParam].separator() ? std::string() : items[wParam].text;
      return copyText(text, reinterpret_cast<LPSTR>(lParam), 1024);
    }
    case kSelectionAsUser: {
      auto* state = stateOf<MenuWindowState>(window);
      return state ? state->highlight : -1;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user

using namespace platform::user;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The owner must belong to the calling thread, because the loop reads this thread's queue and
  // sends to the owner directly.
  if (!ownerIsOurs(owner)) return FALSE;
  if (tracking) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  Tracker t;
  t.owner = owner;
  t.flags = flags;
  t.notify = !(flags & TPM_NONOTIFY);
  // Set before the first notification, so EndMenu called from one of these handlers already finds
  // the tracker. That is why `done` is tested before the menu shows.
  tracking = &t;
  notifyOwner(t, WM_ENTERMENULOOP, TRUE, 0);
  notifyOwner(t, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  notifyOwner(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  const RECT* away = params ? &params->rcExclude : nullptr;
  if (!t.done && IsMenu(menu) && IsWindow(owner) && showLevel(t, menu, POINT{x, y}, flags, away)) runLoop(t);
  finish(t, true);
  tracking = nullptr;
  if (!(flags & TPM_RETURNCMD)) postCommand(t);
  noteMenuCallEnded();
  // With TPM_RETURNCMD the result is the chosen id, or 0 when the menu was cancelled, and no
  // command is posted. Otherwise TRUE says the menu ran, not that something was chosen.
  if (flags & TPM_RETURNCMD) return t.chosen ? static_cast<BOOL>(t.id) : 0;
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Returns with the menu still on the screen; it closes when control gets back to the loop of this
// thread.
BOOL EndMenu() {
  if (!tracking) return FALSE;
  cancel(*tracking);
  return TRUE;
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HWND shownIn = nullptr;
  {
    auto lock = lockMenus();
    Menu* found = findMenuLocked(menu);
    if (!found) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (position >= found->items.size()) return FALSE;
    shownIn = found->window;
  }
  // A menu that is showing as a popup is answered from its own window. It has no frame style, so
  // its client coordinates need only the window's corner added.
  if (shownIn) {
    RECT outer{};
    if (!GetWindowRect(shownIn, &outer)) return FALSE;
    // The lock was released around GetWindowRect, so the menu and the position are checked once
    // more before the rectangle is read.
    auto lock = lockMenus();
    Menu* found = findMenuLocked(menu);
    if (!found || position >= found->items.size()) return FALSE;
    *rect = found->items[position].rect;
    OffsetRect(rect, outer.left, outer.top);
    return TRUE;
  }
  HMENU bar = nullptr;
  RECT onScreen{};
  // Not open as a popup: the menu must then be the bar of `window`, which is laid out here so that
  // the rectangles are current even before a paint.
  if (!window || !layoutBarOf(window, bar, onScreen) || bar != menu) return FALSE;
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found || position >= found->items.size()) return FALSE;
  *rect = found->items[position].rect;
  OffsetRect(rect, onScreen.left, onScreen.top);
  return TRUE;
}

int MenuItemFromPoint(HWND window, HMENU menu, POINT screen) {
  HWND shownIn = nullptr;
  {
    auto lock = lockMenus();
    Menu* found = findMenuLocked(menu);
    if (!found) return -1;
    shownIn = found->window;
  }
  if (shownIn) {
    RECT outer{};
    GetWindowRect(shownIn, &outer);
    return itemAtClient(menu, POINT{screen.x - outer.left, screen.y - outer.top});
  }
  // barItemAt does its own layout and conversion, so the point is passed on in screen coordinates.
  if (window && GetMenu(window) == menu) return barItemAt(window, screen);
  return -1;
}
