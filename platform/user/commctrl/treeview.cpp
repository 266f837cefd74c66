// Tree views: items under items, expanded and collapsed, one selected (the
// caret), image lists and check boxes, the user's clicks and keys and the
// TVN_* notifications.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::user {
namespace {

// Holds a tree of items, shows the expanded part as rows and answers the tree view messages.
// TreeState owns the nodes in a map keyed by handle, while the parent, child, caret and first-row
// links are plain pointers into it, so removeNode has to clear them before it frees a node.
// visibleNodes flattens the expanded tree into a list of rows, on which painting, hit testing,
// scrolling and keyboard moves are based. Clicks, keys and messages lead to selectCaret and
// expand, which ask the parent first, then change the state, then tell it. Row lists are rebuilt
// at each use and do not outlast a change of the tree.
struct Node {
  // The number handed out as the HTREEITEM. It is not an address, so a stale handle is looked up
  // and not found rather than followed.
  std::uintptr_t id = 0;
  std::string text;
  bool textCallback = false;
  int image = 0;
  int selectedImage = 0;
  int children = 0;  // cChildren: 1 has children, I_CHILDRENCALLBACK asks
  // TVIS_* bits; bits 12 to 15 hold the state image index, which the check boxes use.
  UINT state = 0;
  LPARAM param = 0;
  Node* parent = nullptr;
  // In display order. The nodes themselves belong to TreeState's map.
  std::vector<Node*> kids;
};

struct TreeState : ItemControlState {
  std::unordered_map<std::uintptr_t, std::unique_ptr<Node>> nodes;  // by handle
  std::vector<Node*> roots;
  // Starts at 1, since 0 is the null handle, and only counts up, so a deleted item's handle is not
  // given to a later one.
  std::uintptr_t nextId = 1;
  Node* caret = nullptr;
  Node* dropHilite = nullptr;
  // The item on the top row; null starts the display at the first root.
  Node* firstVisible = nullptr;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  int indent = 19;
  // Zero means the height follows the font.
  int itemHeight = 0;
};

HTREEITEM handleOf(const Node* node) { return node ? reinterpret_cast<HTREEITEM>(node->id) : nullptr; }

// Null for a handle not in the map, which covers the null handle and deleted items.
Node* nodeOf(TreeState& state, HTREEITEM handle) {
  auto found = state.nodes.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == state.nodes.end() ? nullptr : found->second.get();
}

// A reference to the live list, so callers can erase from it; the root items have no parent and
// sit in the state's own list.
std::vector<Node*>& siblingsOf(TreeState& state, Node* node) { return node->parent ? node->parent->kids : state.roots; }

bool expanded(const Node* node) { return (node->state & TVIS_EXPANDED) != 0; }

// The visible items, top to bottom.
std::vector<Node*> visibleNodes(TreeState& state) {
  std::vector<Node*> visible;
  // Depth first, each item before its children, which gives the order on screen. It is a
  // std::function because the lambda has to call itself. Items below a collapsed one are left out,
  // whatever their own state.
  std::function<void(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& list) {
    for (Node* node : list) {
      visible.push_back(node);
      if (expanded(node)) walk(node->kids);
    }
  };
  walk(state.roots);
  return visible;
}

// Without a set height a row is the font's height plus 3, but at least 16 pixels, the size of a
// small icon.
int heightOfItem(const TreeState& state) { return state.itemHeight ? state.itemHeight : std::max(16, fontHeight(state.font) + 3); }

int depthOf(const Node* node) {
  int depth = 0;
  for (const Node* at = node->parent; at; at = at->parent) ++depth;
  return depth;
}

int firstVisibleIndex(TreeState& state, const std::vector<Node*>& visible) {
  auto at = std::find(visible.begin(), visible.end(), state.firstVisible);
  // Falls back to the first row when no first item is set or it is hidden under a collapsed one.
  return at == visible.end() ? 0 : static_cast<int>(at - visible.begin());
}

RECT rowRect(HWND window, TreeState& state, const std::vector<Node*>& visible, int index) {
  RECT client{};
  GetClientRect(window, &client);
  // Rows above the top one get negative coordinates. With rows of 16 pixels and index 3 on top,
  // index 5 starts at 32 and index 1 at -32.
  const int y = (index - firstVisibleIndex(state, visible)) * heightOfItem(state);
  return RECT{0, y, client.right, y + heightOfItem(state)};
}

// Adds up the columns left of the text. At depth 2 with an indent of 19, lines at the root, check
// boxes and images, it is 38 + 19 + 16 + 18 + 2 = 93.
int labelLeft(HWND window, const TreeState& state, const Node* node) {
  const DWORD style = styleOf(window);
  int left = depthOf(node) * state.indent;
  if (style & TVS_LINESATROOT) left += state.indent;
  if ((style & TVS_CHECKBOXES) || state.stateImages) left += 16;
  if (state.images) left += 18;
  return left + 2;
}

// Fills the fields named in the mask and leaves the rest alone, apart from the handle, which is
// set in all cases. Text with a callback comes from the parent at each request and is not stored
// in the node.
void fillItem(HWND window, const Node* node, TVITEMA& item) {
  item.hItem = handleOf(node);
  if ((item.mask & TVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
    if (node->textCallback) {
      NMTVDISPINFOA info{};
      char buffer[260] = {};
      info.item.mask = TVIF_TEXT;
      info.item.hItem = handleOf(node);
      info.item.pszText = buffer;
      info.item.cchTextMax = sizeof buffer;
      info.item.lParam = node->param;
      notifyParent(window, info.hdr, TVN_GETDISPINFOA);
      // The parent may write into the buffer or point pszText at a string of its own. The callback
      // marker is no real string, so in that case the buffer is used.
      copyText(info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? info.item.pszText : buffer, item.pszText,
               static_cast<std::size_t>(item.cchTextMax));
    } else {
      copyText(node->text, item.pszText, static_cast<std::size_t>(item.cchTextMax));
    }
  }
  if (item.mask & TVIF_IMAGE) item.iImage = node->image;
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = node->selectedImage;
  // Real children win over the declared value, so an item with children answers 1 whatever was
  // set.
  if (item.mask & TVIF_CHILDREN) item.cChildren = node->kids.empty() ? node->children : 1;
  // An empty stateMask is taken as a request for all the bits.
  if (item.mask & TVIF_STATE) item.state = node->state & (item.stateMask ? item.stateMask : 0xFFFFFFFFu);
  if (item.mask & TVIF_PARAM) item.lParam = node->param;
}

std::string textOfNode(HWND window, const Node* node) {
  char buffer[260] = {};
  TVITEMA item{};
  item.mask = TVIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  fillItem(window, node, item);
  return buffer;
}

// Text is not in the masks, so sending a notice does not itself ask the parent for callback text.
// A missing old or new item leaves its half with a null handle. The parent's answer is returned,
// and for the asking codes a nonzero one means refusal.
LRESULT notifyTree(HWND window, UINT code, UINT action, Node* oldNode, Node* newNode) {
  NMTREEVIEWA notice{};
  notice.action = action;
  notice.itemOld.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  notice.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  if (oldNode) fillItem(window, oldNode, notice.itemOld);
  if (newNode) fillItem(window, newNode, notice.itemNew);
  return notifyParent(window, notice.hdr, code);
}

void ensureVisible(HWND window, TreeState& state, Node* node);

// Selects an item as the caret: asked (TVN_SELCHANGING) and told
// (TVN_SELCHANGED); false when the parent refused.
bool selectCaret(HWND window, TreeState& state, Node* node, UINT action) {
  // Selecting the current caret succeeds without notices or a repaint.
  if (node == state.caret) return true;
  Node* old = state.caret;
  // Asked before anything changes, so a refusal needs no undoing.
  if (notifyTree(window, TVN_SELCHANGINGA, action, old, node)) return false;
  // Moves the TVIS_SELECTED bit along with the caret, so that the two agree.
  if (old) old->state &= ~TVIS_SELECTED;
  state.caret = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    ensureVisible(window, state, node);
  }
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  // Told after the change, so a parent that asks for the caret now gets the new item.
  notifyTree(window, TVN_SELCHANGEDA, action, old, node);
  return true;
}

bool expand(HWND window, TreeState& state, Node* node, UINT action) {
  // The low two bits hold the action, with TVE_TOGGLE being 3; flags such as TVE_COLLAPSERESET lie
  // above them.
  const UINT code = action & 0x3;
  const bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !expanded(node));
  // Nothing to do if the item is already in the wanted state, except for a reset, which goes on
  // for a collapsed item too.
  if (open == expanded(node) && !(action & TVE_COLLAPSERESET)) return false;
  // An item declared to have children can open with none present, which lets the parent insert
  // them while it handles TVN_ITEMEXPANDING.
  if (node->kids.empty() && node->children == 0 && open) return false;
  if (notifyTree(window, TVN_ITEMEXPANDINGA, open ? TVE_EXPAND : TVE_COLLAPSE, nullptr, node)) return false;
  // TVIS_EXPANDEDONCE survives an ordinary collapse; the reset in treeViewProc is what clears it.
  if (open) node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else node->state &= ~TVIS_EXPANDED;
  // A collapsed item's hidden caret moves up to it.
  if (!open && state.caret)
    for (Node* at = state.caret->parent; at; at = at->parent)
      if (at == node) {
        // This opens the ancestors of the item but not the item itself, so the collapse holds. The
        // loop must stop here, as the caret it started from may have changed.
        selectCaret(window, state, node, TVC_UNKNOWN);
        break;
      }
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  notifyTree(window, TVN_ITEMEXPANDEDA, open ? TVE_EXPAND : TVE_COLLAPSE, nullptr, node);
  return true;
}

