// Tab controls: a row of tabs over a display area; the user's choice of a
// tab is asked (TCN_SELCHANGING) and told (TCN_SELCHANGE).
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {
namespace {

// Runs a tab control: tabProc is the window procedure and works on a TabState that holds the tabs
// with the selected and the focused index. No positions are stored; tabRect works them out from
// the tab texts and the font, and painting, hit testing and TCM_GETITEMRECT share it. Choices by
// mouse, arrow key, TCM_SETCURFOCUS or kSelectAsUser go through userSelect, which notifies the
// parent, while TCM_SETCURSEL writes the indices directly. Changes to the tabs or the selection
// invalidate the window, and the next paint reads the state afresh.
struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

// Both indices count into tabs, with -1 for none, so code that inserts or removes tabs has to keep
// current in step.
struct TabState : WindowState {
  std::vector<Tab> tabs;
  int current = -1;
  int focus = -1;
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  bool focused = false;
};

int count(const TabState& state) { return static_cast<int>(state.tabs.size()); }
bool valid(const TabState& state, int index) { return index >= 0 && index < count(state); }

int rowHeight(const TabState& state) { return fontHeight(state.font) + 8; }

// The index must be valid, as the text is read without a check. The left edge is the sum of the
// widths before it: with texts 30 and 40 wide, tab 1 starts at 2 + 44 = 46 and ends at 46 + 54 =
// 100.
RECT tabRect(const TabState& state, int index) {
  int x = 2;
  for (int i = 0; i < index; ++i) x += textExtent(state.font, state.tabs[static_cast<std::size_t>(i)].text).cx + 14;
  const int width = textExtent(state.font, state.tabs[static_cast<std::size_t>(index)].text).cx + 14;
  return RECT{x, 2, x + width, 2 + rowHeight(state)};
}

// The tab under a client point, -1 for none.
int tabAt(const TabState& state, POINT point) {
  for (int i = 0; i < count(state); ++i) {
    const RECT rect = tabRect(state, i);
    if (PtInRect(&rect, point)) return i;
  }
  return -1;
}

// The display area of a window rectangle (larger: the inverse).
void adjust(const TabState& state, RECT& rect, bool larger) {
  // With a font height of 13 the row is 21 high and header is 23, so the display area starts 25
  // below the window's top. The two branches use the same amounts with opposite signs, so one
  // undoes the other.
  const int header = rowHeight(state) + 2;
  if (larger) {
    rect.left -= 4;
    rect.right += 4;
    rect.top -= header + 2;
    rect.bottom += 4;
  } else {
    rect.left += 4;
    rect.right -= 4;
    rect.top += header + 2;
    rect.bottom -= 4;
  }
}

// The user picks a tab: asked first, told after.
bool userSelect(HWND window, TabState& state, int index) {
  // Picking the tab that is already current sends no notification at all.
  if (!valid(state, index) || index == state.current) return false;
  NMHDR header{};
  // While the parent is asked, current still holds the old tab; a nonzero answer refuses the
  // change and leaves everything as it was.
  if (notifyParent(window, header, TCN_SELCHANGING)) return false;
  // The indices are set before TCN_SELCHANGE goes out, so a parent that answers it with
  // TCM_GETCURSEL reads the new tab.
  state.current = index;
  state.focus = index;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  NMHDR changed{};
  notifyParent(window, changed, TCN_SELCHANGE);
  return true;
}

void paint(HWND window, HDC dc, const TabState& state) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, controlBrush(window, dc, WM_CTLCOLORDLG));
  RECT body = client;
  // The frame starts where the row of tabs ends: for a row height of 21 that is 23, the same as
  // the bottom edge tabRect gives.
  body.top += rowHeight(state) + 2;
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state.font));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < count(state); ++i) {
    RECT rect = tabRect(state, i);
    if (i == state.current) InflateRect(&rect, 2, 2);
    RECT face = rect;
    // The selected tab reaches one pixel into the frame and covers its top edge there, which makes
    // tab and display area look joined; the others stop at the edge.
    face.bottom = body.top + (i == state.current ? 1 : 0);
    FillRect(dc, &face, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(dc, &face, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    drawText(dc, state.tabs[static_cast<std::size_t>(i)].text, face, DT_SINGLELINE | DT_CENTER | DT_VCENTER, IsWindowEnabled(window) != FALSE);
    if (state.focused && i == state.focus) {
      RECT focus = face;
      InflateRect(&focus, -3, -3);
      DrawFocusRect(dc, &focus);
    }
  }
  SelectObject(dc, oldFont);
}

// Fills in just the fields the caller's mask asks for. Text also needs a buffer and a positive
// size, and the state is cut down to the bits in dwStateMask.
void readItem(const Tab& tab, TCITEMA& item) {
  if ((item.mask & TCIF_TEXT) && item.pszText && item.cchTextMax > 0)
    copyText(tab.text, item.pszText, static_cast<std::size_t>(item.cchTextMax));
  if (item.mask & TCIF_IMAGE) item.iImage = tab.image;
  if (item.mask & TCIF_PARAM) item.lParam = tab.param;
  if (item.mask & TCIF_STATE) item.dwState = tab.state & item.dwStateMask;
}

void writeItem(Tab& tab, const TCITEMA& item) {
  // Callback text is not stored: the tab keeps the text it had, which is empty for a new tab.
  if ((item.mask & TCIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKA) tab.text = item.pszText;
  if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
  if (item.mask & TCIF_PARAM) tab.param = item.lParam;
  // Bits outside dwStateMask survive: state 3 with mask 1 and new value 0 becomes 2.
  if (item.mask & TCIF_STATE) tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

}  // namespace

LRESULT tabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TabState* state = stateOf<TabState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  // The cast through a signed type lets an index of -1 arrive as negative, so that the checks
  // below reject it.
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case TCM_INSERTITEMA: {
      if (!lParam || index < 0) return -1;
      Tab tab;
      writeItem(tab, *reinterpret_cast<const TCITEMA*>(lParam));
      // An index past the end appends: 10 with three tabs becomes 3.
      const int at = std::min(index, count(*state));
      state->tabs.insert(state->tabs.begin() + at, tab);
      // Keeps the same tab selected when one goes in at or before it: with current 1, an insertion
      // at 0 makes it 2.
      if (state->current >= at) ++state->current;
      // The first tab of an empty control becomes the selected one, without a notification to the
      // parent.
      if (state->current < 0) state->current = 0;
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return at;
    }
    case TCM_SETITEMA:
      if (!valid(*state, index) || !lParam) return FALSE;
      writeItem(state->tabs[static_cast<std::size_t>(index)], *reinterpret_cast<const TCITEMA*>(lParam));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMA:
      if (!valid(*state, index) || !lParam) return FALSE;
      readItem(state->tabs[static_cast<std::size_t>(index)], *reinterpret_cast<TCITEMA*>(lParam));
      return TRUE;
    case TCM_DELETEITEM:
      if (!valid(*state, index)) return FALSE;
      state->tabs.erase(state->tabs.begin() + index);
      // Deleting before the selected tab shifts it down by one. Deleting the selected tab itself
      // leaves the index in place, so the next tab takes over; if it was the last, the one before
      // does, and with no tabs left the index ends at -1.
      if (state->current > index || state->current >= count(*state)) --state->current;
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    case TCM_DELETEALLITEMS:
      state->tabs.clear();
      state->current = state->focus = -1;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMCOUNT:
      return count(*state);
    case TCM_GETCURSEL:
      return state->current;
    // A program's own choice: the parent is neither asked nor told. The result is the tab selected
    // before, or -1 with nothing changed when the index is out of range.
    case TCM_SETCURSEL: {
      const int previous = state->current;
      if (!valid(*state, index)) return -1;
      state->current = state->focus = index;
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return previous;
    }
    case TCM_GETCURFOCUS:
      return state->focus;
    // Moving the focus here also moves the selection, with both notifications, so the parent can
    // refuse it.
    case TCM_SETCURFOCUS:
      if (valid(*state, index)) userSelect(window, *state, index);
      return 0;
    case TCM_GETITEMRECT:
      if (!valid(*state, index) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = tabRect(*state, index);
      return TRUE;
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      const int at = tabAt(*state, info->pt);
      info->flags = at < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return at;
    }
    // A nonzero wParam turns a display area into the window rectangle around it; zero goes the
    // other way. The rectangle is changed in place.
    case TCM_ADJUSTRECT:
      if (lParam) adjust(*state, *reinterpret_cast<RECT*>(lParam), wParam != FALSE);
      return 0;
    case TCM_GETROWCOUNT:
      return 1;
    case TCM_SETIMAGELIST: {
      HIMAGELIST previous = state->images;
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(state->images);
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE:
      // Without this answer a dialog would use the arrow keys to move between its controls, and
      // WM_KEYDOWN below would not see them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_NCHITTEST: {
      // Only the tabs are the control's: the display area lets the mouse
      // through to what lies there (a property sheet's page, a sibling
      // behind the tabs in the z-order).
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The message carries screen coordinates, while tabAt compares with client rectangles.
      ScreenToClient(window, &point);
      return tabAt(*state, point) < 0 ? HTTRANSPARENT : HTCLIENT;
    }
    case WM_LBUTTONDOWN: {
      const int at = tabAt(*state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (at < 0) return 0;
      if (!(styleOf(window) & TCS_FOCUSNEVER) && GetFocus() != window) SetFocus(window);
      userSelect(window, *state, at);
      NMHDR header{};
      // The click is reported even if the tab was already selected or the parent refused the
      // change.
      notifyParent(window, header, NM_CLICK);
      return 0;
    }
    case WM_KEYDOWN: {
      NMHDR header{};
      notifyParent(window, header, TCN_KEYDOWN);
      // There is no wrapping: at tab 0 the left arrow asks for -1, and at the last tab the right
      // arrow asks for count, both of which userSelect turns down.
      if (wParam == VK_LEFT) userSelect(window, *state, state->current - 1);
      else if (wParam == VK_RIGHT) userSelect(window, *state, state->current + 1);
      return 0;
    }
    case kSelectAsUser:
      if (!valid(*state, index)) return -1;
      userSelect(window, *state, index);
      // Returns the selection as it stands afterwards, so a caller can tell from it whether the
      // parent refused.
      return state->current;
    case kSelectionAsUser:
      return state->current;
    case kItemCountAsUser:
      return count(*state);
    case kItemTextAsUser:
      if (!valid(*state, index) || !lParam) return 0;
      std::strcpy(reinterpret_cast<char*>(lParam), state->tabs[static_cast<std::size_t>(index)].text.c_str());
      return static_cast<LRESULT>(state->tabs[static_cast<std::size_t>(index)].text.size());
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paint(window, dc, *state); });
  }
}

}  // namespace platform::user
