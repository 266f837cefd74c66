// List boxes (and the lists of combo boxes): items with texts and data,
// sorted or not, single, multiple and extended selection, owner drawing,
// the LB_* messages and LBN_* notifications.
#include "platform/user/Classes.h"
#include "platform/user/Painting.h"
#include "platform/user/controls/Control.h"
#include "platform/user/controls/List.h"

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

// One entry of the list. Where the list keeps strings, text holds the caller's string and data
// starts at 0; in an owner-drawn list without strings, text stays empty and data holds the value
// passed when the item was added.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  // Used with LBS_OWNERDRAWVARIABLE only. Zero means no height of its own, and heightOf then falls
  // back to the list's common height.
  UINT height = 0;
};

// The state kept for each list window. caret, anchor and top are indexes into items, so whatever
// inserts or erases an item has to shift them as well. Selection lives in the items' own flags,
// not here, which lets the three selection modes share one representation.
struct ListState : WindowState {
  std::vector<Item> items;
  int caret = -1;   // the focused item (and the selection of a single-selection list)
  // The fixed end of a Shift range in an extended-selection list; -1 until something sets it.
  int anchor = -1;
  // Index of the first item drawn. Scrolling goes through setTop, which keeps it in range and in
  // step with the scroll bar.
  int top = 0;
  // Common height of the items, from the owner's measurement or LB_SETITEMHEIGHT. Zero means the
  // height of the font is used.
  UINT itemHeight = 0;
  HFONT font = nullptr;
  bool focused = false;
  // True between a press on an item and the release or loss of the mouse capture; it tells
  // WM_LBUTTONUP whether the release ends a choice made in this list.
  bool tracking = false;
  // Set by attachListToCombo when the list belongs to a combo box, null for a plain list box. It
  // redirects notifications, owner messages, control id and the enabled state.
  HWND combo = nullptr;
  int horizontalExtent = 0;
};

