// Header controls: the row of column titles over a report-view list view
// (or any window's columns). Items are pressed like buttons with
// HDS_BUTTONS, and a press released over the item it began on is the
// click a parent sorts by (HDN_ITEMCLICKA).
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <vector>

namespace platform::user {
namespace {

// Keeps a row of titled columns, paints them and turns mouse input into notices to the parent.
// headerProc is the entry: it fetches the window's state and passes it to the helpers, which treat
// the order of the items vector as the order on screen. Positions are not stored; painting, hit
// testing and presses derive them from the widths through itemRect. A press lasts from button down
// until release, lost capture, or an insertion or deletion at or before the pressed item.
struct HeaderItem {
  std::string text;
  int width = 0;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = -1;
};

struct HeaderState : WindowState {
  std::vector<HeaderItem> items;
  HFONT font = nullptr;
  int pressed = -1;        // the item a press began on, while the button is down
  bool pressedIn = false;  // the pointer is over it (it looks pushed)
};

int count(const HeaderState& state) { return static_cast<int>(state.items.size()); }
bool valid(const HeaderState& state, int index) { return index >= 0 && index < count(state); }

int rowHeight(const HeaderState& state) { return fontHeight(state.font) + 8; }

// Sums the widths to the left: with widths 50, 80 and 30, item 2 spans x 130 to 160. The index
// must be valid, since the vector is read unchecked.
RECT itemRect(HWND window, const HeaderState& state, int index) {
  RECT client{};
  GetClientRect(window, &client);
  int x = 0;
  for (int i = 0; i < index; ++i) x += state.items[static_cast<std::size_t>(i)].width;
  return RECT{x, 0, x + state.items[static_cast<std::size_t>(index)].width, client.bottom};
}

// PtInRect leaves out the right edge, so a shared border belongs to the item on its right: with
// widths 50 and 80, x 50 hits item 1. An item of width 0 is never hit.
int itemAt(HWND window, const HeaderState& state, POINT point) {
  for (int i = 0; i < count(state); ++i) {
    const RECT rect = itemRect(window, state, i);
    if (PtInRect(&rect, point)) return i;
  }
  return -1;
}

// Returns the parent's answer, which setItem reads as a refusal when it is not zero. Click notices
// carry no item data, hence the null default.
LRESULT notifyItem(HWND window, UINT code, int index, HDITEMA* item = nullptr) {
  NMHEADERA notice{};
  notice.iItem = index;
  notice.iButton = 0;
  notice.pitem = item;
  return notifyParent(window, notice.hdr, code);
}

// Only fields named in the mask change, so a new item keeps its defaults for the rest. A negative
// width becomes 0, which keeps the running sums in itemRect from going backwards.
void writeItem(HeaderItem& item, const HDITEMA& request) {
  if (request.mask & HDI_WIDTH) item.width = std::max(0, request.cxy);
  if ((request.mask & HDI_TEXT) && request.pszText) item.text = request.pszText;
  if (request.mask & HDI_FORMAT) item.format = request.fmt;
  if (request.mask & HDI_LPARAM) item.param = request.lParam;
  if (request.mask & HDI_IMAGE) item.image = request.iImage;
}

void readItem(const HeaderItem& item, int index, HDITEMA& request) {
  if (request.mask & HDI_WIDTH) request.cxy = item.width;
  // The size is checked before the cast, because a negative count would turn into a huge buffer
  // length.
  if ((request.mask & HDI_TEXT) && request.pszText && request.cchTextMax > 0)
    copyText(item.text, request.pszText, static_cast<std::size_t>(request.cchTextMax));
  if (request.mask & HDI_FORMAT) request.fmt = item.format;
  if (request.mask & HDI_LPARAM) request.lParam = item.param;
  if (request.mask & HDI_IMAGE) request.iImage = item.image;
  // An item's order is simply its index; no separate order is stored.
  if (request.mask & HDI_ORDER) request.iOrder = index;
}

// A change asked by a caller: the parent may refuse it, and is told after.
bool setItem(HWND window, HeaderState& state, int index, const HDITEMA& request) {
  // The parent is shown a copy, so fields it alters there do not reach the item: writeItem below
  // still uses the caller's request.
  HDITEMA asked = request;
  if (notifyItem(window, HDN_ITEMCHANGINGA, index, &asked)) return false;
  // The parent may have removed items meanwhile.
  if (!valid(state, index)) return false;
  writeItem(state.items[static_cast<std::size_t>(index)], request);
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  notifyItem(window, HDN_ITEMCHANGEDA, index, &asked);
  return true;
}

void setPressedIn(HWND window, HeaderState& state, bool in) {
  // Mouse moves arrive in numbers, so the row is repainted only when the pushed look really
  // changes.
  if (state.pressedIn == in) return;
  state.pressedIn = in;
  InvalidateRect(window, nullptr, TRUE);
}

// Sends no notice, and may run twice for one press: the second call finds pressedIn false and just
// stores -1 again.
void endPress(HWND window, HeaderState& state) {
  setPressedIn(window, state, false);
  state.pressed = -1;
}

void paint(HWND window, HDC dc, const HeaderState& state) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const bool enabled = IsWindowEnabled(window) != FALSE;
  for (int i = 0; i < count(state); ++i) {
    const HeaderItem& item = state.items[static_cast<std::size_t>(i)];
    RECT cell = itemRect(window, state, i);
    const bool pushed = i == state.pressed && state.pressedIn;
    DrawEdge(dc, &cell, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT label = cell;
    InflateRect(&label, -4, 0);
    // The title shifts one pixel right and down with the sunken edge, so the item seems to move
    // under the pointer.
    if (pushed) OffsetRect(&label, 1, 1);
    const int justify = item.format & HDF_JUSTIFYMASK;
    drawText(dc, item.text, label,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
                 (justify == HDF_RIGHT    ? DT_RIGHT
                  : justify == HDF_CENTER ? DT_CENTER
                                          : DT_LEFT),
             enabled);
  }
  // The context belongs to the caller, so its former font goes back before returning.
  SelectObject(dc, oldFont);
}

}  // namespace

LRESULT headerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HeaderState* state = stateOf<HeaderState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  // Going through INT_PTR keeps the sign, so a caller's -1 arrives as a negative index and fails
  // the range checks.
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case HDM_GETITEMCOUNT:
      return count(*state);
    case HDM_INSERTITEMA: {
      if (!lParam || index < 0) return -1;
      HeaderItem item;
      writeItem(item, *reinterpret_cast<const HDITEMA*>(lParam));
      // An index past the end appends: with 3 items, a request for 10 inserts at 3, and 3 is what
      // the caller gets back.
      const int at = std::min(index, count(*state));
      state->items.insert(state->items.begin() + at, std::move(item));
      // Insertion at or before the pressed item moves it one place right, so pressed would name a
      // different column. The press is dropped instead of renumbered. With item 2 pressed,
      // inserting at 3 leaves the press alone.
      if (state->pressed >= at) endPress(window, *state);
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return at;
    }
    case HDM_DELETEITEM:
      if (!valid(*state, index)) return FALSE;
      state->items.erase(state->items.begin() + index);
      // Either the pressed item itself is gone or it has moved one place left; both end the press.
      if (state->pressed >= index) endPress(window, *state);
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    case HDM_GETITEMA:
      if (!valid(*state, index) || !lParam) return FALSE;
      readItem(state->items[static_cast<std::size_t>(index)], index, *reinterpret_cast<HDITEMA*>(lParam));
      return TRUE;
    case HDM_SETITEMA:
      if (!valid(*state, index) || !lParam) return FALSE;
      return setItem(window, *state, index, *reinterpret_cast<const HDITEMA*>(lParam)) ? TRUE : FALSE;
    case HDM_GETITEMRECT:
      if (!valid(*state, index) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = itemRect(window, *state, index);
      return TRUE;
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = itemAt(window, *state, info->pt);
      info->flags = info->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
      if (info->iItem < 0 && info->pt.x >= 0 && count(*state) > 0) info->flags |= HHT_TORIGHT;
      return info->iItem;
    }
    // Moves nothing itself: it fills in where the header should go and takes that strip off the
    // caller's rectangle. For a space from top 0 to bottom 100 and a row height of 21, the header
    // gets cy 21 and the space left starts at 21. A hidden header takes 0 and leaves the space
    // whole.
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      RECT& space = *layout->prc;
      const int height = (styleOf(window) & HDS_HIDDEN) ? 0 : rowHeight(*state);
      *layout->pwpos = WINDOWPOS{};
      layout->pwpos->hwnd = window;
      layout->pwpos->x = space.left;
      layout->pwpos->y = space.top;
      layout->pwpos->cx = space.right - space.left;
      layout->pwpos->cy = height;
      space.top += height;
      return TRUE;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int at = itemAt(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (at < 0) return 0;
      if (message == WM_LBUTTONDBLCLK) notifyItem(window, HDN_ITEMDBLCLICKA, at);
      // The second press of a double-click is a click of its own too, so
      // that a quick second click turns a sort back as the first turned it.
      if (!(styleOf(window) & HDS_BUTTONS) || !IsWindow(window)) return 0;
      state->pressed = at;
      // With the capture held, moves and the release reach this window even when the pointer has
      // left it.
      SetCapture(window);
      setPressedIn(window, *state, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state->pressed >= 0) {
        const RECT rect = itemRect(window, *state, state->pressed);
        // Leaving the item only lifts it; pressed stays set, so coming back pushes it in again.
        setPressedIn(window, *state, PtInRect(&rect, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (state->pressed < 0) return 0;
      const RECT rect = itemRect(window, *state, state->pressed);
      const bool over = PtInRect(&rect, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
      // Taken before endPress, which resets pressed to -1.
      const int clicked = over ? state->pressed : -1;
      // The press ends before the capture is released, because ReleaseCapture sends
      // WM_CAPTURECHANGED back into this procedure. The click notice goes last, when state is no
      // longer needed, since the parent may do anything in answer to it.
      endPress(window, *state);
      if (GetCapture() == window) ReleaseCapture();
      if (clicked >= 0) notifyItem(window, HDN_ITEMCLICKA, clicked);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // If another window takes the capture, the press ends without a click.
      endPress(window, *state);
      return 0;
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paint(window, dc, *state); });
  }
}

}  // namespace platform::user