void ensureVisible(HWND window, TreeState& state, Node* node) {
  // Opens the collapsed ancestors directly, without asking or telling the parent.
  for (Node* at = node->parent; at; at = at->parent)
    if (!expanded(at)) {
      at->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    }
  // Built after the ancestors are opened; before that the item could be absent from the list.
  const auto visible = visibleNodes(state);
  RECT client{};
  GetClientRect(window, &client);
  const int rows = std::max(1, static_cast<int>(client.bottom / heightOfItem(state)));
  const int index = static_cast<int>(std::find(visible.begin(), visible.end(), node) - visible.begin());
  int first = firstVisibleIndex(state, visible);
  // Scrolls as little as needed. With 10 rows from index 0, item 12 makes index 3 the top row and
  // lands on the last one; an item already on screen moves nothing.
  if (index < first) first = index;
  else if (index >= first + rows) first = index - rows + 1;
  state.firstVisible = first < static_cast<int>(visible.size()) ? visible[static_cast<std::size_t>(first)] : nullptr;
}

void removeNode(HWND window, TreeState& state, Node* node) {
  // Children go first, each told.
  while (!node->kids.empty()) removeNode(window, state, node->kids.back());
  // Told while the node is still whole and in the tree, so the notice can carry its handle and
  // param.
  notifyTree(window, TVN_DELETEITEMA, 0, node, nullptr);
  auto& siblings = siblingsOf(state, node);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  // The pointers are cleared before the node is freed. Losing the caret this way sends no
  // selection notices.
  if (state.caret == node) state.caret = nullptr;
  if (state.dropHilite == node) state.dropHilite = nullptr;
  if (state.firstVisible == node) state.firstVisible = nullptr;
  // Erasing the map entry destroys the node, so nothing may use the pointer afterwards.
  state.nodes.erase(node->id);
}