DWORD listStyle(HWND window) { return styleOf(window); }
bool ownerDrawn(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Lists that are not owner drawn hold strings whatever their style says; an owner-drawn one does
// so only with LBS_HASSTRINGS. This decides whether the lParam of an added item is read as a
// string pointer or stored as a plain value.
bool hasStrings(DWORD style) { return !ownerDrawn(style) || (style & LBS_HASSTRINGS); }
bool multiple(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

int count(const ListState& state) { return static_cast<int>(state.items.size()); }
bool valid(const ListState& state, int index) { return index >= 0 && index < count(state); }

// Where owner drawing and measuring go: the combo box's parent for a
// combo box's list, else the parent.
HWND ownerOf(HWND window, const ListState& state) {
  return state.combo ? GetParent(state.combo) : GetParent(window);
}
// The window named to the owner in the owner-draw structures: a combo box's list passes for the
// combo box itself, and its id goes with it.
HWND itemWindow(HWND window, const ListState& state) { return state.combo ? state.combo : window; }
UINT controlId(HWND window, const ListState& state) { return static_cast<UINT>(idOf(itemWindow(window, state))); }

// Takes the item's own height, then the common one, then the font's, the first that is not zero.
// The result is therefore at least 1, which visibleCount relies on when it divides by it. An index
// out of range is allowed and gives the common height, so an empty list can be measured too.
UINT heightOf(HWND window, const ListState& state, int index) {
  if ((listStyle(window) & LBS_OWNERDRAWVARIABLE) && valid(state, index) && state.items[static_cast<std::size_t>(index)].height)
    return state.items[static_cast<std::size_t>(index)].height;
  if (state.itemHeight) return state.itemHeight;
  return static_cast<UINT>(std::max(1, fontHeight(state.font)));
}

int clientHeight(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.bottom;
}

// How many items show from the top one.
int visibleCount(HWND window, const ListState& state) {
  int height = clientHeight(window);
  int shown = 0;
  // An item that only partly fits still counts: with 50 pixels and items of 20 the heights left
  // are 30, 10 and -10, so three items show.
  for (int i = state.top; i < count(state) && height > 0; ++i, ++shown) height -= static_cast<int>(heightOf(window, state, i));
  // With no item counted the result is how many would fit, and it is at least 1 even for a window
  // without height.
  return std::max(1, shown ? shown : height / static_cast<int>(heightOf(window, state, 0)));
}

// Client coordinates of an item, found by adding up heights from the top item, since heights can
// differ. Items above the top get negative coordinates: with top 3 and heights of 20, item 1 spans
// -40 to -20.
RECT itemRect(HWND window, const ListState& state, int index) {
  RECT client{};
  GetClientRect(window, &client);
  int y = 0;
  if (index >= state.top)
    for (int i = state.top; i < index; ++i) y += static_cast<int>(heightOf(window, state, i));
  else
    for (int i = index; i < state.top; ++i) y -= static_cast<int>(heightOf(window, state, i));
  return RECT{0, y, client.right, y + static_cast<int>(heightOf(window, state, index))};
}

void updateScrollBar(HWND window, const ListState& state) {
  if (!(listStyle(window) & WS_VSCROLL)) return;
  // The range runs over item indexes, not pixels, with the number of visible items as the page;
  // the thumb position is thus directly a top index, as WM_VSCROLL takes it.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, std::max(0, count(state) - 1), static_cast<UINT>(visibleCount(window, state)),
                  state.top, 0};
  // With this flag the bar is greyed when all items fit; without it Windows hides the bar.
  if (listStyle(window) & LBS_DISABLENOSCROLL) info.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void invalidate(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// The greatest top that still fills the list: from it the items to the end
// are as tall as the client area (or all of them show).
int lastTop(HWND window, const ListState& state) {
  int room = clientHeight(window);
  int top = count(state);
  // Walks back from the end while whole items still fit. With a client height of 100 and ten items
  // of 30, three fit (90) and the result is 7.
  while (top > 0) {
    const int height = static_cast<int>(heightOf(window, state, top - 1));
    if (height > room) break;
    room -= height;
    --top;
  }
  // If even the last item is taller than the window, top is still count here and is cut back to
  // that item. For an empty list the minimum is -1, and the outer max makes it 0.
  return std::max(0, std::min(top, count(state) - 1));
}

// Callers may pass any index, even negative or past the end, as it is clamped here. An unchanged
// top returns early without touching the scroll bar, so callers that changed the number or height
// of the items must call updateScrollBar themselves.
void setTop(HWND window, ListState& state, int top) {
  const int last = lastTop(window, state);
  top = std::clamp(top, 0, std::max(0, std::max(last, 0)));
  if (top == state.top) return;
  state.top = top;
  updateScrollBar(window, state);
  invalidate(window);
}

void ensureVisible(HWND window, ListState& state, int index) {
  if (!valid(state, index)) return;
  if (index < state.top) setTop(window, state, index);
  else {
    const int visible = visibleCount(window, state);
    // Scrolls down just far enough to make the item the last counted one: with 5 visible and index
    // 12 the top becomes 8, showing 8 to 12.
    if (index >= state.top + visible) setTop(window, state, index - visible + 1);
  }
}

// A combo box's list reports to its combo box whether or not it has LBS_NOTIFY; a plain list tells
// its parent only with that style.
void notify(HWND window, const ListState& state, WORD code) {
  if (state.combo) {
    SendMessageA(state.combo, kComboListNotify, code, 0);
    return;
  }
  if (listStyle(window) & LBS_NOTIFY) notifyParent(window, code);
}

// Tells the owner that an item goes away so that it can release what its data refers to. It has to
// be sent while the item is still in the list, because index and data are read from there. Lists
// that are not owner drawn send it only for items with data other than 0.
void deleteItemMessage(HWND window, const ListState& state, int index) {
  const Item& item = state.items[static_cast<std::size_t>(index)];
  if (!ownerDrawn(listStyle(window)) && !item.data) return;
  DELETEITEMSTRUCT record{};
  record.CtlType = state.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  record.CtlID = controlId(window, state);
  record.itemID = static_cast<UINT>(index);
  record.hwndItem = itemWindow(window, state);
  record.itemData = item.data;
  if (HWND owner = ownerOf(window, state)) SendMessageA(owner, WM_DELETEITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
}

// Asks the owner for an item height. With LBS_OWNERDRAWVARIABLE the answer is stored in the item
// at index; otherwise it becomes the common height, and callers pass -1 because no particular item
// is meant.
void measure(HWND window, ListState& state, int index) {
  const DWORD style = listStyle(window);
  MEASUREITEMSTRUCT record{};
  record.CtlType = state.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  record.CtlID = controlId(window, state);
  record.itemID = static_cast<UINT>(std::max(index, 0));
  // Preset with the font's height, which stands if the owner leaves the field alone.
  record.itemHeight = static_cast<UINT>(std::max(1, fontHeight(state.font)));
  RECT client{};
  GetClientRect(window, &client);
  record.itemWidth = static_cast<UINT>(client.right);
  if (valid(state, index)) record.itemData = state.items[static_cast<std::size_t>(index)].data;
  if (HWND owner = ownerOf(window, state)) SendMessageA(owner, WM_MEASUREITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
  if (style & LBS_OWNERDRAWVARIABLE) {
    if (valid(state, index)) state.items[static_cast<std::size_t>(index)].height = std::max<UINT>(1, record.itemHeight);
  } else {
    state.itemHeight = std::max<UINT>(1, record.itemHeight);
  }
}

// Negative, zero or positive as a sorts before, with or after b. Strings are compared without
// ASCII case; without strings the owner decides by the data values. Here a is an item already in
// the list, at indexA, and b the one being inserted.
int compareItems(HWND window, const ListState& state, const Item& a, const Item& b, int indexA) {
  if (hasStrings(listStyle(window))) {
    const std::string left = toLowerAscii(a.text);
    const std::string right = toLowerAscii(b.text);
    return left < right ? -1 : left > right ? 1 : 0;
  }
  COMPAREITEMSTRUCT record{};
  record.CtlType = state.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  record.CtlID = controlId(window, state);
  record.hwndItem = itemWindow(window, state);
  // The new item has no index yet, so it goes out as -1.
  record.itemID1 = static_cast<UINT>(-1);
  record.itemData1 = b.data;
  record.itemID2 = static_cast<UINT>(indexA);
  record.itemData2 = a.data;
  HWND owner = ownerOf(window, state);
  // The answer compares item 1 (the new one) with item 2.
  const auto answer = static_cast<int>(owner ? SendMessageA(owner, WM_COMPAREITEM, record.CtlID, reinterpret_cast<LPARAM>(&record)) : 0);
  // The owner compared new with existing, the reverse of this function's order, so the sign is
  // turned round: an answer of -1 (new comes first) becomes 1, and the search in insert stops
  // before that item.
  return -answer;
}

// Adds an item and returns its index. When sorted is true the passed index is ignored; otherwise
// -1 appends and any other index outside 0 to count gives LB_ERR.
LRESULT insert(HWND window, ListState& state, int index, LPARAM value, bool sorted) {
  const DWORD style = listStyle(window);
  Item item;
  if (hasStrings(style)) item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
  else item.data = static_cast<ULONG_PTR>(value);
  if (sorted) {
    index = 0;
    // Going on while the result is 0 puts an equal item behind those already there: adding "Apple"
    // to "apple", "pear" gives index 1.
    while (index < count(state) && compareItems(window, state, state.items[static_cast<std::size_t>(index)], item, index) <= 0)
      ++index;
  } else if (index < 0 || index > count(state)) {
    if (index != -1) return LB_ERR;
    index = count(state);
  }
  state.items.insert(state.items.begin() + index, std::move(item));
  // Items from index on have moved one down, so caret and anchor follow their items. An unset -1
  // stays, since index is at least 0 here.
  if (state.caret >= index) ++state.caret;
  if (state.anchor >= index) ++state.anchor;
  // Must come after the insertion, because measure reads the item's data from the list and writes
  // its height there.
  if (style & LBS_OWNERDRAWVARIABLE) measure(window, state, index);
  updateScrollBar(window, state);
  invalidate(window);
  noteWindowChange();
  return index;
}

// Clears every selection flag and then sets one. An index out of range, such as -1, just clears
// the selection.
void selectOnly(ListState& state, int index) {
  for (auto& item : state.items) item.selected = false;
  if (valid(state, index)) state.items[static_cast<std::size_t>(index)].selected = true;
}

// For multiple and extended selection this is the caret, whether or not that item is selected; for
// single selection it is the flagged item or -1.
int selectedIndex(HWND window, const ListState& state) {
  if (multiple(listStyle(window))) return state.caret;
  for (int i = 0; i < count(state); ++i)
    if (state.items[static_cast<std::size_t>(i)].selected) return i;
  return -1;
}

// A selection by the user: the selection moves, the list tells.
void userSelect(HWND window, ListState& state, int index, bool toggle, bool range) {
  if (!valid(state, index)) return;
  const DWORD style = listStyle(window);
  if (style & LBS_NOSEL) return;
  const int before = selectedIndex(window, state);
  // The flags are copied before the change because the index alone can miss one: toggling the
  // caret item of a multiple-selection list leaves selectedIndex as it was.
  const std::vector<bool> previous = [&] {
    std::vector<bool> flags;
    for (const auto& item : state.items) flags.push_back(item.selected);
    return flags;
  }();
  if (style & LBS_MULTIPLESEL) {
    state.items[static_cast<std::size_t>(index)].selected = !state.items[static_cast<std::size_t>(index)].selected;
  } else if (style & LBS_EXTENDEDSEL) {
    // The anchor stays put so that the range can be drawn again from the same end: with anchor 5,
    // a Shift click on 2 selects 2 to 5, and a following one on 7 selects 5 to 7. Without a valid
    // anchor the click is handled as a toggle or a plain selection.
    if (range && valid(state, state.anchor)) {
      selectOnly(state, -1);
      for (int i = std::min(state.anchor, index); i <= std::max(state.anchor, index); ++i)
        state.items[static_cast<std::size_t>(i)].selected = true;
    } else if (toggle) {
      state.items[static_cast<std::size_t>(index)].selected = !state.items[static_cast<std::size_t>(index)].selected;
      state.anchor = index;
    } else {
      selectOnly(state, index);
      state.anchor = index;
    }
  } else {
    selectOnly(state, index);
    state.anchor = index;
  }
  state.caret = index;
  ensureVisible(window, state, index);
  invalidate(window);
  bool changed = before != selectedIndex(window, state);
  for (std::size_t i = 0; i < previous.size(); ++i)
    if (previous[i] != state.items[i].selected) changed = true;
  // Picking the item that is already the only selection sends nothing. The notification comes
  // last, so its receiver sees the new selection and caret.
  if (changed) {
    noteWindowChange();
    notify(window, state, LBN_SELCHANGE);
  }
}

// Finds the item under a point by its y alone. The walk goes on below the client area, so a
// captured drag beneath the window reaches hidden items, which userSelect then scrolls into view.
// On a miss outside becomes true and the last index is returned, or -1 for an empty list.
int itemAt(HWND window, const ListState& state, POINT point, bool* outside = nullptr) {
  int y = 0;
  for (int i = state.top; i < count(state); ++i) {
    const int height = static_cast<int>(heightOf(window, state, i));
    if (point.y >= y && point.y < y + height) {
      if (outside) *outside = false;
      return i;
    }
    y += height;
  }
  if (outside) *outside = true;
  return count(state) ? count(state) - 1 : -1;
}

// The next item, after `from` and wrapping, whose text starts with `prefix`
// (without case); -1 when none.
int findPrefix(const ListState& state, int from, const std::string& prefix, bool exact) {
  if (state.items.empty()) return -1;
  const std::string wanted = toLowerAscii(prefix);
  const int total = count(state);
  for (int n = 1; n <= total; ++n) {
    // Starting at n = 1 tries the item at from last, after a full round. With from -1 the first
    // one tried is 0; with from 4 of 5 items it is (4 + 1) % 5 = 0. Adding total keeps the
    // remainder from being negative.
    const int index = ((from + n) % total + total) % total;
    const std::string text = toLowerAscii(state.items[static_cast<std::size_t>(index)].text);
    if (exact ? text == wanted : text.compare(0, wanted.size(), wanted) == 0) return index;
  }
  return -1;
}

// A combo box's list asks the combo box's parent for its colours naming
// itself, so that the parent can tell (and move) the drop-down list.
HBRUSH listBrush(HWND window, const ListState& state, HDC dc) {
  if (!state.combo) return controlBrush(window, dc, WM_CTLCOLORLISTBOX);
  HBRUSH brush = nullptr;
  if (HWND owner = GetParent(state.combo))
    brush = reinterpret_cast<HBRUSH>(
        SendMessageA(owner, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  return brush ? brush : defaultControlColor(dc, WM_CTLCOLORLISTBOX);
}

void paint(HWND window, HDC dc) {
  ListState* state = stateOf<ListState>(window);
  if (!state) return;
  const DWORD style = listStyle(window);
  // For a drop-down list it is the combo box that is enabled or disabled, so its state decides the
  // look.
  const bool enabled = IsWindowEnabled(state->combo ? state->combo : window) != FALSE;
  HBRUSH brush = listBrush(window, *state, dc);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state->font));
  // Read after listBrush, since the window answering the colour message may have set the text
  // colour in dc. Selected items overwrite that colour, and it is put back from here for the next
  // unselected one.
  const COLORREF text = GetTextColor(dc);
  for (int i = state->top; i < count(*state); ++i) {
    RECT rect = itemRect(window, *state, i);
    if (rect.top >= client.bottom) break;
    const Item& item = state->items[static_cast<std::size_t>(i)];
    const bool focusHere = state->focused && i == state->caret;
    if (ownerDrawn(style)) {
      DRAWITEMSTRUCT record{};
      record.CtlType = state->combo ? ODT_COMBOBOX : ODT_LISTBOX;
      record.CtlID = controlId(window, *state);
      record.itemID = static_cast<UINT>(i);
      record.itemAction = ODA_DRAWENTIRE;
      record.itemState = (item.selected ? ODS_SELECTED : 0) | (focusHere ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      record.hwndItem = itemWindow(window, *state);
      record.hDC = dc;
      record.rcItem = rect;
      record.itemData = item.data;
      // The owner draws everything for the item, including selection and focus, so the default
      // drawing below is skipped even if nobody answers.
      if (HWND owner = ownerOf(window, *state)) SendMessageA(owner, WM_DRAWITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
      continue;
    }
    if (item.selected) {
      FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, enabled ? text : GetSysColor(COLOR_GRAYTEXT));
    }
    RECT textRect = rect;
    textRect.left += 2;
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
    // Drawn after the text and on the whole row, not on the indented text rectangle.
    if (focusHere) DrawFocusRect(dc, &rect);
  }
  SelectObject(dc, oldFont);
}

}  // namespace

// From this call on, notifications, owner-draw messages and the control id go by way of the combo
// box.
void attachListToCombo(HWND list, HWND combo) {
  ListState* state = stateOf<ListState>(list);
  if (!state) return;
  state->combo = combo;
  // Its creation asked before the list knew its combo box: the owner who
  // answers is the combo box's parent.
  if (listStyle(list) & LBS_OWNERDRAWFIXED) measure(list, *state, -1);
}

LRESULT listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListState* state = stateOf<ListState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  const DWORD style = listStyle(window);
  // Most messages carry an item index in wParam. Cutting it to int lets -1 come through as -1,
  // also when only its low 32 bits were set.
  const auto index = static_cast<int>(static_cast<INT_PTR>(static_cast<LONG_PTR>(wParam)));
  switch (message) {
    case WM_CREATE:
      if (style & LBS_OWNERDRAWFIXED) measure(window, *state, -1);
      updateScrollBar(window, *state);
      return 0;
    case WM_DESTROY:
      // The owner hears about every item before the list is cleared, as the messages read from it.
      for (int i = 0; i < count(*state); ++i) deleteItemMessage(window, *state, i);
      state->items.clear();
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      // Dropping the stored height makes heightOf use the new font. Owner-drawn lists keep the
      // height their owner gave.
      if (!ownerDrawn(style)) state->itemHeight = 0;
      updateScrollBar(window, *state);
      if (lParam) invalidate(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SIZE:
      // Grown to show more items, the list takes back the top it scrolled
      // to while it was smaller (a combo's list is sized as it drops).
      setTop(window, *state, state->top);
      updateScrollBar(window, *state);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      state->focused = true;
      // Gives the keyboard a starting point: the selected item if there is one, else item 0.
      // Nothing gets selected by this.
      if (state->caret < 0 && count(*state)) state->caret = std::max(0, selectedIndex(window, *state));
      invalidate(window);
      notify(window, *state, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      invalidate(window);
      notify(window, *state, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      invalidate(window);
      return 0;

    case LB_ADDSTRING:
      return insert(window, *state, -1, lParam, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return insert(window, *state, index, lParam, false);
    case LB_DELETESTRING: {
      if (!valid(*state, index)) return LB_ERR;
      deleteItemMessage(window, *state, index);
      state->items.erase(state->items.begin() + index);
      // Keeps the caret on its item, or moves it back when it fell off the end: caret 3 becomes 2
      // after deleting item 1, and caret 2 of three items becomes 1 after deleting item 2.
      // Deleting the last remaining item leaves -1.
      if (state->caret > index || state->caret >= count(*state)) --state->caret;
      if (state->anchor > index || state->anchor >= count(*state)) --state->anchor;
      // The shorter list may no longer fill the window from the old top, so it is clamped again;
      // the scroll bar is updated separately because setTop does nothing when the top stays the
      // same.
      setTop(window, *state, state->top);
      updateScrollBar(window, *state);
      invalidate(window);
      noteWindowChange();
      return count(*state);
    }
    case LB_RESETCONTENT:
      for (int i = 0; i < count(*state); ++i) deleteItemMessage(window, *state, i);
      state->items.clear();
      state->caret = state->anchor = -1;
      state->top = 0;
      updateScrollBar(window, *state);
      invalidate(window);
      noteWindowChange();
      return 0;
    case LB_INITSTORAGE:
      state->items.reserve(state->items.size() + wParam);
      return static_cast<LRESULT>(state->items.capacity());
    case LB_GETCOUNT:
      return count(*state);
    case LB_SETCURSEL:
      if (multiple(style)) return LB_ERR;
      // An index of -1 clears the selection; caret and anchor then stay, and the answer is LB_ERR
      // although the clearing took place.
      selectOnly(*state, index);
      if (valid(*state, index)) {
        state->caret = state->anchor = index;
        ensureVisible(window, *state, index);
      }
      invalidate(window);
      noteWindowChange();
      return valid(*state, index) ? index : LB_ERR;
    case LB_GETCURSEL:
      return selectedIndex(window, *state);
    case LB_SETSEL: {
      if (!multiple(style)) return LB_ERR;
      const auto target = static_cast<int>(static_cast<LONG_PTR>(lParam));
      // An lParam of -1 means all items, and leaves the caret where it was.
      if (target == -1) {
        for (auto& item : state->items) item.selected = wParam != FALSE;
      } else {
        if (!valid(*state, target)) return LB_ERR;
        state->items[static_cast<std::size_t>(target)].selected = wParam != FALSE;
        state->caret = target;
      }
      invalidate(window);
      noteWindowChange();
      return 0;
    }
    case LB_GETSEL:
      if (!valid(*state, index)) return LB_ERR;
      return state->items[static_cast<std::size_t>(index)].selected ? 1 : 0;
    case LB_GETSELCOUNT: {
      if (!multiple(style)) return LB_ERR;
      return std::count_if(state->items.begin(), state->items.end(), [](const Item& item) { return item.selected; });
    }
    case LB_GETSELITEMS: {
      if (!multiple(style)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int written = 0;
      // wParam is the number of entries the caller's array has room for, so writing stops there
      // even if more items are selected.
      for (int i = 0; i < count(*state) && written < static_cast<int>(wParam); ++i)
        if (state->items[static_cast<std::size_t>(i)].selected) out[written++] = i;
      return written;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!multiple(style)) return LB_ERR;
      // LB_SELITEMRANGE packs both ends into lParam and says in wParam whether to select. The EX
      // form has one end in each parameter and tells by their order: 2, 5 selects items 2 to 5,
      // while 5, 2 deselects them. select must therefore be worked out before the swap.
      int first = message == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
      int last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
      bool select = message == LB_SELITEMRANGE ? wParam != FALSE : first <= last;
      if (first > last) std::swap(first, last);
      for (int i = std::max(0, first); i <= std::min(last, count(*state) - 1); ++i)
        state->items[static_cast<std::size_t>(i)].selected = select;
      invalidate(window);
      return 0;
    }
    case LB_GETTEXT: {
      if (!valid(*state, index) || !lParam) return LB_ERR;
      const Item& item = state->items[static_cast<std::size_t>(index)];
      // Without strings the caller gets the data value itself, so its buffer must hold a
      // ULONG_PTR; with strings it must hold LB_GETTEXTLEN characters plus the terminating zero.
      if (!hasStrings(style)) {
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
      if (!valid(*state, index)) return LB_ERR;
      return hasStrings(style) ? static_cast<LRESULT>(state->items[static_cast<std::size_t>(index)].text.size())
                               : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA:
      if (!valid(*state, index)) return LB_ERR;
      return static_cast<LRESULT>(state->items[static_cast<std::size_t>(index)].data);
    case LB_SETITEMDATA:
      if (!valid(*state, index)) return LB_ERR;
      state->items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
      return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      int found = -1;
      if (hasStrings(style)) {
        const std::string wanted = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        found = findPrefix(*state, index < 0 ? -1 : index, wanted, message == LB_FINDSTRINGEXACT);
      } else {
        // Without strings, lParam is looked up as a data value, in the same order as findPrefix:
        // from the item after index, wrapping round. For an empty list the loop does not run, so
        // there is no division by zero.
        for (int n = 1; n <= count(*state) && found < 0; ++n) {
          const int at = ((index < 0 ? -1 : index) + n) % count(*state);
          if (state->items[static_cast<std::size_t>(at)].data == static_cast<ULONG_PTR>(lParam)) found = at;
        }
      }
      if (found < 0) return LB_ERR;
      if (message == LB_SELECTSTRING) {
        if (multiple(style)) {
          state->items[static_cast<std::size_t>(found)].selected = true;
          state->caret = found;
        } else {
          selectOnly(*state, found);
          state->caret = state->anchor = found;
        }
        ensureVisible(window, *state, found);
        invalidate(window);
        noteWindowChange();
      }
      return found;
    }
    case LB_GETTOPINDEX:
      return state->top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even for an empty list, where it is not a valid item.
      if (!valid(*state, index) && index != 0) return LB_ERR;
      setTop(window, *state, index);
      return 0;
    case LB_GETITEMRECT: {
      if (!valid(*state, index) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = itemRect(window, *state, index);
      return 1;
    }
    case LB_SETITEMHEIGHT:
      if (style & LBS_OWNERDRAWVARIABLE) {
        if (!valid(*state, index)) return LB_ERR;
        state->items[static_cast<std::size_t>(index)].height = LOWORD(lParam);
      } else {
        state->itemHeight = LOWORD(lParam);
      }
      updateScrollBar(window, *state);
      invalidate(window);
      return 0;
    case LB_GETITEMHEIGHT:
      return heightOf(window, *state, index);
    case LB_ITEMFROMPOINT: {
      bool outside = true;
      const int at = itemAt(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
      // The low word is the item, with -1 raised to 0 for an empty list, and the high word is 1
      // when the point hit no item.
      return MAKELONG(static_cast<WORD>(std::max(at, 0)), outside ? 1 : 0);
    }
    case LB_SETCARETINDEX:
      if (!valid(*state, index)) return LB_ERR;
      state->caret = index;
      ensureVisible(window, *state, index);
      invalidate(window);
      return 0;
    case LB_GETCARETINDEX:
      return state->caret < 0 ? 0 : state->caret;
    case LB_SETANCHORINDEX:
      if (!valid(*state, index)) return LB_ERR;
      state->anchor = index;
      return 0;
    case LB_GETANCHORINDEX:
      return state->anchor;
    case LB_SETHORIZONTALEXTENT:
      state->horizontalExtent = static_cast<int>(wParam);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return state->horizontalExtent;
    case LB_SETTABSTOPS:
    case LB_SETCOLUMNWIDTH:
      return TRUE;
    case LB_DIR:
      return LB_ERR;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A combo box's list leaves the focus where it is when clicked.
      if (!state->combo && GetFocus() != window) SetFocus(window);
      bool outside = true;
      const int at = itemAt(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
      if (outside) return 0;
      if (message == WM_LBUTTONDBLCLK) {
        // The first press of a double click has already selected the item, so only the
        // notification is left to send.
        notify(window, *state, LBN_DBLCLK);
        return 0;
      }
      userSelect(window, *state, at, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
      state->tracking = true;
      SetCapture(window);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Dragging moves the selection in single-selection lists only. The test against the caret
      // avoids selecting the same item again on every small movement.
      if (state->tracking && !multiple(style)) {
        bool outside = true;
        const int at = itemAt(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
        if (!outside && at != state->caret) userSelect(window, *state, at, false, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->tracking) {
        // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED
        // back to this window.
        state->tracking = false;
        if (GetCapture() == window) ReleaseCapture();
        // Tells the combo box that the choice is final, as opposed to the LBN_SELCHANGE sent while
        // the mouse was still down.
        if (state->combo) SendMessageA(state->combo, kComboListNotify, kListSelectionDone, 0);
      } else if (state->combo) {
        // A click that ends outside the list closes it without a choice;
        // the release of the press that dropped it, over the combo box's
        // own field, leaves it open.
        RECT client{};
        GetClientRect(window, &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        POINT screen = point;
        ClientToScreen(window, &screen);
        RECT field{};
        GetWindowRect(state->combo, &field);
        if (!PtInRect(&client, point) && !PtInRect(&field, screen))
          SendMessageA(state->combo, kComboListNotify, kListSelectionCancelled, 0);
      }
      return 0;
    case WM_CAPTURECHANGED:
      state->tracking = false;
      return 0;
    case WM_KEYDOWN: {
      if (style & LBS_WANTKEYBOARDINPUT) {
        const LRESULT answer =
            SendMessageA(GetParent(window), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(wParam), static_cast<WORD>(std::max(state->caret, 0))),
                         reinterpret_cast<LPARAM>(window));
        // The owner's answer decides: -2 means it handled the key entirely, 0 or more is an item
        // to select, and -1 goes on to the default handling below.
        if (answer == -2) return 0;
        if (answer >= 0) {
          userSelect(window, *state, static_cast<int>(answer), false, false);
          return 0;
        }
      }
      int target = state->caret < 0 ? 0 : state->caret;
      // One item less than a page, so that one stays in view: with 10 visible, Page Down from item
      // 4 goes to 13, clamped below to the last item.
      const int page = std::max(1, visibleCount(window, *state) - 1);
      switch (wParam) {
        case VK_UP: target -= 1; break;
        // Without a caret the first Down lands on item 0 rather than skipping to 1.
        case VK_DOWN: target += (state->caret < 0 ? 0 : 1); break;
        case VK_PRIOR: target -= page; break;
        case VK_NEXT: target += page; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count(*state) - 1; break;
        case VK_SPACE:
          if (style & LBS_MULTIPLESEL) userSelect(window, *state, target, true, false);
          return 0;
        default:
          // Keys the list does not use (F1 asks for help) go on.
          return DefWindowProcA(window, message, wParam, lParam);
      }
      if (count(*state) == 0) return 0;
      target = std::clamp(target, 0, count(*state) - 1);
      // With LBS_MULTIPLESEL the arrow keys move only the caret, and Space flips the item there.
      // In the other modes the selection follows the caret, and Shift stretches it from the anchor
      // in extended lists.
      if (style & LBS_MULTIPLESEL) {
        state->caret = target;
        ensureVisible(window, *state, target);
        invalidate(window);
      } else {
        userSelect(window, *state, target, false, (style & LBS_EXTENDEDSEL) && GetKeyState(VK_SHIFT) < 0);
      }
      return 0;
    }
    case WM_CHAR: {
      if ((style & LBS_WANTKEYBOARDINPUT) && !hasStrings(style)) {
        const LRESULT answer = SendMessageA(GetParent(window), WM_CHARTOITEM,
                                            MAKEWPARAM(static_cast<WORD>(wParam), static_cast<WORD>(std::max(state->caret, 0))),
                                            reinterpret_cast<LPARAM>(window));
        if (answer >= 0) userSelect(window, *state, static_cast<int>(answer), false, false);
        return 0;
      }
      if (!hasStrings(style) || wParam < 0x20) return 0;
      // Searching on from the caret makes repeated presses of a letter step through the items that
      // begin with it, returning to the first after the last.
      const int found = findPrefix(*state, state->caret, std::string(1, static_cast<char>(wParam)), false);
      if (found >= 0) userSelect(window, *state, found, false, false);
      return 0;
    }
    case WM_VSCROLL: {
      int top = state->top;
      const int page = std::max(1, visibleCount(window, *state) - 1);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        // One past the last item on purpose of the clamp: setTop cuts it down to the last useful
        // top.
        case SB_BOTTOM: top = count(*state); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = HIWORD(wParam); break;
        default: break;
      }
      setTop(window, *state, top);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // The division comes first and is whole: a turn of 120 scrolls up three items, -240 scrolls
      // down six, and anything smaller than 120 scrolls nothing.
      setTop(window, *state, state->top - static_cast<SHORT>(HIWORD(wParam)) / 120 * 3);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, because paint fills the whole client area with the
      // list's brush itself.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, dc); });

    case kSelectAsUser:
      if (!valid(*state, index)) return -1;
      // Goes through userSelect so that the change is notified like a click. toggle is true, so in
      // an extended list the item is flipped and the other selections stay.
      userSelect(window, *state, index, true, false);
      if (state->combo) SendMessageA(state->combo, kComboListNotify, kListSelectionDone, 0);
      return index;
    case kSelectionAsUser:
      return selectedIndex(window, *state);
    case kItemCountAsUser:
      return count(*state);
    case kItemTextAsUser:
      if (!valid(*state, index) || !lParam) return 0;
      std::strcpy(reinterpret_cast<char*>(lParam), state->items[static_cast<std::size_t>(index)].text.c_str());
      return static_cast<LRESULT>(state->items[static_cast<std::size_t>(index)].text.size());
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT comboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return listBoxProc(window, message, wParam, lParam);
}

}  // namespace platform::user
