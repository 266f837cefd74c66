// List views: items with sub-items under columns (report view), or laid
// out as icons, small icons or a list; image lists, check boxes, sorting,
// finding, hit tests, the user's selection and the LVN_* notifications.
// The column titles are a header control of the list's own: the list keeps
// its columns in it, follows the changes it reports and passes its
// notifications on to its own parent (a click on a title also becomes
// LVN_COLUMNCLICK).
#include "platform/user/Classes.h"
#include "platform/user/commctrl/CustomDraw.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {
namespace {

// One row of the list. texts and images run in parallel by sub-item, and both start with one
// entry, so index 0 exists on a new item and the code reads texts[0] and images[0] unchecked.
// setItem grows them and nothing shrinks them. A negative image is not drawn.
struct Item {
  std::vector<std::string> texts{std::string()};  // by sub-item
  std::vector<int> images{I_IMAGECALLBACK + 0};
  // Applies to sub-item 0 alone: textOfItem then asks the parent for the label each time it is
  // needed instead of reading texts[0].
  bool textCallback = false;
  // LVIS_* bits. The state image index sits above bit 12; with check boxes on, image 2 means
  // checked and image 1 unchecked.
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
  // Used by the icon views, in coordinates before scrolling. A negative x means that no place was
  // set, and itemBounds then works out a grid cell from the item's index.
  POINT position{-1, -1};
};

// The list's own copy of what the header shows for a column. Its index in the vector must equal
// the header item's index, because WM_NOTIFY writes header changes back by that index.
struct Column {
  std::string text;
  int format = LVCFMT_LEFT;
  int width = 60;
  int subItem = 0;
  int image = -1;
  int order = 0;
};

// The state of one list window. Notifications run the parent's code, which can send messages that
// insert or delete items here, so an index has to be checked again, and a reference into items
// fetched again, after a notification.
struct ListViewState : ItemControlState {
  std::vector<Item> items;
  std::vector<Column> columns;
  // Indexed by the LVSIL_* values. WM_DESTROY destroys the lists still held here unless the window
  // has LVS_SHAREIMAGELISTS.
  HIMAGELIST lists[3] = {nullptr, nullptr, nullptr};
  DWORD extended = 0;
  COLORREF background = CLR_DEFAULT;
  COLORREF text = CLR_DEFAULT;
  COLORREF textBackground = CLR_DEFAULT;
  // The first row shown in list and report views. The icon views leave it alone and scroll by
  // scrollY.
  int top = 0;
  // The anchor from which a Shift selection extends, or -1 for none. Inserting and deleting move
  // it along with its item.
  int mark = -1;
  bool tracking = false;
  // Set once LVN_BEGINDRAG has gone out, so that one press of the button reports at most one drag.
  bool dragStarted = false;
  POINT pressedAt{};
  int pressedItem = -1;
  HWND header = nullptr;  // the column titles, a child of the list
  SIZE spacing{0, 0};     // between icons; 0 for the default
  int headerHeight = 0;   // while it shows
  int scrollY = 0;        // icon views: how far the rows are scrolled up
  HWND edit = nullptr;    // the label being edited (LVM_EDITLABELA)
  int editItem = -1;
  // Set while endLabelEdit runs, so that a nested call, such as one caused by the focus leaving
  // the box, returns at once.
  bool editEnding = false;
};

// The view types are values of a masked field, not separate bits, so compare the result with ==
// and do not test it with &.
DWORD viewOf(HWND window) { return styleOf(window) & LVS_TYPEMASK; }
// Icons and small icons are laid out in rows across the client area (not
// scrolled by rows as lists and reports are).
bool iconLayout(HWND window) { return viewOf(window) == LVS_ICON || viewOf(window) == LVS_SMALLICON; }
int count(const ListViewState& state) { return static_cast<int>(state.items.size()); }
bool valid(const ListViewState& state, int index) { return index >= 0 && index < count(state); }

// Declared ahead because iconCell measures labels before the definition appears.
std::string textOfItem(HWND window, const ListViewState& state, int index, int subItem);

// The height of a row in list and report views and of a small icon's cell. With a font height of
// 13 and pictures 16 high it is max(17, 17) = 17; pictures 32 high make it 33. visibleRows and
// LVM_SCROLL divide by it, so it must stay above zero.
int rowHeight(const ListViewState& state) {
  int height = fontHeight(state.font) + 4;
  int imageWidth = 0;
  int imageHeight = 0;
  if (state.lists[LVSIL_SMALL] && ImageList_GetIconSize(state.lists[LVSIL_SMALL], &imageWidth, &imageHeight))
    height = std::max(height, imageHeight + 1);
  return height;
}

int headerHeight(HWND, const ListViewState& state) { return state.headerHeight; }

// The header shows at the top of a report view that has column titles.
void layOutHeader(HWND window, ListViewState& state) {
  // Without a header window headerHeight keeps its 0, and the rows start at the top of the client
  // area.
  if (!state.header) return;
  const DWORD style = styleOf(window);
  const bool shows = viewOf(window) == LVS_REPORT && !(style & LVS_NOCOLUMNHEADER);
  RECT space{};
  GetClientRect(window, &space);
  WINDOWPOS place{};
  HDLAYOUT layout{&space, &place};
  // The header answers by filling place with the position and size it wants within space. Nothing
  // has moved until the SetWindowPos below.
  SendMessageA(state.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  SetWindowPos(state.header, nullptr, place.x, place.y, place.cx, place.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (shows ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  // Titles that sort take clicks as buttons.
  const LONG_PTR headerStyle = GetWindowLongPtrA(state.header, GWL_STYLE);
  // LVS_NOSORTHEADER on the list takes HDS_BUTTONS off the header, and its absence puts it on, so
  // changing the list's style later takes effect through WM_STYLECHANGED.
  const LONG_PTR wanted = (style & LVS_NOSORTHEADER) ? headerStyle & ~LONG_PTR{HDS_BUTTONS} : headerStyle | HDS_BUTTONS;
  // Written only when it differs, so the layouts run at each resize do not restyle the header.
  if (wanted != headerStyle) SetWindowLongPtrA(state.header, GWL_STYLE, wanted);
  // Rows, hit tests and the paint clip all start from this height, so it has to be 0 while the
  // header is hidden, even though the layout gave it a size.
  state.headerHeight = shows ? place.cy : 0;
  InvalidateRect(window, nullptr, TRUE);
}

// A column's title, width and alignment as the header keeps them.
HDITEMA headerItemOf(const LVCOLUMNA& request) {
  // Only fields named in the request's mask are carried over: a request with just LVCF_WIDTH and
  // cx 100 gives just HDI_WIDTH and cxy 100. The title pointer is borrowed from the request, so
  // the result must not outlive it.
  HDITEMA item{};
  if (request.mask & LVCF_TEXT && request.pszText) {
    item.mask |= HDI_TEXT;
    item.pszText = request.pszText;
  }
  if (request.mask & LVCF_WIDTH) {
    item.mask |= HDI_WIDTH;
    item.cxy = request.cx;
  }
  if (request.mask & LVCF_FMT) {
    item.mask |= HDI_FORMAT;
    // The LVCFMT_* and HDF_* alignments share their values, so the bits pass straight through.
    // HDF_STRING has to be added for the header to draw the title as text.
    item.fmt = (request.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
  }
  return item;
}

// Copies only the masked fields, so a change of width leaves title and alignment as they were. It
// runs when the header reports a change, or directly from changeColumn when there is no header.
void writeColumn(Column& column, const HDITEMA& item) {
  if ((item.mask & HDI_TEXT) && item.pszText) column.text = item.pszText;
  if (item.mask & HDI_WIDTH) column.width = item.cxy;
  // HDF_STRING and the other flags are dropped here, because paint compares the format for
  // equality with LVCFMT_RIGHT and LVCFMT_CENTER.
  if (item.mask & HDI_FORMAT) column.format = item.fmt & HDF_JUSTIFYMASK;
}

// Changes a column through the header, which tells the change back (its
// parent, the list's parent, may refuse it); directly without a header.
bool changeColumn(HWND window, ListViewState& state, int index, const HDITEMA& item) {
  // The column is not written here. The header's HDN_ITEMCHANGEDA comes back through WM_NOTIFY,
  // which calls writeColumn, so a refused change leaves the list's copy untouched.
  if (state.header)
    return SendMessageA(state.header, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0;
  // The index is not checked; callers test it against the columns first.
  writeColumn(state.columns[static_cast<std::size_t>(index)], item);
  InvalidateRect(window, nullptr, TRUE);
  return true;
}

int totalWidth(const ListViewState& state) {
  int width = 0;
  for (const auto& column : state.columns) width += column.width;
  return width;
}

// Counts whole rows only: a client height of 200 under a header of 20 with rows of 17 gives 180 /
// 17 = 10. The result is at least 1, so paging still moves in a window lower than one row.
int visibleRows(HWND window, const ListViewState& state) {
  RECT client{};
  GetClientRect(window, &client);
  return std::max(1, static_cast<int>((client.bottom - headerHeight(window, state)) / rowHeight(state)));
}

// Gives 0 by 0 without a normal image list. The icon view's label then starts just below the top
// of the cell.
SIZE normalImageSize(const ListViewState& state) {
  int width = 0;
  int height = 0;
  if (state.lists[LVSIL_NORMAL]) ImageList_GetIconSize(state.lists[LVSIL_NORMAL], &width, &height);
  return SIZE{width, height};
}

// The default room of an icon: the system's spacing, widened for larger
// pictures (thumbnails) with a line of label under them.
SIZE defaultIconSpacing(const ListViewState& state) {
  // Each axis takes the larger of the system's spacing and the picture's need. With a system
  // spacing of 75, a picture 96 wide asks for 96 + 12 = 108 and wins, while one 32 wide asks for
  // 44 and the cell stays 75 wide.
  const SIZE image = normalImageSize(state);
  return SIZE{std::max(GetSystemMetrics(SM_CXICONSPACING), static_cast<int>(image.cx) + 12),
              std::max(GetSystemMetrics(SM_CYICONSPACING), static_cast<int>(image.cy) + fontHeight(state.font) + 12)};
}

// Each axis falls back on its own, so a caller can set the width between icons and leave the
// height at its default.
SIZE iconSpacing(const ListViewState& state) {
  const SIZE fallback = defaultIconSpacing(state);
  return SIZE{state.spacing.cx > 0 ? state.spacing.cx : fallback.cx,
              state.spacing.cy > 0 ? state.spacing.cy : fallback.cy};
}

// The cell of an item laid out as an icon: the icon spacing, or for small
// icons the small picture and the widest label beside it.
SIZE iconCell(HWND window, const ListViewState& state) {
  if (viewOf(window) == LVS_ICON) return iconSpacing(state);
  int imageWidth = 0;
  int imageHeight = 0;
  if (state.lists[LVSIL_SMALL]) ImageList_GetIconSize(state.lists[LVSIL_SMALL], &imageWidth, &imageHeight);
  // Every label is measured on each call, and call-back labels ask the parent again. In the small
  // icon view itemBounds comes through here too, so a loop over item bounds repeats this whole
  // pass for each item.
  int widest = 0;
  for (int i = 0; i < count(state); ++i)
    widest = std::max<int>(widest, textExtent(state.font, textOfItem(window, state, i, 0)).cx);
  // A picture 16 wide and a widest label of 50 give 16 + 2 + 50 + 8 = 76. The lower limit of half
  // the icon spacing keeps the cell usable when there are no items or labels are empty; itemBounds
  // divides by this width.
  return SIZE{std::max(imageWidth + 2 + widest + 8, GetSystemMetrics(SM_CXICONSPACING) / 2), rowHeight(state)};
}

bool checkBoxes(const ListViewState& state) { return (state.extended & LVS_EX_CHECKBOXES) != 0; }

// The width before an item's label: its check box and its picture.
int iconWidth(HWND window, const ListViewState& state) {
  // Follows the steps by which paint moves its left edge: a margin of 2, then 16 for a check box,
  // then the picture and 2 more. Check boxes with pictures 16 wide give 2 + 16 + 16 + 2 = 36.
  // Change both together, or label rectangles and edit boxes no longer line up with the drawn
  // text.
  int width = 2;
  if (checkBoxes(state)) width += 16;
  HIMAGELIST images = viewOf(window) == LVS_ICON ? state.lists[LVSIL_NORMAL] : state.lists[LVSIL_SMALL];
  int imageWidth = 0;
  int imageHeight = 0;
  if (images && ImageList_GetIconSize(images, &imageWidth, &imageHeight)) width += imageWidth + 2;
  return width;
}

// In the icon view the picture sits centred at the top of an item's cell,
// its label under it.
RECT pictureOfIcon(const ListViewState& state, const RECT& bounds) {
  // paint, hitTest and LVM_GETITEMRECT share this, so the picture drawn is the picture hit. In a
  // cell 75 wide a picture 32 wide starts (75 - 32) / 2 = 21 from the cell's left.
  const SIZE image = normalImageSize(state);
  const LONG left = bounds.left + (bounds.right - bounds.left - image.cx) / 2;
  return RECT{left, bounds.top + 2, left + image.cx, bounds.top + 2 + image.cy};
}

// An item's bounds in client coordinates.
RECT itemBounds(HWND window, const ListViewState& state, int index) {
  // The index is not checked here. The result can lie outside the client area: callers such as
  // ensureVisible rely on a negative top or a bottom beyond the window to see how far to scroll.
  RECT client{};
  GetClientRect(window, &client);
  if (iconLayout(window)) {
    const SIZE cell = iconCell(window, state);
    // At least one per row, which also keeps the division and remainder below defined when the
    // window is narrower than a cell. A client width of 300 with cells of 75 gives 4 per row, so
    // item 5 lands in column 1 of row 1.
    const int perRow = std::max(1, static_cast<int>(client.right / cell.cx));
    const Item& item = state.items[static_cast<std::size_t>(index)];
    POINT at = item.position;
    if (at.x < 0) at = POINT{(index % perRow) * cell.cx, (index / perRow) * cell.cy};
    // Set positions and grid positions are both kept unscrolled, so the scroll offset is taken off
    // once, here. LVM_GETITEMPOSITION adds it back.
    at.y -= state.scrollY;
    return RECT{at.x, at.y, at.x + cell.cx, at.y + cell.cy};
  }
  // With a header of 20, top at 10 and rows of 17, item 12 starts at 20 + 2 * 17 = 54. Items
  // before top get a place above the first row.
  const int y = headerHeight(window, state) + (index - state.top) * rowHeight(state);
  const int width = viewOf(window) == LVS_REPORT ? std::max<int>(totalWidth(state), 1) : client.right;
  return RECT{0, y, width, y + rowHeight(state)};
}

// Outside the report view, or for a column that does not exist, the whole item's bounds come back.
// In a report, the left edge is the sum of the widths before the column: widths of 60 and 100 put
// column 1 at 60 to 160.
RECT subItemRect(HWND window, const ListViewState& state, int index, int column) {
  RECT bounds = itemBounds(window, state, index);
  if (viewOf(window) != LVS_REPORT || column < 0 || column >= static_cast<int>(state.columns.size())) return bounds;
  int x = 0;
  for (int i = 0; i < column; ++i) x += state.columns[static_cast<std::size_t>(i)].width;
  return RECT{x, bounds.top, x + state.columns[static_cast<std::size_t>(column)].width, bounds.bottom};
}

// Returns a copy of the text, so it stays good after the parent's buffer or the item is gone. The
// index must be valid; a sub-item that was never set reads as empty. For a call-back label this
// runs the parent's code.
std::string textOfItem(HWND window, const ListViewState& state, int index, int subItem) {
  const Item& item = state.items[static_cast<std::size_t>(index)];
  if (subItem == 0 && item.textCallback) {
    NMLVDISPINFOA info{};
    char buffer[260] = {};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof buffer;
    info.item.lParam = item.param;
    notifyParent(window, info.hdr, LVN_GETDISPINFOA);
    // The parent may fill the buffer or point pszText at a string of its own. If it leaves a null
    // pointer or the call-back marker there, the marker must not be read as a string, and the
    // buffer is used instead.
    return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? info.item.pszText : buffer;
  }
  if (subItem < 0 || subItem >= static_cast<int>(item.texts.size())) return {};
  return item.texts[static_cast<std::size_t>(subItem)];
}

// Fills the NMLISTVIEW for the notifications about items and returns the parent's answer. An index
// of -1 stands for no single item, as in LVN_COLUMNCLICK and LVN_DELETEALLITEMS. The point sent is
// where the cursor is now, in client coordinates.
LRESULT notifyItem(HWND window, int index, UINT code, UINT newState = 0, UINT oldState = 0, UINT changed = 0,
                   LPARAM param = 0, int subItem = 0) {
  NMLISTVIEW notice{};
  notice.iItem = index;
  notice.iSubItem = subItem;
  notice.uNewState = newState;
  notice.uOldState = oldState;
  notice.uChanged = changed;
  notice.lParam = param;
  GetCursorPos(&notice.ptAction);
  ScreenToClient(window, &notice.ptAction);
  return notifyParent(window, notice.hdr, code);
}

// Changes an item's state with LVN_ITEMCHANGING and LVN_ITEMCHANGED; false
// when the parent refused it.
bool setState(HWND window, ListViewState& state, int index, UINT value, UINT mask) {
  Item& item = state.items[static_cast<std::size_t>(index)];
  const UINT old = item.state;
  // Bits outside the mask keep their value. An item that is focused and selected (3), given value
  // 0 with mask LVIS_SELECTED (2), becomes 1 and stays focused.
  const UINT updated = (old & ~mask) | (value & mask);
  // A change that changes nothing counts as success and is not announced, so callers can clear a
  // state over the whole list without flooding the parent.
  if (updated == old) return true;
  if (notifyItem(window, index, LVN_ITEMCHANGING, updated, old, LVIF_STATE, item.param)) return false;
  // The parent may have removed items meanwhile.
  if (!valid(state, index)) return false;
  // Indexed afresh, because the reference taken above may dangle once the parent has had control.
  state.items[static_cast<std::size_t>(index)].state = updated;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  // Sent after the new state is stored, so a parent that reads the item back in its handler sees
  // the new value.
  notifyItem(window, index, LVN_ITEMCHANGED, updated, old, LVIF_STATE,
             state.items[static_cast<std::size_t>(index)].param);
  return true;
}

// Applies a state to one item or (index -1) to all, keeping the single
// focus and, with LVS_SINGLESEL, the single selection.
void applyState(HWND window, ListViewState& state, int index, UINT value, UINT mask) {
  if (index == -1) {
    // The count is read again on each pass, since the parent may remove items while it hears of
    // the changes.
    for (int i = 0; i < count(state); ++i) setState(window, state, i, value, mask);
    return;
  }
  if (!valid(state, index)) return;
  // The other items lose the focus before this one gains it, so the parent hears of the loss first
  // and nextItem, which returns the first match, does not find an older focus.
  if ((mask & LVIS_FOCUSED) && (value & LVIS_FOCUSED))
    for (int i = 0; i < count(state); ++i)
      if (i != index && (state.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
        setState(window, state, i, 0, LVIS_FOCUSED);
  // Needed only under LVS_SINGLESEL. Without that style a program may add to the selection item by
  // item.
  if ((mask & LVIS_SELECTED) && (value & LVIS_SELECTED) && (styleOf(window) & LVS_SINGLESEL))
    for (int i = 0; i < count(state); ++i)
      if (i != index && (state.items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
        setState(window, state, i, 0, LVIS_SELECTED);
  setState(window, state, index, value, mask);
}

// Icon views scroll their rows by pixels, within the rows there are.
int iconScrollLimit(HWND window, const ListViewState& state) {
  // Must come first: the bounds of the last item are asked for below, and an empty list has none.
  if (count(state) == 0) return 0;
  RECT client{};
  GetClientRect(window, &client);
  const RECT last = itemBounds(window, state, count(state) - 1);
  // Adding scrollY turns the last item's bottom back into an unscrolled coordinate. With its
  // bottom at 400 after scrolling by 100, in a window 300 high, the limit is 400 + 100 - 300 =
  // 200, whatever the present offset is.
  return std::max(0, static_cast<int>(last.bottom + state.scrollY - client.bottom));
}

// The icon views' scrolling goes through here, so scrollY is held to the range as it is set.
// Callers may pass any target, negative ones included, and a target that changes nothing causes no
// repaint.
void scrollIconsTo(HWND window, ListViewState& state, int y) {
  const int wanted = std::clamp(y, 0, iconScrollLimit(window, state));
  if (wanted == state.scrollY) return;
  state.scrollY = wanted;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
}

// Scrolls by the least amount that brings the item in, and does nothing for an invalid index.
void ensureVisible(HWND window, ListViewState& state, int index) {
  if (!valid(state, index)) return;
  if (iconLayout(window)) {
    RECT client{};
    GetClientRect(window, &client);
    const RECT bounds = itemBounds(window, state, index);
    // An item whose top is at -30 lowers scrollY by 30. One that ends at 350 in a window 300 high
    // raises it by 50.
    if (bounds.top < 0) scrollIconsTo(window, state, state.scrollY + bounds.top);
    else if (bounds.bottom > client.bottom) scrollIconsTo(window, state, state.scrollY + bounds.bottom - client.bottom);
    return;
  }
  // An item above the window becomes the first row, one below becomes the last: with 10 rows, top
  // at 0 and index 12, top becomes 12 - 10 + 1 = 3 and rows 3 to 12 show.
  const int rows = visibleRows(window, state);
  if (index < state.top) state.top = index;
  else if (index >= state.top + rows) state.top = index - rows + 1;
  InvalidateRect(window, nullptr, TRUE);
}

// A click of the user on an item: it alone gets selected and focused
// (Ctrl adds or takes it away, Shift extends from the mark).
void userSelect(HWND window, ListViewState& state, int index, bool control, bool shift) {
  // Mouse clicks, the arrow and paging keys and kSelectAsUser share this path, so they send the
  // same notifications and keep the same rules.
  if (!valid(state, index)) return;
  const bool single = (styleOf(window) & LVS_SINGLESEL) != 0;
  if (!single && control) {
    // Ctrl is tested before Shift, so with both held the item is toggled. The focus moves to the
    // item even when its selection is taken away.
    const bool selected = (state.items[static_cast<std::size_t>(index)].state & LVIS_SELECTED) != 0;
    applyState(window, state, index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else if (!single && shift && valid(state, state.mark)) {
    // The mark may lie on either side of the clicked item: mark 5 and index 2 select items 2 to 5,
    // just as mark 2 and index 5 do. Items outside the range lose their selection.
    const int low = std::min(state.mark, index);
    const int high = std::max(state.mark, index);
    for (int i = 0; i < count(state); ++i)
      setState(window, state, i, (i >= low && i <= high) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    applyState(window, state, index, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    // The others are cleared before this item is selected. The clicked item is passed over, so
    // clicking an item that is already selected does not report it as deselected and selected
    // again.
    for (int i = 0; i < count(state); ++i)
      if (i != index) setState(window, state, i, 0, LVIS_SELECTED);
    applyState(window, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // Shift leaves the mark in place, so several Shift clicks in a row all extend from the same
  // item.
  if (!shift) state.mark = index;
  ensureVisible(window, state, index);
}

// Goes through setState, so the parent hears of the change and can refuse it.
void toggleCheck(HWND window, ListViewState& state, int index) {
  if (!valid(state, index) || !checkBoxes(state)) return;
  const UINT image = (state.items[static_cast<std::size_t>(index)].state & LVIS_STATEIMAGEMASK) >> 12;
  // Image 2 (checked) goes to 1, and anything else goes to 2, so an item without a state image
  // becomes checked. The macro shifts the index up by 12 bits: 2 becomes 0x2000.
  setState(window, state, index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// Returns the first item that contains the point, or -1 with LVHT_NOWHERE. The flag tells the part
// that was hit, and the mouse handler uses it to tell a click on a check box from one on the
// label.
int hitTest(HWND window, const ListViewState& state, POINT point, UINT& flags, int* subItem = nullptr) {
  flags = LVHT_NOWHERE;
  if (subItem) *subItem = 0;
  // Rows before top are scrolled out, and their computed bounds can fall under the header, so they
  // are passed over. The icon views do not use top and start from 0.
  for (int i = iconLayout(window) ? 0 : state.top; i < count(state); ++i) {
    const RECT bounds = itemBounds(window, state, i);
    if (!PtInRect(&bounds, point)) continue;
    flags = LVHT_ONITEMLABEL;
    if (viewOf(window) == LVS_ICON) {
      const RECT picture = pictureOfIcon(state, bounds);
      if (PtInRect(&picture, point)) flags = LVHT_ONITEMICON;
    } else if (checkBoxes(state) && point.x < bounds.left + 16) flags = LVHT_ONITEMSTATEICON;
    else if (state.lists[LVSIL_SMALL] && point.x < bounds.left + 20) flags = LVHT_ONITEMICON;
    if (subItem)
      for (int column = 0; column < static_cast<int>(state.columns.size()); ++column) {
        const RECT cell = subItemRect(window, state, i, column);
        if (point.x >= cell.left && point.x < cell.right) *subItem = column;
      }
    return i;
  }
  return -1;
}

// Ignores the case of ASCII letters only. It gives -1, 0 or 1, which insertItem tests by sign.
int compareTexts(const std::string& a, const std::string& b) {
  const std::string left = toLowerAscii(a);
  const std::string right = toLowerAscii(b);
  return left < right ? -1 : left > right ? 1 : 0;
}

int insertItem(HWND window, ListViewState& state, const LVITEMA& request) {
  // An item is created by its main text alone; further sub-items are added to an existing item
  // with setItem.
  if (request.iSubItem != 0) return -1;
  Item item;
  if (request.mask & LVIF_TEXT) {
    // The call-back marker is a special pointer value, not a string, so it has to be recognised
    // before the text is read.
    item.textCallback = request.pszText == LPSTR_TEXTCALLBACKA;
    if (!item.textCallback && request.pszText) item.texts[0] = request.pszText;
  }
  if (request.mask & LVIF_IMAGE) item.images[0] = request.iImage;
  if (request.mask & LVIF_PARAM) item.param = request.lParam;
  if (request.mask & LVIF_STATE) item.state = request.state & request.stateMask;
  if (request.mask & LVIF_INDENT) item.indent = request.iIndent;
  // With check boxes on, a new item starts with state image 1, unchecked, unless the caller gave
  // it a state image of its own.
  if (checkBoxes(state) && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
  // An index past the end appends, and a negative one inserts at the front.
  int at = std::clamp(request.iItem, 0, count(state));
  const DWORD style = styleOf(window);
  // A sorting style overrides the index the caller asked for.
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool descending = (style & LVS_SORTDESCENDING) != 0;
    at = 0;
    while (at < count(state)) {
      const int order = compareTexts(state.items[static_cast<std::size_t>(at)].texts[0], item.texts[0]);
      // Stops at the first item that belongs after the new one, so an item equal to existing ones
      // goes behind them. Inserting "b" between "a" and "c" passes "a" and stops at "c", at index
      // 1.
      if (descending ? order < 0 : order > 0) break;
      ++at;
    }
  }
  state.items.insert(state.items.begin() + at, std::move(item));
  // Items from this place on have moved down by one, and the mark follows its item. A mark of -1
  // is below any insertion index and stays.
  if (state.mark >= at) ++state.mark;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  notifyItem(window, at, LVN_INSERTITEM);
  return at;
}

bool setItem(HWND window, ListViewState& state, const LVITEMA& request) {
  // Unlike insertItem, this takes sub-items; one that has no text or image yet gets its place made
  // below.
  if (!valid(state, request.iItem) || request.iSubItem < 0) return false;
  Item& item = state.items[static_cast<std::size_t>(request.iItem)];
  const auto sub = static_cast<std::size_t>(request.iSubItem);
  if (item.texts.size() <= sub) item.texts.resize(sub + 1);
  // New places are filled with -1, which getItem also reports for a sub-item that has no image
  // entry.
  if (item.images.size() <= sub) item.images.resize(sub + 1, -1);
  if (request.mask & LVIF_TEXT) {
    if (sub == 0) item.textCallback = request.pszText == LPSTR_TEXTCALLBACKA;
    // A null text leaves the stored one as it is, and the call-back marker is never copied as a
    // string.
    if (request.pszText && request.pszText != LPSTR_TEXTCALLBACKA) item.texts[sub] = request.pszText;
  }
  if (request.mask & LVIF_IMAGE) item.images[sub] = request.iImage;
  // The parameter and the indent belong to the whole item, so a request for another sub-item does
  // not touch them.
  if (sub == 0) {
    if (request.mask & LVIF_PARAM) item.param = request.lParam;
    if (request.mask & LVIF_INDENT) item.indent = request.iIndent;
  }
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  // The state comes last because it notifies the parent, which may delete the item; the reference
  // above is not used after this.
  if (sub == 0 && (request.mask & LVIF_STATE))
    applyState(window, state, request.iItem, request.state, request.stateMask);
  return true;
}

bool getItem(HWND window, ListViewState& state, LVITEMA& request) {
  if (!valid(state, request.iItem) || request.iSubItem < 0) return false;
  const Item& item = state.items[static_cast<std::size_t>(request.iItem)];
  if ((request.mask & LVIF_TEXT) && request.pszText && request.cchTextMax > 0)
    copyText(textOfItem(window, state, request.iItem, request.iSubItem), request.pszText,
             static_cast<std::size_t>(request.cchTextMax));
  // A sub-item that never got an image answers -1, without growing the vector.
  if (request.mask & LVIF_IMAGE)
    request.iImage = static_cast<std::size_t>(request.iSubItem) < item.images.size()
                         ? item.images[static_cast<std::size_t>(request.iSubItem)]
                         : -1;
  if (request.mask & LVIF_PARAM) request.lParam = item.param;
  // The caller gets only the bits named in stateMask; with a mask of 0 the state reads as 0.
  if (request.mask & LVIF_STATE) request.state = item.state & request.stateMask;
  if (request.mask & LVIF_INDENT) request.iIndent = item.indent;
  return true;
}

void deleteItem(HWND window, ListViewState& state, int index) {
  // Sent while the item still exists, with its parameter, so the parent can read the item and
  // release what the parameter refers to. The caller must pass a valid index, since the item is
  // read before the check below.
  notifyItem(window, index, LVN_DELETEITEM, 0, 0, 0, state.items[static_cast<std::size_t>(index)].param);
  // The parent may have deleted items while it was notified, so the index is checked again before
  // the erase.
  if (!valid(state, index)) return;
  state.items.erase(state.items.begin() + index);
  // With the mark at 5, deleting item 2 moves it to 4, and deleting item 5 itself leaves no mark.
  if (state.mark > index) --state.mark;
  else if (state.mark == index) state.mark = -1;
  // Keeps top on an existing row when the end of the list goes away, and at 0 once the list is
  // empty.
  state.top = std::min(state.top, std::max(0, count(state) - 1));
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
}

int findItem(HWND window, const ListViewState& state, int start, const LVFINDINFOA& find) {
  const int total = count(state);
  if (total == 0) return -1;
  // The search begins after the start item; any negative start begins at item 0.
  const int first = start < 0 ? 0 : start + 1;
  // Wrapping looks at each item once, with the start item last: of 5 items with start 3 the order
  // is 4, 0, 1, 2, 3. Without wrapping only item 4 is looked at. A start past the end leaves a
  // span of 0.
  const int span = (find.flags & LVFI_WRAP) ? total : total - std::min(first, total);
  for (int n = 0; n < span; ++n) {
    const int index = (first + n) % total;
    const Item& item = state.items[static_cast<std::size_t>(index)];
    // A search by parameter ignores any text in the request.
    if (find.flags & LVFI_PARAM) {
      if (item.param == find.lParam) return index;
      continue;
    }
    if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.psz) {
      const std::string text = toLowerAscii(textOfItem(window, state, index, 0));
      const std::string wanted = toLowerAscii(find.psz);
      // A partial search matches the beginning of the label, not any place within it; otherwise
      // the whole label must be equal. Case is ignored for ASCII letters.
      if ((find.flags & LVFI_PARTIAL) ? text.compare(0, wanted.size(), wanted) == 0 : text == wanted) return index;
    }
  }
  return -1;
}

int nextItem(const ListViewState& state, int start, UINT flags) {
  // The caller's start is -1 (from the beginning) or an item.
  if (start < -1 || start >= count(state)) return -1;
  // An item must have all the wanted bits, so asking for focused and selected finds only an item
  // that is both. With none of these flags wanted is 0, any item matches, and the result is simply
  // the neighbour of start.
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  if (flags & LVNI_ABOVE) {
    for (int i = start - 1; i >= 0; --i)
      if ((state.items[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
    return -1;
  }
  for (int i = start + 1; i < count(state); ++i)
    if ((state.items[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  return -1;
}

// ------------------------------------------------------ label editing
// An edit box over the item's label: Enter keeps the text, Escape drops it,
// the focus leaving keeps it. The parent hears LVN_BEGINLABELEDITA once the
// box exists (a nonzero answer refuses the edit) and LVN_ENDLABELEDITA with
// the text (null when dropped); a nonzero answer to that sets the item's
// own text (not a text the parent gives by call-back).
constexpr char kEditParentProp[] = "PNQT.ListEditParent";
// Holds the box's former window procedure, to which labelEditProc passes what it does not handle
// itself.
constexpr char kEditProcProp[] = "PNQT.ListEditProc";

void endLabelEdit(HWND window, ListViewState& state, bool keep) {
  // Several events can end one edit: a key, the focus leaving, a message. The first one to arrive
  // does the work, and the later ones return here.
  if (!state.edit || state.editEnding) return;
  state.editEnding = true;
  HWND edit = state.edit;
  const int index = state.editItem;
  char text[MAX_PATH * 2] = {};
  GetWindowTextA(edit, text, sizeof text);
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  // A null text tells the parent that the edit was dropped.
  info.item.pszText = keep ? text : nullptr;
  info.item.cchTextMax = keep ? static_cast<int>(sizeof text) : 0;
  if (valid(state, index)) info.item.lParam = state.items[static_cast<std::size_t>(index)].param;
  // Cleared before the parent is told. From here labelEditProc no longer takes the box for an open
  // edit, so losing the focus, now or in DestroyWindow, does not end it a second time. The local
  // copies carry on.
  state.edit = nullptr;
  state.editItem = -1;
  // The parent hears the end while the box still shows; it goes after.
  const LRESULT accepted = notifyParent(window, info.hdr, LVN_ENDLABELEDITA);
  // The index is checked again, because the parent may have deleted the item in its handler.
  if (accepted && keep && valid(state, index) && !state.items[static_cast<std::size_t>(index)].textCallback) {
    state.items[static_cast<std::size_t>(index)].texts[0] = text;
    InvalidateRect(window, nullptr, TRUE);
    noteWindowChange();
  }
  DestroyWindow(edit);
  state.editEnding = false;
}

// Stands in front of the edit control's own procedure. It steps in only while the list names this
// box as its open edit; before that, and after the edit has ended, messages go straight on.
LRESULT CALLBACK labelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(edit, kEditProcProp));
  HWND list = static_cast<HWND>(GetPropA(edit, kEditParentProp));
  ListViewState* state = list ? stateOf<ListViewState>(list) : nullptr;
  if (state && state->edit == edit) {
    // Inside a dialog this keeps the dialog manager from taking Enter and Escape for its default
    // and cancel buttons.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      // This destroys the box, so the message must not be passed on to its old procedure
      // afterwards.
      endLabelEdit(list, *state, wParam == VK_RETURN);
      SetFocus(list);
      return 0;
    }
    // The key presses were dealt with as WM_KEYDOWN; their characters are swallowed, since a
    // single-line edit would only beep at them.
    if (message == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
    if (message == WM_KILLFOCUS) {
      // The old procedure has to see the loss of focus first, because endLabelEdit destroys the
      // box. Its result is kept to be returned after that.
      const LRESULT result = CallWindowProcA(previous, edit, message, wParam, lParam);
      endLabelEdit(list, *state, true);
      return result;
    }
  }
  return previous ? CallWindowProcA(previous, edit, message, wParam, lParam) : DefWindowProcA(edit, message, wParam, lParam);
}

HWND beginLabelEdit(HWND window, ListViewState& state, int index) {
  if (!valid(state, index) || !(styleOf(window) & LVS_EDITLABELS)) return nullptr;
  // Only one label is edited at a time; starting another keeps the text of the open one, as
  // leaving it would.
  if (state.edit) endLabelEdit(window, state, true);
  RECT label{};
  // LVM_GETITEMRECT reads the wanted part from the rectangle's left field and then overwrites it
  // with the answer.
  label.left = LVIR_LABEL;
  SendMessageA(window, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label));
  // The box gets room for its border around a line of text even when the row is lower than that;
  // the width below is at least 40 for the same kind of reason, so a short label still leaves
  // space to type.
  label.bottom = std::max<LONG>(label.bottom, label.top + fontHeight(state.font) + 6);
  const std::string text = textOfItem(window, state, index, 0);
  HWND edit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, label.left,
                              label.top, std::max<LONG>(label.right - label.left, 40), label.bottom - label.top, window,
                              nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), nullptr);
  if (!edit) return nullptr;
  if (state.font) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), 0);
  SetPropA(edit, kEditParentProp, window);
  SetPropA(edit, kEditProcProp,
           reinterpret_cast<HANDLE>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(labelEditProc))));
  // Set before the parent is asked, so that LVM_GETEDITCONTROL already returns the box inside the
  // LVN_BEGINLABELEDITA handler.
  state.edit = edit;
  state.editItem = index;
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.lParam = state.items[static_cast<std::size_t>(index)].param;
  // The edit is off if the parent refuses it or has destroyed the box meanwhile. The state is
  // cleared before the box goes, so no LVN_ENDLABELEDITA follows for an edit that never began.
  if (notifyParent(window, info.hdr, LVN_BEGINLABELEDITA) || !IsWindow(edit)) {
    state.edit = nullptr;
    state.editItem = -1;
    if (IsWindow(edit)) DestroyWindow(edit);
    return nullptr;
  }
  // The whole text chosen, so that typing replaces it.
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  return edit;
}

// Draws the rows from the top one down, with custom draw calls around each. Measures come from the
// same functions as the hit tests, so what is drawn and what is clicked agree.
void paint(HWND window, HDC dc, ListViewState& state) {
  RECT client{};
  GetClientRect(window, &client);
  // The header child paints the titles.
  const int header = headerHeight(window, state);
  // Keeps the fill and the rows off the strip where the titles are.
  if (header) IntersectClipRect(dc, 0, header, client.right, client.bottom);
  const COLORREF background = state.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : state.background;
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state.font));
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  const bool fullRow = (state.extended & LVS_EX_FULLROWSELECT) != 0;
  // The highlight disappears while the list lacks the focus, unless LVS_SHOWSELALWAYS is set. The
  // items stay selected all the same.
  const bool showSelection = state.focused || (styleOf(window) & LVS_SHOWSELALWAYS);
  CustomDraw custom(window, dc, client);
  for (int i = iconLayout(window) ? 0 : state.top; i < count(state) && !custom.skipAll(); ++i) {
    const RECT bounds = itemBounds(window, state, i);
    if (bounds.top >= client.bottom) break;
    const Item& item = state.items[static_cast<std::size_t>(i)];
    const bool selected = (item.state & LVIS_SELECTED) && showSelection;
    // The parent is told the real selection here, even when the highlight is not being shown.
    const UINT drawState = ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                           ((state.focused && (item.state & LVIS_FOCUSED)) ? CDIS_FOCUS : 0u) |
                           (enabled ? 0u : CDIS_DISABLED);
    // Taken from the list's colours anew for each item, so a colour changed for one item in
    // beforeItem does not carry over to the next.
    COLORREF itemText = state.text;
    COLORREF itemBackground = state.textBackground;
    if (!custom.beforeItem(static_cast<DWORD_PTR>(i), drawState, item.param, bounds, itemText, itemBackground))
      continue;
    // A report without columns still draws one cell, the label across the item's bounds.
    const int columns = viewOf(window) == LVS_REPORT ? std::max<int>(1, static_cast<int>(state.columns.size())) : 1;
    for (int column = 0; column < columns; ++column) {
      RECT cell =
          viewOf(window) == LVS_REPORT && !state.columns.empty() ? subItemRect(window, state, i, column) : bounds;
      int left = cell.left + 2;
      const bool icon = viewOf(window) == LVS_ICON;
      if (icon) {
        const RECT picture = pictureOfIcon(state, cell);
        if (state.lists[LVSIL_NORMAL] && item.images[0] >= 0)
          ImageList_Draw(state.lists[LVSIL_NORMAL], item.images[0], dc, picture.left, picture.top, ILD_NORMAL);
        // The label begins under the picture, at the same distance that LVM_GETITEMRECT reports
        // for LVIR_LABEL.
        cell.top = picture.bottom + 2;
      } else if (column == 0) {
        if (checkBoxes(state)) {
          // A box 13 by 13, centred in the row: in a row 17 high it starts 2 below the top.
          RECT box{left, cell.top + (cell.bottom - cell.top - 13) / 2, left + 13, 0};
          box.bottom = box.top + 13;
          const UINT image = (item.state & LVIS_STATEIMAGEMASK) >> 12;
          DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (image == 2 ? DFCS_CHECKED : 0) | DFCS_FLAT);
          left += 16;
        }
        HIMAGELIST images = viewOf(window) == LVS_ICON ? state.lists[LVSIL_NORMAL] : state.lists[LVSIL_SMALL];
        if (images && item.images[0] >= 0) {
          int width = 0;
          int height = 0;
          ImageList_GetIconSize(images, &width, &height);
          ImageList_Draw(images, item.images[0], dc, left, cell.top + (cell.bottom - cell.top - height) / 2,
                         ILD_NORMAL);
          left += width + 2;
        }
      }
      RECT label{left, cell.top, cell.right - 2, cell.bottom};
      const std::string text = textOfItem(window, state, i, column);
      // Without full row selection only the first column is highlighted, and the other cells keep
      // their own colours.
      if (selected && (column == 0 || fullRow)) {
        RECT band = label;
        if (icon) {
          // In the icon view the band is centred under the picture and as wide as the text plus 2
          // on each side, but no wider than the cell.
          const LONG middle = (band.left + band.right) / 2;
          const LONG half = std::min<LONG>((band.right - band.left) / 2, textExtent(state.font, text).cx / 2 + 2);
          band.left = middle - half;
          band.right = middle + half;
          band.bottom = band.top + fontHeight(state.font) + 2;
        } else if (column == 0 && !fullRow) {
          band.right = std::min<LONG>(band.right, band.left + textExtent(state.font, text).cx + 4);
        }
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        // By default nothing is filled behind the text, so the list's own background shows
        // through.
        if (itemBackground != CLR_DEFAULT && itemBackground != CLR_NONE) {
          HBRUSH band = CreateSolidBrush(itemBackground);
          FillRect(dc, &label, band);
          DeleteObject(band);
        }
        // A disabled list draws grey text, whatever colour the list or the parent chose.
        SetTextColor(dc, enabled ? (itemText == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : itemText)
                                 : GetSysColor(COLOR_GRAYTEXT));
      }
      const int format = viewOf(window) == LVS_REPORT && column < static_cast<int>(state.columns.size())
                             ? state.columns[static_cast<std::size_t>(column)].format
                             : LVCFMT_LEFT;
      // DT_NOPREFIX makes an ampersand in a label show as itself instead of underlining the next
      // letter.
      DrawTextA(dc, text.c_str(), -1, &label,
                DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | (icon ? DT_CENTER | DT_TOP : DT_VCENTER) |
                    (format == LVCFMT_RIGHT    ? DT_RIGHT
                     : format == LVCFMT_CENTER ? DT_CENTER
                                               : 0));
    }
    if (state.focused && (item.state & LVIS_FOCUSED)) {
      RECT focus = bounds;
      DrawFocusRect(dc, &focus);
    }
    if ((state.extended & LVS_EX_GRIDLINES) && viewOf(window) == LVS_REPORT) {
      RECT line{0, bounds.bottom - 1, totalWidth(state), bounds.bottom};
      FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
    }
    // Closes the step opened by beforeItem. An item that beforeItem turned down has left the loop
    // body already and does not reach this.
    custom.afterItem();
  }
  SelectObject(dc, oldFont);
}

}  // namespace

// Dispatches the window's messages. Shared item control handling comes first, then the LVM_*
// messages, then mouse, keys and painting. Until a state is attached to the window, and again
// without one, messages get the default treatment.
LRESULT listViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListViewState* state = stateOf<ListViewState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_SETFONT && state->header) {
    // The header takes the same font, and since its height may change the layout is done again.
    // The message then goes on, so the code below sees it as well.
    SendMessageA(state->header, WM_SETFONT, wParam, lParam);
    layOutHeader(window, *state);
  }
  if (LRESULT result = 0; itemControlMessage(window, *state, message, wParam, lParam, result)) return result;
  // The cast through a signed type keeps an index of -1 intact, which several messages use for all
  // items or none. For messages whose wParam is not an index the value is simply not used.
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case WM_CREATE:
      // Created without WS_VISIBLE and with no size; layOutHeader gives it its place and shows it
      // if the view calls for it.
      state->header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | HDS_HORZ, 0, 0, 0, 0, window, nullptr,
                                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), nullptr);
      layOutHeader(window, *state);
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
      layOutHeader(window, *state);
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHEADERA*>(lParam);
      // Only the header's notifications are passed on; those of other children, such as the
      // label's edit box, end here.
      if (!notice || !state->header || notice->hdr.hwndFrom != state->header) return 0;
      // The header's notifications go on to the list's parent, which may
      // refuse a change (HDN_ITEMCHANGINGA) or sort on a click.
      const LRESULT answer = SendMessageA(parentOf(window), WM_NOTIFY, wParam, lParam);
      if (notice->hdr.code == HDN_ITEMCHANGEDA && notice->pitem && notice->iItem >= 0 &&
          notice->iItem < static_cast<int>(state->columns.size())) {
        // Brings the list's copy in line with the header, whether the user dragged a divider or
        // changeColumn asked for the change.
        writeColumn(state->columns[static_cast<std::size_t>(notice->iItem)], *notice->pitem);
        InvalidateRect(window, nullptr, TRUE);
      } else if (notice->hdr.code == HDN_ITEMCLICKA) {
        // The column travels in the sub-item field, with -1 as the item.
        notifyItem(window, -1, LVN_COLUMNCLICK, 0, 0, 0, 0, notice->iItem);
      }
      // The header gets the parent's own answer, which is how a refusal of HDN_ITEMCHANGINGA
      // reaches it.
      return answer;
    }
    case LVM_INSERTITEMA:
      return lParam ? insertItem(window, *state, *reinterpret_cast<const LVITEMA*>(lParam)) : -1;
    case LVM_SETITEMA:
      return lParam && setItem(window, *state, *reinterpret_cast<const LVITEMA*>(lParam)) ? TRUE : FALSE;
    case LVM_GETITEMA:
      return lParam && getItem(window, *state, *reinterpret_cast<LVITEMA*>(lParam)) ? TRUE : FALSE;
    case LVM_SETITEMTEXTA: {
      if (!lParam) return FALSE;
      // Works on a copy, because this message carries the index in wParam and only the text
      // counts; the caller's structure stays as it was.
      LVITEMA request = *reinterpret_cast<const LVITEMA*>(lParam);
      request.iItem = index;
      request.mask = LVIF_TEXT;
      return setItem(window, *state, request) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTA: {
      if (!lParam || !valid(*state, index)) return 0;
      auto& request = *reinterpret_cast<LVITEMA*>(lParam);
      const std::string text = textOfItem(window, *state, index, request.iSubItem);
      if (!request.pszText || request.cchTextMax <= 0) return 0;
      return copyText(text, request.pszText, static_cast<std::size_t>(request.cchTextMax));
    }
    case LVM_SETITEMSTATE: {
      if (!lParam) return FALSE;
      const auto& request = *reinterpret_cast<const LVITEMA*>(lParam);
      if (index != -1 && !valid(*state, index)) return FALSE;
      applyState(window, *state, index, request.state, request.stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      if (!valid(*state, index)) return 0;
      return state->items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam);
    case LVM_GETITEMCOUNT:
      return count(*state);
    case LVM_SETITEMCOUNT:
      // Only makes room ahead of many insertions; the number of items does not change.
      state->items.reserve(static_cast<std::size_t>(std::max(index, 0)));
      return TRUE;
    case LVM_DELETEITEM:
      if (!valid(*state, index)) return FALSE;
      deleteItem(window, *state, index);
      return TRUE;
    case LVM_DELETEALLITEMS: {
      // The parent may take every deletion at once (a nonzero answer).
      const bool quiet = notifyItem(window, -1, LVN_DELETEALLITEMS) != 0;
      // Deletes from the end, so no remaining item changes its index while the parent hears of the
      // deletions one by one.
      while (!state->items.empty()) {
        if (quiet) state->items.pop_back();
        else deleteItem(window, *state, count(*state) - 1);
      }
      state->top = 0;
      state->mark = -1;
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    }
    case LVM_GETNEXTITEM:
      return nextItem(*state, index, static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state->items.begin(), state->items.end(),
                           [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK:
      return state->mark;
    case LVM_SETSELECTIONMARK: {
      const int previous = state->mark;
      // Stored unchecked; userSelect tests the mark before it extends a selection from it.
      state->mark = static_cast<int>(lParam);
      return previous;
    }
    case LVM_FINDITEMA:
      return lParam ? findItem(window, *state, index, *reinterpret_cast<const LVFINDINFOA*>(lParam)) : -1;
    case LVM_INSERTCOLUMNA: {
      if (!lParam || index < 0) return -1;
      const auto& request = *reinterpret_cast<const LVCOLUMNA*>(lParam);
      Column column;
      if (request.mask & LVCF_TEXT && request.pszText) column.text = request.pszText;
      if (request.mask & LVCF_WIDTH) column.width = request.cx;
      if (request.mask & LVCF_FMT) column.format = request.fmt & 0x3;
      column.subItem = (request.mask & LVCF_SUBITEM) ? request.iSubItem : index;
      if (request.mask & LVCF_IMAGE) column.image = request.iImage;
      // An index past the last column appends.
      const int at = std::min(index, static_cast<int>(state->columns.size()));
      // The list's column is in place before the header is told, so a notification the header
      // sends during the insertion finds matching indices.
      state->columns.insert(state->columns.begin() + at, column);
      if (state->header) {
        HDITEMA title = headerItemOf(request);
        // Width and alignment are sent even if the request lacked them, so the header starts with
        // the list's defaults, such as a width of 60.
        title.mask |= HDI_WIDTH | HDI_FORMAT;
        title.cxy = column.width;
        title.fmt = column.format | HDF_STRING;
        SendMessageA(state->header, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&title));
      }
      InvalidateRect(window, nullptr, TRUE);
      return at;
    }
    case LVM_SETCOLUMNA:
    case LVM_GETCOLUMNA: {
      if (!lParam || index < 0 || index >= static_cast<int>(state->columns.size())) return FALSE;
      auto& request = *reinterpret_cast<LVCOLUMNA*>(lParam);
      if (message == LVM_SETCOLUMNA) return changeColumn(window, *state, index, headerItemOf(request)) ? TRUE : FALSE;
      const Column& column = state->columns[static_cast<std::size_t>(index)];
      if (request.mask & LVCF_TEXT && request.pszText && request.cchTextMax > 0)
        copyText(column.text, request.pszText, static_cast<std::size_t>(request.cchTextMax));
      if (request.mask & LVCF_WIDTH) request.cx = column.width;
      if (request.mask & LVCF_FMT) request.fmt = column.format;
      if (request.mask & LVCF_SUBITEM) request.iSubItem = column.subItem;
      return TRUE;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(state->columns.size())) return FALSE;
      // Removed here and in the header by the same index; the two must stay in step.
      state->columns.erase(state->columns.begin() + index);
      if (state->header) SendMessageA(state->header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<int>(state->columns.size())) return 0;
      return state->columns[static_cast<std::size_t>(index)].width;
    case LVM_SETCOLUMNWIDTH: {
      if (index < 0 || index >= static_cast<int>(state->columns.size())) return FALSE;
      // Read as a signed 16-bit value, because the automatic widths are negative constants.
      int width = static_cast<SHORT>(LOWORD(lParam));
      if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // Sizing to the header starts from the title's width; plain automatic sizing starts from 0
        // and looks at the items only. A widest text of 80 gives a column of 80 + 12 = 92.
        int widest = width == LVSCW_AUTOSIZE_USEHEADER
                         ? textExtent(state->font, state->columns[static_cast<std::size_t>(index)].text).cx
                         : 0;
        for (int i = 0; i < count(*state); ++i)
          widest = std::max<int>(widest, textExtent(state->font, textOfItem(window, *state, i, index)).cx);
        width = widest + 12;
      }
      HDITEMA item{};
      item.mask = HDI_WIDTH;
      item.cxy = width;
      return changeColumn(window, *state, index, item) ? TRUE : FALSE;
    }
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(state->header);
    case LVM_SETIMAGELIST: {
      if (index < 0 || index > 2) return 0;
      // The previous list is handed back and not destroyed, so from here on it is the caller's to
      // deal with.
      HIMAGELIST previous = state->lists[index];
      state->lists[index] = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST:
      return index >= 0 && index <= 2 ? reinterpret_cast<LRESULT>(state->lists[index]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD previous = state->extended;
      // A mask of 0 means that all styles are replaced. Otherwise only the masked bits change:
      // styles 0x21 with mask and value 0x4 become 0x25.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      state->extended = (state->extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
      // When check boxes are switched on, items without a state image start unchecked. The state
      // is written directly, without notifying the parent of each item.
      if (checkBoxes(*state) && !(previous & LVS_EX_CHECKBOXES))
        for (auto& item : state->items)
          if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return state->extended;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      if (!lParam || !valid(*state, index)) return FALSE;
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // The same rectangle carries the question in and the answer out, so the part is read before
      // it is overwritten.
      const int part = rect->left;
      // For LVM_GETSUBITEMRECT the top field holds the column on the way in; column 0 gives the
      // bounds of the whole item.
      RECT bounds = message == LVM_GETSUBITEMRECT && rect->top > 0 ? subItemRect(window, *state, index, rect->top)
                                                                   : itemBounds(window, *state, index);
      if (viewOf(window) == LVS_ICON && message == LVM_GETITEMRECT) {
        // The picture, and the label under it.
        const RECT picture = pictureOfIcon(*state, bounds);
        if (part == LVIR_ICON) bounds = picture;
        else if (part == LVIR_LABEL) bounds.top = picture.bottom + 2;
        *rect = bounds;
        return TRUE;
      }
      // The icon (with a check box before it) and the label after it.
      const LONG iconEnd = std::min<LONG>(bounds.right, bounds.left + iconWidth(window, *state));
      if (part == LVIR_ICON) bounds.right = iconEnd;
      else if (part == LVIR_LABEL) bounds.left = iconEnd;
      *rect = bounds;
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem =
          hitTest(window, *state, info->pt, info->flags, message == LVM_SUBITEMHITTEST ? &info->iSubItem : nullptr);
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
      ensureVisible(window, *state, index);
      return TRUE;
    case LVM_GETTOPINDEX:
      return state->top;
    case LVM_GETCOUNTPERPAGE:
      return visibleRows(window, *state);
    case LVM_SCROLL:
      if (iconLayout(window)) {
        scrollIconsTo(window, *state, state->scrollY + static_cast<int>(lParam));
        return TRUE;
      }
      // The distance comes in pixels and is cut to whole rows: 40 with rows of 17 moves 2 rows,
      // and less than one row moves nothing.
      state->top =
          std::clamp(state->top + static_cast<int>(lParam) / rowHeight(*state), 0, std::max(0, count(*state) - 1));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return FALSE;
      const LPARAM sortParam = static_cast<LPARAM>(wParam);
      // A stable sort keeps items that compare equal in their present order, so sorting by one key
      // and then another keeps the first order within ties. The callback gets the items'
      // parameters, not their indices.
      std::stable_sort(state->items.begin(), state->items.end(),
                       [&](const Item& a, const Item& b) { return compare(a.param, b.param, sortParam) < 0; });
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    }
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32: {
      if (!valid(*state, index)) return FALSE;
      // The older message packs two signed 16-bit coordinates into lParam; the other passes a
      // pointer to a POINT.
      POINT at = message == LVM_SETITEMPOSITION ? POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}
                                                : *reinterpret_cast<const POINT*>(lParam);
      state->items[static_cast<std::size_t>(index)].position = at;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEMSPACING: {
      const SIZE spacing = wParam ? iconCell(window, *state) : iconSpacing(*state);
      return MAKELONG(spacing.cx, spacing.cy);
    }
    case LVM_SETICONSPACING: {
      const SIZE previous = iconSpacing(*state);
      const auto across = static_cast<short>(LOWORD(lParam));
      const auto down = static_cast<short>(HIWORD(lParam));
      // A negative distance is stored as 0, which iconSpacing reads as the default, so -1 on an
      // axis resets that axis.
      state->spacing = SIZE{across < 0 ? 0 : across, down < 0 ? 0 : down};
      InvalidateRect(window, nullptr, TRUE);
      return MAKELONG(previous.cx, previous.cy);
    }
    case LVM_GETITEMPOSITION: {
      // In view coordinates: where the item lies before any scrolling.
      if (!valid(*state, index) || !lParam) return FALSE;
      const RECT bounds = itemBounds(window, *state, index);
      *reinterpret_cast<POINT*>(lParam) = POINT{bounds.left, bounds.top + (iconLayout(window) ? state->scrollY : 0)};
      return TRUE;
    }
    case WM_VSCROLL: {
      if (!iconLayout(window)) return 0;
      // One line is one row of cells, and a page is the height of the window. The results may
      // leave the range; scrollIconsTo brings them back.
      const int line = iconCell(window, *state).cy;
      RECT client{};
      GetClientRect(window, &client);
      int y = state->scrollY;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: y -= line; break;
        case SB_LINEDOWN: y += line; break;
        case SB_PAGEUP: y -= client.bottom; break;
        case SB_PAGEDOWN: y += client.bottom; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: y = static_cast<short>(HIWORD(wParam)); break;
        case SB_TOP: y = 0; break;
        case SB_BOTTOM: y = iconScrollLimit(window, *state); break;
        default: return 0;
      }
      scrollIconsTo(window, *state, y);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // A notch away from the user scrolls a row up, as the system's lists do.
      if (!iconLayout(window)) return DefWindowProcA(window, message, wParam, lParam);
      // Movement of less than a full notch is cut to 0 by the division. A positive count means
      // away from the user and lowers scrollY.
      const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      scrollIconsTo(window, *state, state->scrollY - notches * iconCell(window, *state).cy);
      return 0;
    }
    case LVM_GETSTRINGWIDTHA:
      return lParam ? textExtent(state->font, reinterpret_cast<LPCSTR>(lParam)).cx : 0;
    case LVM_SETBKCOLOR:
      state->background = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case LVM_GETBKCOLOR:
      return state->background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : state->background;
    case LVM_SETTEXTCOLOR:
      state->text = static_cast<COLORREF>(lParam);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return state->text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : state->text;
    case LVM_SETTEXTBKCOLOR:
      state->textBackground = static_cast<COLORREF>(lParam);
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return state->textBackground;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
    case LVM_ARRANGE:
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case LVM_EDITLABELA:
      // An index of -1 cancels the open edit and drops its text.
      if (index == -1) {
        if (state->edit) endLabelEdit(window, *state, false);
        return 0;
      }
      return reinterpret_cast<LRESULT>(beginLabelEdit(window, *state, index));
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(state->edit);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Taking the focus from an open label edit ends it and keeps its text, before the click is
      // matched to an item.
      if (GetFocus() != window) SetFocus(window);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags = 0;
      int subItem = 0;
      const int hit = hitTest(window, *state, point, flags, &subItem);
      // The first press of a double click has already made the selection, so only notifications go
      // out here. NM_DBLCLK is sent off the items too, with item -1, but LVN_ITEMACTIVATE needs an
      // item.
      if (message == WM_LBUTTONDBLCLK) {
        NMITEMACTIVATE activate{};
        activate.iItem = hit;
        activate.iSubItem = subItem;
        activate.ptAction = point;
        notifyParent(window, activate.hdr, NM_DBLCLK);
        if (hit >= 0) {
          NMITEMACTIVATE item{};
          item.iItem = hit;
          notifyParent(window, item.hdr, LVN_ITEMACTIVATE);
        }
        return 0;
      }
      if (hit < 0) {
        // A click beside the items clears the selection; with Ctrl held it is kept.
        if (!(wParam & MK_CONTROL))
          for (int i = 0; i < count(*state); ++i) setState(window, *state, i, 0, LVIS_SELECTED);
      } else if (flags == LVHT_ONITEMSTATEICON && message == WM_LBUTTONDOWN) {
        // A click on the check box changes only the check and leaves selection and focus alone.
        toggleCheck(window, *state, hit);
      } else {
        userSelect(window, *state, hit, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
      }
      // Only the left button can start a drag. The capture keeps the moves and the release coming
      // when the cursor leaves the window.
      state->tracking = message == WM_LBUTTONDOWN;
      state->dragStarted = false;
      state->pressedAt = point;
      state->pressedItem = hit;
      if (state->tracking) SetCapture(window);
      NMITEMACTIVATE click{};
      click.iItem = hit;
      click.iSubItem = subItem;
      click.ptAction = point;
      notifyParent(window, click.hdr, message == WM_RBUTTONDOWN ? NM_RCLICK : NM_CLICK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state->tracking && !state->dragStarted && state->pressedItem >= 0) {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The cursor must go beyond the system's drag distance on one axis: with a distance of 4,
        // a move of 4 is still a click and one of 5 begins a drag.
        if (std::abs(point.x - state->pressedAt.x) > GetSystemMetrics(SM_CXDRAG) ||
            std::abs(point.y - state->pressedAt.y) > GetSystemMetrics(SM_CYDRAG)) {
          // Set before the parent is told, since its handler may run a drag of its own during
          // which further moves arrive.
          state->dragStarted = true;
          notifyItem(window, state->pressedItem, LVN_BEGINDRAG);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->tracking) {
        state->tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: {
      NMLVKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      // The parent hears of each key before the list acts on it, and its answer does not stop the
      // list.
      notifyParent(window, key.hdr, LVN_KEYDOWN);
      const int focus = nextItem(*state, -1, LVNI_FOCUSED);
      int target = focus < 0 ? 0 : focus;
      switch (wParam) {
        case VK_UP:
          target -= 1;
          break;
        case VK_DOWN:
          // With no focused item the target is already 0, so the first press of Down chooses the
          // first item instead of skipping it.
          target += focus < 0 ? 0 : 1;
          break;
        case VK_HOME:
          target = 0;
          break;
        case VK_END:
          target = count(*state) - 1;
          break;
        case VK_PRIOR:
          target -= visibleRows(window, *state);
          break;
        case VK_NEXT:
          target += visibleRows(window, *state);
          break;
        case VK_SPACE:
          if (checkBoxes(*state) && focus >= 0) toggleCheck(window, *state, focus);
          return 0;
        case VK_F2:
          // F2 edits the focused item's label.
          if (focus >= 0) beginLabelEdit(window, *state, focus);
          return 0;
        case VK_RETURN: {
          NMHDR header{};
          notifyParent(window, header, NM_RETURN);
          if (focus >= 0) {
            NMITEMACTIVATE item{};
            item.iItem = focus;
            notifyParent(window, item.hdr, LVN_ITEMACTIVATE);
          }
          return 0;
        }
        default:
          // Keys the list does not use (F1 asks for help) go on.
          return DefWindowProcA(window, message, wParam, lParam);
      }
      // Has to precede the clamp, whose upper limit would be -1 for an empty list.
      if (count(*state) == 0) return 0;
      // The clamp lets Up on the first item and paging past an end settle on the nearest item.
      // Ctrl and Shift act as they do in a click.
      userSelect(window, *state, std::clamp(target, 0, count(*state) - 1), GetKeyState(VK_CONTROL) < 0,
                 GetKeyState(VK_SHIFT) < 0);
      return 0;
    }
    case kSelectAsUser:
      if (!valid(*state, index)) return -1;
      userSelect(window, *state, index, false, false);
      return index;
    case kCheckAsUser:
      if (!valid(*state, index) || !checkBoxes(*state)) return -1;
      // Toggles only when the present check differs from the one asked for, so asking twice for
      // the same state sends no second notification.
      if ((((state->items[static_cast<std::size_t>(index)].state & LVIS_STATEIMAGEMASK) >> 12) == 2) != (lParam != 0))
        toggleCheck(window, *state, index);
      return index;
    case kSelectionAsUser:
      return nextItem(*state, -1, LVNI_SELECTED);
    case kItemCountAsUser:
      return count(*state);
    case kItemTextAsUser:
      if (!valid(*state, index) || !lParam) return 0;
      std::strcpy(reinterpret_cast<char*>(lParam), textOfItem(window, *state, index, 0).c_str());
      return static_cast<LRESULT>(std::strlen(reinterpret_cast<char*>(lParam)));
    case WM_ERASEBKGND:
      // Reports the background as erased; paint fills it itself, which avoids a flash between the
      // two.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // WM_PRINTCLIENT brings its own device context in wParam; for WM_PAINT a 0 is passed
      // instead.
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, dc, *state); });
    case WM_DESTROY:
      // An edit still open goes with the list, unheard.
      state->editEnding = state->edit != nullptr;
      // With no open edit recorded, labelEditProc lets the messages of the closing box pass
      // through, and the parent gets no LVN_ENDLABELEDITA.
      state->edit = nullptr;
      // The items are announced while they still exist, so the parent can release what their
      // parameters refer to.
      for (int i = 0; i < count(*state); ++i)
        notifyItem(window, i, LVN_DELETEITEM, 0, 0, 0, state->items[static_cast<std::size_t>(i)].param);
      state->items.clear();
      // Without LVS_SHAREIMAGELISTS the list owns its image lists and destroys them here; with it
      // they belong to the program and outlive the window.
      if (!(styleOf(window) & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST& list : state->lists)
          if (list) {
            ImageList_Destroy(list);
            list = nullptr;
          }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user