HTREEITEM insert(HWND window, TreeState& state, const TVINSERTSTRUCTA& request) {
  Node* parent = nullptr;
  if (request.hParent && request.hParent != TVI_ROOT) {
    parent = nodeOf(state, request.hParent);
    // A parent handle that is given but unknown fails the insertion, while null and TVI_ROOT both
    // mean the top level.
    if (!parent) return nullptr;
  }
  auto owned = std::make_unique<Node>();
  Node* node = owned.get();
  node->id = state.nextId++;
  node->parent = parent;
  const TVITEMA& item = request.item;
  if (item.mask & TVIF_TEXT) {
    // The callback marker has to be recognised before pszText is read, as it does not point at
    // text.
    node->textCallback = item.pszText == LPSTR_TEXTCALLBACKA;
    if (!node->textCallback && item.pszText) node->text = item.pszText;
  }
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) node->children = item.cChildren;
  // Takes only the bits the mask names, and never TVIS_SELECTED, because selection goes through
  // selectCaret.
  if (item.mask & TVIF_STATE) node->state = item.state & item.stateMask & ~TVIS_SELECTED;
  if (item.mask & TVIF_PARAM) node->param = item.lParam;
  // With check boxes, an item given no state image starts with index 1, the unchecked box.
  if ((styleOf(window) & TVS_CHECKBOXES) && !(node->state & TVIS_STATEIMAGEMASK)) node->state |= INDEXTOSTATEIMAGEMASK(1);
  auto& siblings = parent ? parent->kids : state.roots;
  // The end is also where an item goes when hInsertAfter is null or names an item that is not
  // among these siblings.
  auto position = siblings.end();
  if (request.hInsertAfter == TVI_FIRST) position = siblings.begin();
  else if (request.hInsertAfter == TVI_SORT) {
    const std::string key = toLowerAscii(node->text);
    // Stops at the first sibling that sorts later, ignoring ASCII case, so equal texts keep their
    // order of insertion. Banana goes between apple and cherry. This relies on the siblings
    // already being in order.
    position = std::find_if(siblings.begin(), siblings.end(), [&](Node* each) { return toLowerAscii(each->text) > key; });
  } else if (request.hInsertAfter && request.hInsertAfter != TVI_LAST) {
    Node* after = nodeOf(state, request.hInsertAfter);
    auto found = std::find(siblings.begin(), siblings.end(), after);
    if (found != siblings.end()) position = found + 1;
  }
  siblings.insert(position, node);
  // The map takes ownership here; the node does not move, so the pointer just put in the sibling
  // list stays valid.
  state.nodes[node->id] = std::move(owned);
  if (!state.firstVisible) state.firstVisible = state.roots.front();
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  return handleOf(node);
}

Node* neighbour(TreeState& state, Node* node, int step) {
  auto& siblings = siblingsOf(state, node);
  auto at = std::find(siblings.begin(), siblings.end(), node);
  // The index is checked before use, so stepping past either end gives null.
  const auto index = (at - siblings.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(siblings.size())) return nullptr;
  return siblings[static_cast<std::size_t>(index)];
}

Node* nextOf(TreeState& state, UINT code, Node* node) {
  switch (code) {
    case TVGN_ROOT: return state.roots.empty() ? nullptr : state.roots.front();
    case TVGN_NEXT: return node ? neighbour(state, node, 1) : nullptr;
    case TVGN_PREVIOUS: return node ? neighbour(state, node, -1) : nullptr;
    case TVGN_PARENT: return node ? node->parent : nullptr;
    case TVGN_CHILD: {
      // Without an item, the first child is the first root.
      const auto& kids = node ? node->kids : state.roots;
      return kids.empty() ? nullptr : kids.front();
    }
    case TVGN_CARET: return state.caret;
    case TVGN_DROPHILITE: return state.dropHilite;
    case TVGN_FIRSTVISIBLE: return state.firstVisible ? state.firstVisible : (state.roots.empty() ? nullptr : state.roots.front());
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const auto visible = visibleNodes(state);
      auto at = std::find(visible.begin(), visible.end(), node);
      // An item hidden under a collapsed ancestor has no visible neighbours.
      if (at == visible.end()) return nullptr;
      if (code == TVGN_NEXTVISIBLE) return ++at == visible.end() ? nullptr : *at;
      return at == visible.begin() ? nullptr : *--at;
    }
    case TVGN_LASTVISIBLE: {
      const auto visible = visibleNodes(state);
      // The last row of the expanded tree, whether or not it is scrolled into view.
      return visible.empty() ? nullptr : visible.back();
    }
    default: return nullptr;
  }
}

void toggleCheck(HWND window, Node* node) {
  // Index 2 is checked and 1 unchecked; anything else, such as 0, becomes checked. The callers
  // send whatever notice is due.
  const UINT image = (node->state & TVIS_STATEIMAGEMASK) >> 12;
  node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2);
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
}

// Returns the item whose row holds the point and says in flags which part was hit. Below the last
// row it returns null with TVHT_NOWHERE. The x coordinate does not affect which item is found, so
// a point far right of the text still counts as on the label.
Node* hitTest(HWND window, TreeState& state, POINT point, UINT& flags) {
  flags = TVHT_NOWHERE;
  const auto visible = visibleNodes(state);
  for (int i = firstVisibleIndex(state, visible); i < static_cast<int>(visible.size()); ++i) {
    const RECT row = rowRect(window, state, visible, i);
    if (point.y < row.top || point.y >= row.bottom) continue;
    Node* node = visible[static_cast<std::size_t>(i)];
    const int label = labelLeft(window, state, node);
    // The button's column is one indent wide and ends where the item's own content begins. At
    // depth 1 with an indent of 19 and lines at the root it covers 19 to 37; a root without those
    // lines gets a column left of the window.
    const int buttonLeft = depthOf(node) * state.indent + ((styleOf(window) & TVS_LINESATROOT) ? 0 : -state.indent);
    // Tested from left to right, and the first match wins. For a root item with an indent of 19,
    // root lines, check boxes and images the label starts at 55, the box takes 19 to 36 and the
    // icon 37 to 54.
    if (point.x >= buttonLeft && point.x < buttonLeft + state.indent && (styleOf(window) & TVS_HASBUTTONS)) flags = TVHT_ONITEMBUTTON;
    else if ((styleOf(window) & TVS_CHECKBOXES) && point.x >= label - 18 - (state.images ? 18 : 0) && point.x < label - (state.images ? 18 : 0))
      flags = TVHT_ONITEMSTATEICON;
    else if (point.x >= label - (state.images ? 18 : 0) && point.x < label) flags = TVHT_ONITEMICON;
    else if (point.x >= label) flags = TVHT_ONITEMLABEL;
    else flags = TVHT_ONITEMINDENT;
    return node;
  }
  return nullptr;
}

void paint(HWND window, HDC dc, TreeState& state) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state.font));
  SetBkMode(dc, TRANSPARENT);
  const DWORD style = styleOf(window);
  const auto visible = visibleNodes(state);
  for (int i = firstVisibleIndex(state, visible); i < static_cast<int>(visible.size()); ++i) {
    const RECT row = rowRect(window, state, visible, i);
    // Rows run downwards, so the first one below the client area ends the drawing.
    if (row.top >= client.bottom) break;
    Node* node = visible[static_cast<std::size_t>(i)];
    int x = depthOf(node) * state.indent + ((style & TVS_LINESATROOT) ? state.indent : 0);
    // Declared children are enough for a button, so an item whose children are added on expansion
    // can be opened. Roots need TVS_LINESATROOT, which reserves the column the button is drawn in.
    if ((style & TVS_HASBUTTONS) && (!node->kids.empty() || node->children) && (node->parent || (style & TVS_LINESATROOT))) {
      // A 9 pixel square centred on the row. For a root with an indent of 19 and root lines, x is
      // 19 and the square starts at 5.
      RECT button{x - state.indent + 5, row.top + (row.bottom - row.top) / 2 - 4, 0, 0};
      button.right = button.left + 9;
      button.bottom = button.top + 9;
      FrameRect(dc, &button, GetSysColorBrush(COLOR_3DSHADOW));
      RECT minus{button.left + 2, button.top + 4, button.right - 2, button.top + 5};
      FillRect(dc, &minus, GetSysColorBrush(COLOR_WINDOWTEXT));
      // The horizontal bar is drawn in both cases; a vertical one over it turns the minus into a
      // plus.
      if (!expanded(node)) {
        RECT plus{button.left + 4, button.top + 2, button.left + 5, button.bottom - 2};
        FillRect(dc, &plus, GetSysColorBrush(COLOR_WINDOWTEXT));
      }
    }
    if (style & TVS_CHECKBOXES) {
      RECT box{x, row.top + (row.bottom - row.top - 13) / 2, x + 13, 0};
      box.bottom = box.top + 13;
      DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (((node->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? DFCS_CHECKED : 0));
      x += 16;
    }
    if (state.images) {
      ImageList_Draw(state.images, node == state.caret ? node->selectedImage : node->image, dc, x, row.top, ILD_NORMAL);
      x += 18;
    }
    // For callback text this asks the parent during painting, so its handler runs while the row is
    // being drawn.
    const std::string text = textOfNode(window, node);
    // Leaves 2 pixels on each side of the text, which is why textRect starts 2 further in.
    RECT label{x + 2, row.top, x + 6 + textExtent(state.font, text).cx, row.bottom};
    // Without the focus the selection is shown only under TVS_SHOWSELALWAYS. The drop target is
    // highlighted regardless of both.
    const bool selected = node == state.caret && (state.focused || (style & TVS_SHOWSELALWAYS));
    if (selected || node == state.dropHilite) {
      FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    RECT textRect = label;
    textRect.left += 2;
    DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Bold is made by drawing the text again one pixel to the right, so the measured width needs
    // no second font.
    if ((node->state & TVIS_BOLD)) {
      RECT bold = textRect;
      OffsetRect(&bold, 1, 0);
      DrawTextA(dc, text.c_str(), -1, &bold, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (node == state.caret && state.focused) DrawFocusRect(dc, &label);
  }
  // Puts the earlier font back, so the context does not keep the control's font selected.
  SelectObject(dc, oldFont);
}

}  // namespace

LRESULT treeViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeState* state = stateOf<TreeState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  // The messages shared by item controls are tried first; the switch below sees what they leave.
  if (LRESULT result = 0; itemControlMessage(window, *state, message, wParam, lParam, result)) return result;
  switch (message) {
    case TVM_INSERTITEMA:
      return lParam ? reinterpret_cast<LRESULT>(insert(window, *state, *reinterpret_cast<const TVINSERTSTRUCTA*>(lParam))) : 0;
    case TVM_DELETEITEM: {
      auto handle = reinterpret_cast<HTREEITEM>(lParam);
      // A null handle deletes the whole tree, just as TVI_ROOT does.
      if (!handle || handle == TVI_ROOT) {
        while (!state->roots.empty()) removeNode(window, *state, state->roots.back());
        InvalidateRect(window, nullptr, TRUE);
        noteWindowChange();
        return TRUE;
      }
      Node* node = nodeOf(*state, handle);
      if (!node) return FALSE;
      removeNode(window, *state, node);
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    }
    case TVM_EXPAND: {
      Node* node = nodeOf(*state, reinterpret_cast<HTREEITEM>(lParam));
      if (!node) return FALSE;
      // The answer is taken before the reset below, so it tells whether the item opened or closed,
      // not whether children were removed.
      const bool changed = expand(window, *state, node, static_cast<UINT>(wParam));
      // A reset item is as one never opened: its next expansion is told again.
      if (wParam & TVE_COLLAPSERESET) {
        while (!node->kids.empty()) removeNode(window, *state, node->kids.back());
        node->state &= ~(TVIS_EXPANDED | TVIS_EXPANDEDONCE);
      }
      return changed ? TRUE : FALSE;
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(handleOf(nextOf(*state, static_cast<UINT>(wParam), nodeOf(*state, reinterpret_cast<HTREEITEM>(lParam)))));
    case TVM_SELECTITEM: {
      Node* node = nodeOf(*state, reinterpret_cast<HTREEITEM>(lParam));
      // nodeOf gives null for an unknown handle and for none at all. This line refuses the first
      // and lets the second through, which clears the caret or the drop target.
      if (lParam && !node) return FALSE;
      // The low byte names what to select; flags above it are ignored.
      switch (wParam & 0xFF) {
        case TVGN_CARET: return selectCaret(window, *state, node, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
          state->dropHilite = node;
          InvalidateRect(window, nullptr, TRUE);
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (node) {
            // Needed first, as it opens the ancestors; the next line then puts the item on the top
            // row instead of merely somewhere in view.
            ensureVisible(window, *state, node);
            state->firstVisible = node;
          }
          InvalidateRect(window, nullptr, TRUE);
          return TRUE;
        default: return FALSE;
      }
    }
    case TVM_GETITEMA: {
      auto* item = reinterpret_cast<TVITEMA*>(lParam);
      Node* node = item ? nodeOf(*state, item->hItem) : nullptr;
      if (!node) return FALSE;
      fillItem(window, node, *item);
      return TRUE;
    }
    case TVM_SETITEMA: {
      const auto* item = reinterpret_cast<const TVITEMA*>(lParam);
      Node* node = item ? nodeOf(*state, item->hItem) : nullptr;
      if (!node) return FALSE;
      if (item->mask & TVIF_TEXT) {
        node->textCallback = item->pszText == LPSTR_TEXTCALLBACKA;
        if (!node->textCallback && item->pszText) node->text = item->pszText;
      }
      if (item->mask & TVIF_IMAGE) node->image = item->iImage;
      if (item->mask & TVIF_SELECTEDIMAGE) node->selectedImage = item->iSelectedImage;
      if (item->mask & TVIF_CHILDREN) node->children = item->cChildren;
      if (item->mask & TVIF_PARAM) node->param = item->lParam;
      if (item->mask & TVIF_STATE) {
        // The selected bit is left alone because it follows the caret, and the expanded bit is
        // handled separately below, without notices. A mask of TVIS_BOLD and TVIS_SELECTED
        // therefore changes only the bold bit.
        const UINT mask = item->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
        node->state = (node->state & ~mask) | (item->state & mask);
        if ((item->stateMask & TVIS_EXPANDED) && ((item->state & TVIS_EXPANDED) != 0) != expanded(node)) {
          if (item->state & TVIS_EXPANDED) node->state |= TVIS_EXPANDED;
          else node->state &= ~TVIS_EXPANDED;
        }
      }
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      Node* node = nodeOf(*state, reinterpret_cast<HTREEITEM>(wParam));
      return node ? (node->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETCOUNT:
      // Counts the items under collapsed ones too, unlike kItemCountAsUser.
      return static_cast<LRESULT>(state->nodes.size());
    case TVM_GETINDENT:
      return state->indent;
    case TVM_SETINDENT:
      state->indent = std::max(static_cast<int>(wParam), 4);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? state->stateImages : state->images;
      HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      // The replaced list is handed back, not destroyed, so it remains the caller's to free.
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? state->stateImages : state->images);
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      HTREEITEM handle{};
      // The caller passes the handle in the first bytes of the rectangle that receives the answer,
      // so it must be copied out before the rectangle is written.
      std::memcpy(&handle, rect, sizeof handle);
      Node* node = nodeOf(*state, handle);
      if (!node) return FALSE;
      const auto visible = visibleNodes(*state);
      auto at = std::find(visible.begin(), visible.end(), node);
      // An item under a collapsed ancestor has no row: the answer is FALSE and the rectangle stays
      // as it was.
      if (at == visible.end()) return FALSE;
      *rect = rowRect(window, *state, visible, static_cast<int>(at - visible.begin()));
      // A nonzero wParam narrows the row to the text plus its 4 pixels of padding.
      if (wParam) {
        rect->left = labelLeft(window, *state, node);
        rect->right = rect->left + textExtent(state->font, textOfNode(window, node)).cx + 4;
      }
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT: {
      RECT client{};
      GetClientRect(window, &client);
      // Counts whole rows only: 100 pixels of 16 pixel rows answer 6.
      return client.bottom / heightOfItem(*state);
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = handleOf(hitTest(window, *state, info->pt, info->flags));
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: {
      Node* node = nodeOf(*state, reinterpret_cast<HTREEITEM>(lParam));
      if (!node) return FALSE;
      ensureVisible(window, *state, node);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SORTCHILDREN: {
      Node* parent = nodeOf(*state, reinterpret_cast<HTREEITEM>(lParam));
      std::function<void(std::vector<Node*>&)> sortList = [&](std::vector<Node*>& list) {
        // A stable sort, so items whose texts differ only in ASCII case keep their order. It
        // compares stored text and does not ask the parent for callback text.
        std::stable_sort(list.begin(), list.end(), [](Node* a, Node* b) { return toLowerAscii(a->text) < toLowerAscii(b->text); });
        if (wParam)
          for (Node* node : list) sortList(node->kids);
      };
      sortList(parent ? parent->kids : state->roots);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
      if (!sort || !sort->lpfnCompare) return FALSE;
      Node* parent = sort->hParent && sort->hParent != TVI_ROOT ? nodeOf(*state, sort->hParent) : nullptr;
      // An unknown parent is refused here, since falling through would sort the roots instead.
      if (sort->hParent && sort->hParent != TVI_ROOT && !parent) return FALSE;
      auto& list = parent ? parent->kids : state->roots;
      // The caller's function sees the two params, not the handles; a negative answer puts the
      // first item before the second, and ties keep their order.
      std::stable_sort(list.begin(), list.end(),
                       [sort](Node* a, Node* b) { return sort->lpfnCompare(a->param, b->param, sort->lParam) < 0; });
      InvalidateRect(window, nullptr, TRUE);
      noteWindowChange();
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      // Read before the change, and in effective form, so a height taken from the font is answered
      // in pixels, not as 0.
      const int previous = heightOfItem(*state);
      // Zero or a negative height returns to the one computed from the font.
      state->itemHeight = static_cast<SHORT>(wParam) > 0 ? static_cast<SHORT>(wParam) : 0;
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case TVM_GETITEMHEIGHT:
      return heightOfItem(*state);
    case TVM_EDITLABELA:
    case TVM_GETEDITCONTROL:
      return 0;
    case WM_RBUTTONUP: {
      NMHDR header{};
      notifyParent(window, header, NM_RCLICK);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      UINT flags = 0;
      Node* node = hitTest(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, flags);
      // The right click is told at its release (WM_RBUTTONUP), so that a
      // menu the parent shows for it is not met by the release.
      if (message == WM_RBUTTONDOWN) return 0;
      if (!node) return 0;
      // A press on the button opens or closes the item without moving the caret to it and without
      // NM_CLICK.
      if (flags == TVHT_ONITEMBUTTON && message == WM_LBUTTONDOWN) {
        expand(window, *state, node, TVE_TOGGLE);
        return 0;
      }
      if (flags == TVHT_ONITEMSTATEICON && (styleOf(window) & TVS_CHECKBOXES) && message == WM_LBUTTONDOWN) {
        toggleCheck(window, node);
        // Sent after the box has changed, so the parent reads the new state. The caret stays where
        // it was.
        NMHDR header{};
        notifyParent(window, header, NM_CLICK);
        return 0;
      }
      NMHDR header{};
      if (message == WM_LBUTTONDBLCLK) {
        // A nonzero answer from the parent keeps the double click from opening or closing the
        // item.
        if (!notifyParent(window, header, NM_DBLCLK)) expand(window, *state, node, TVE_TOGGLE);
        return 0;
      }
      // Comes before NM_CLICK, so a parent handling the click finds the caret already moved,
      // unless it refused the change.
      selectCaret(window, *state, node, TVC_BYMOUSE);
      notifyParent(window, header, NM_CLICK);
      return 0;
    }
    case WM_KEYDOWN: {
      NMTVKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      // The parent hears the key first. The caret and the rows are read afterwards, because its
      // handler may have changed the tree.
      notifyParent(window, key.hdr, TVN_KEYDOWN);
      Node* caret = state->caret;
      const auto visible = visibleNodes(*state);
      if (visible.empty()) return 0;
      if (!caret) {
        // With no caret yet, whatever key was pressed just selects the first row.
        selectCaret(window, *state, visible.front(), TVC_BYKEYBOARD);
        return 0;
      }
      switch (wParam) {
        case VK_UP:
        case VK_DOWN: {
          Node* next = nextOf(*state, wParam == VK_UP ? TVGN_PREVIOUSVISIBLE : TVGN_NEXTVISIBLE, caret);
          if (next) selectCaret(window, *state, next, TVC_BYKEYBOARD);
          break;
        }
        case VK_HOME: selectCaret(window, *state, visible.front(), TVC_BYKEYBOARD); break;
        case VK_END: selectCaret(window, *state, visible.back(), TVC_BYKEYBOARD); break;
        case VK_RIGHT:
          // Right opens a closed item, and pressed again on the open one it goes to the first
          // child. Left mirrors this: it closes an open item, then goes to the parent.
          if (!expanded(caret)) expand(window, *state, caret, TVE_EXPAND);
          else if (!caret->kids.empty()) selectCaret(window, *state, caret->kids.front(), TVC_BYKEYBOARD);
          break;
        case VK_LEFT:
          if (expanded(caret)) expand(window, *state, caret, TVE_COLLAPSE);
          else if (caret->parent) selectCaret(window, *state, caret->parent, TVC_BYKEYBOARD);
          break;
        case VK_ADD: expand(window, *state, caret, TVE_EXPAND); break;
        case VK_SUBTRACT: expand(window, *state, caret, TVE_COLLAPSE); break;
        case VK_SPACE:
          if (styleOf(window) & TVS_CHECKBOXES) toggleCheck(window, caret);
          break;
        case VK_RETURN: {
          NMHDR header{};
          notifyParent(window, header, NM_RETURN);
          break;
        }
        default: break;
      }
      return 0;
    }
    case kSelectAsUser: {
      const auto visible = visibleNodes(*state);
      const auto index = static_cast<std::size_t>(wParam);
      // The index counts visible rows from the top of the tree, not from the top of the window, as
      // it does for the other messages of this group.
      if (index >= visible.size()) return -1;
      selectCaret(window, *state, visible[index], TVC_BYMOUSE);
      return static_cast<LRESULT>(index);
    }
    case kCheckAsUser: {
      const auto visible = visibleNodes(*state);
      const auto index = static_cast<std::size_t>(wParam);
      if (index >= visible.size() || !(styleOf(window) & TVS_CHECKBOXES)) return -1;
      Node* node = visible[index];
      // Toggles only when the box differs from what lParam asks for, so repeating the request
      // changes nothing.
      if ((((node->state & TVIS_STATEIMAGEMASK) >> 12) == 2) != (lParam != 0)) toggleCheck(window, node);
      return static_cast<LRESULT>(index);
    }
    case kSelectionAsUser: {
      const auto visible = visibleNodes(*state);
      auto at = std::find(visible.begin(), visible.end(), state->caret);
      // Without a caret, or with one hidden under a collapsed item, the answer is -1.
      return at == visible.end() ? -1 : static_cast<LRESULT>(at - visible.begin());
    }
    case kItemCountAsUser:
      return static_cast<LRESULT>(visibleNodes(*state).size());
    case kItemTextAsUser: {
      const auto visible = visibleNodes(*state);
      if (wParam >= visible.size() || !lParam) return 0;
      const std::string text = textOfNode(window, visible[wParam]);
      std::strcpy(reinterpret_cast<char*>(lParam), text.c_str());
      return static_cast<LRESULT>(text.size());
    }
    // Items are removed one by one so that the parent gets TVN_DELETEITEM for each and can release
    // what its param refers to.
    case WM_DESTROY:
      while (!state->roots.empty()) removeNode(window, *state, state->roots.back());
      return 0;
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paint(window, dc, *state); });
  }
}

}  // namespace platform::user
