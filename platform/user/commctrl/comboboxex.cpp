// Extended combo boxes: an owner-drawn combo box inside, whose items this
// window draws with their pictures and indents. The inner box keeps the
// texts (so that typing, finding and the user's choice work as in any
// combo box); the items' pictures, indents and data are kept here, index
// for index.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::user {
namespace {

// Wraps an ordinary combo box and adds a picture, an indent and a data value to its items.
// comboBoxExProc answers item messages through insert, erase, read and change, which work on the
// inner box and the items vector together, so that one index means the same item in both. The
// inner box sends its WM_DRAWITEM and WM_COMMAND back to this window: drawItem joins the two
// halves of an item, and commands go on to the parent under this window's id. Other combo box
// messages fall through to the inner box. The inner box must exist first, so WM_CREATE makes it
// and fails without it.
struct ExItem {
  int image = -1;
  int selectedImage = -1;
  int overlay = -1;
  int indent = 0;
  LPARAM param = 0;
};

// items[i] belongs to item i of combo, so code that adds or removes on one side must do so on the
// other. images is the caller's list: it is stored and handed back here, not destroyed.
struct ComboBoxExState : WindowState {
  HWND combo = nullptr;
  HIMAGELIST images = nullptr;
  std::vector<ExItem> items;
  DWORD extended = 0;
};

constexpr int kIndentStep = 10;

int count(const ComboBoxExState& state) { return static_cast<int>(state.items.size()); }
bool valid(const ComboBoxExState& state, INT_PTR index) { return index >= 0 && index < count(state); }

// Empty for an index the box refuses. The buffer has one place more than the length for the
// terminating null, and the last resize cuts it off again.
std::string textAt(HWND combo, int index) {
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Touches only the fields named in the mask: a new item keeps its -1 and 0 defaults, a changed one
// its former values. Text is left to the callers, because it lives in the inner box.
void write(ExItem& item, const COMBOBOXEXITEMA& request) {
  if (request.mask & CBEIF_IMAGE) item.image = request.iImage;
  if (request.mask & CBEIF_SELECTEDIMAGE) item.selectedImage = request.iSelectedImage;
  if (request.mask & CBEIF_OVERLAY) item.overlay = request.iOverlay;
  if (request.mask & CBEIF_INDENT) item.indent = request.iIndent;
  if (request.mask & CBEIF_LPARAM) item.param = request.lParam;
}

void notifyItem(HWND window, UINT code, int index, const ExItem& item, const std::string& text) {
  NMCOMBOBOXEXA note{};
  note.ceItem.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM;
  note.ceItem.iItem = index;
  // The record wants a writable pointer, so the parent gets a copy; it lasts only until this call
  // returns, and what the parent writes there is dropped.
  std::string copy = text;
  note.ceItem.pszText = copy.data();
  note.ceItem.cchTextMax = static_cast<int>(copy.size()) + 1;
  note.ceItem.iImage = item.image;
  note.ceItem.iSelectedImage = item.selectedImage;
  note.ceItem.iOverlay = item.overlay;
  note.ceItem.iIndent = item.indent;
  note.ceItem.lParam = item.param;
  notifyParent(window, note.hdr, code);
}

// The list's rows are as high as a picture or a line of text.
void fitRows(ComboBoxExState& state) {
  int width = 0;
  int height = 0;
  if (state.images) ImageList_GetIconSize(state.images, &width, &height);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(state.combo, WM_GETFONT, 0, 0));
  // A picture 16 high beside a font 13 high gives max(18, 15) = 18. Without an image list the
  // height stays 0 and the font decides.
  const int row = std::max(height + 2, fontHeight(controlFont(font)) + 2);
  SendMessageA(state.combo, CB_SETITEMHEIGHT, 0, row);
}

int insert(HWND window, ComboBoxExState& state, const COMBOBOXEXITEMA& request) {
  // A negative index or one past the end appends: with 3 items, -1 and 7 both become 3.
  const int at = request.iItem < 0 || request.iItem > count(state) ? count(state) : static_cast<int>(request.iItem);
  // LPSTR_TEXTCALLBACKA is a marker and not a readable string, so such an item gets an empty text,
  // as does one without any.
  const char* text = (request.mask & CBEIF_TEXT) && request.pszText && request.pszText != LPSTR_TEXTCALLBACKA
                         ? request.pszText
                         : "";
  // The box goes first and its answer decides the place in items, which keeps both sides index for
  // index. When it refuses, nothing is added here and the parent is not told.
  const LRESULT placed = SendMessageA(state.combo, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  if (placed < 0) return -1;
  ExItem item;
  write(item, request);
  state.items.insert(state.items.begin() + placed, item);
  notifyItem(window, CBEN_INSERTITEM, static_cast<int>(placed), item, text);
  return static_cast<int>(placed);
}

bool erase(HWND window, ComboBoxExState& state, int index) {
  if (!valid(state, index)) return false;
  // Item and text are copied before anything goes, since CBEN_DELETEITEM is sent after both sides
  // have dropped the item and still carries its values and its former index.
  const ExItem item = state.items[static_cast<std::size_t>(index)];
  const std::string text = textAt(state.combo, index);
  SendMessageA(state.combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  state.items.erase(state.items.begin() + index);
  notifyItem(window, CBEN_DELETEITEM, index, item, text);
  return true;
}

// Fills the fields the mask asks for. Index -1 means the current choice; with nothing chosen
// CB_GETCURSEL answers -1 too, so the valid test refuses it.
bool read(const ComboBoxExState& state, COMBOBOXEXITEMA& request) {
  INT_PTR index = request.iItem;
  if (index == -1) index = SendMessageA(state.combo, CB_GETCURSEL, 0, 0);
  if (!valid(state, index)) return false;
  const ExItem& item = state.items[static_cast<std::size_t>(index)];
  if ((request.mask & CBEIF_TEXT) && request.pszText && request.cchTextMax > 0) {
    const std::string text = textAt(state.combo, static_cast<int>(index));
    // Leaves room for the null: a buffer of 5 gets "Fold" from "Folder".
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(request.cchTextMax - 1));
    std::memcpy(request.pszText, text.data(), copied);
    request.pszText[copied] = '\0';
  }
  if (request.mask & CBEIF_IMAGE) request.iImage = item.image;
  if (request.mask & CBEIF_SELECTEDIMAGE) request.iSelectedImage = item.selectedImage;
  if (request.mask & CBEIF_OVERLAY) request.iOverlay = item.overlay;
  if (request.mask & CBEIF_INDENT) request.iIndent = item.indent;
  if (request.mask & CBEIF_LPARAM) request.lParam = item.param;
  return true;
}

// Takes -1 as the current choice, as read does. The item's place in the vector stays the same even
// for a new text, and no insert or delete notification goes out.
bool change(ComboBoxExState& state, const COMBOBOXEXITEMA& request) {
  INT_PTR index = request.iItem;
  if (index == -1) index = SendMessageA(state.combo, CB_GETCURSEL, 0, 0);
  if (!valid(state, index)) return false;
  write(state.items[static_cast<std::size_t>(index)], request);
  if ((request.mask & CBEIF_TEXT) && request.pszText && request.pszText != LPSTR_TEXTCALLBACKA) {
    // The inner box changes a text by taking the item out and in again.
    const auto at = static_cast<WPARAM>(index);
    // Deleting the chosen item loses the choice, so it is noted before and set again after the new
    // text is in.
    const LRESULT chosen = SendMessageA(state.combo, CB_GETCURSEL, 0, 0);
    SendMessageA(state.combo, CB_DELETESTRING, at, 0);
    SendMessageA(state.combo, CB_INSERTSTRING, at, reinterpret_cast<LPARAM>(request.pszText));
    if (chosen == index) SendMessageA(state.combo, CB_SETCURSEL, at, 0);
  }
  InvalidateRect(state.combo, nullptr, TRUE);
  return true;
}

// One item in the field or in the list: its picture (the chosen one when
// it shows chosen), then its text; the list indents it.
void drawItem(const ComboBoxExState& state, const DRAWITEMSTRUCT& record) {
  HDC dc = record.hDC;
  RECT rect = record.rcItem;
  const bool selected = (record.itemState & ODS_SELECTED) != 0;
  const bool enabled = !(record.itemState & ODS_DISABLED);
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty field comes with an item id of -1, which valid refuses: it gets its background and
  // nothing more. The same test covers an id that items does not hold.
  const auto index = static_cast<int>(record.itemID);
  if (!valid(state, index)) return;
  const ExItem& item = state.items[static_cast<std::size_t>(index)];
  int left = rect.left + 2;
  // With rect.left 0, an indent of 1 and a picture 16 wide, the picture starts at 2 + 10 = 12 and
  // the text at 12 + 16 + 4 = 32. In the field, the indent is left out. A negative indent counts
  // as 0.
  if (!(record.itemState & ODS_COMBOBOXEDIT)) left += std::max(item.indent, 0) * kIndentStep;
  if (state.images) {
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(state.images, &width, &height);
    const int image = selected && item.selectedImage >= 0 ? item.selectedImage : item.image;
    if (image >= 0)
      ImageList_Draw(state.images, image, dc, left, rect.top + (rect.bottom - rect.top - height) / 2, ILD_TRANSPARENT);
    // Room is kept when either picture is set, even if the one for this state is missing, so the
    // text does not jump sideways as the choice moves.
    if (item.image >= 0 || item.selectedImage >= 0) left += width + 4;
  }
  HGDIOBJ oldFont = SelectObject(dc, controlFont(reinterpret_cast<HFONT>(SendMessageA(state.combo, WM_GETFONT, 0, 0))));
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  drawText(dc, textAt(state.combo, index), RECT{left, rect.top, rect.right - 2, rect.bottom},
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, enabled);
  SelectObject(dc, oldFont);
  if (record.itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

}  // namespace

LRESULT comboBoxExProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = stateOf<ComboBoxExState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      const DWORD style = styleOf(window);
      // The low two style bits choose the kind of combo box; none set means a drop-down with an
      // edit field.
      const DWORD kind = (style & 0x3) ? (style & 0x3) : CBS_DROPDOWN;
      // CBS_HASSTRINGS makes the owner-drawn box keep its own texts; without it textAt could not
      // read them back. WS_DISABLED is passed on so that a control created disabled has a disabled
      // box inside.
      state->combo = CreateWindowExA(
          0, "ComboBox", "",
          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | kind | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
              (style & (CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | WS_DISABLED)),
          0, 0, create ? create->cx : 100, create ? create->cy : 100, window,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(window))), create ? create->hInstance : nullptr, nullptr);
      if (!state->combo) return -1;
      fitRows(*state);
      // As high as the field of the box inside.
      RECT field{};
      GetWindowRect(state->combo, &field);
      if (create)
        SetWindowPos(window, nullptr, 0, 0, create->cx, field.bottom - field.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      // A size message can come before WM_CREATE has made the box. Only the width follows this
      // window; the box keeps its own height.
      if (state->combo) {
        RECT field{};
        GetWindowRect(state->combo, &field);
        SetWindowPos(state->combo, nullptr, 0, 0, LOWORD(lParam), field.bottom - field.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_SETFONT: {
      // The box must have the font before fitRows, which reads it back with WM_GETFONT.
      SendMessageA(state->combo, WM_SETFONT, wParam, lParam);
      fitRows(*state);
      // Still as high as the field inside, whose font it is.
      RECT field{}, own{};
      GetWindowRect(state->combo, &field);
      GetWindowRect(window, &own);
      if (field.bottom - field.top != own.bottom - own.top)
        SetWindowPos(window, nullptr, 0, 0, own.right - own.left, field.bottom - field.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_GETFONT:
      return SendMessageA(state->combo, WM_GETFONT, 0, 0);
    case WM_SETFOCUS:
      // The inner box is the one that takes the keys, so the focus does not stay on this window.
      SetFocus(state->combo);
      return 0;
    case WM_ENABLE:
      EnableWindow(state->combo, static_cast<BOOL>(wParam));
      return 0;
    case WM_MEASUREITEM: {
      auto* record = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      int width = 0;
      int height = 0;
      if (state->images) ImageList_GetIconSize(state->images, &width, &height);
      // Only ever raises the height the box proposes, by the same picture height + 2 as in
      // fitRows. It does not use state->combo, which is still null while CreateWindowExA runs.
      record->itemHeight = static_cast<UINT>(std::max<int>(static_cast<int>(record->itemHeight), height + 2));
      return TRUE;
    }
    case WM_DRAWITEM:
      drawItem(*state, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // The inner box's and its edit field's news are the extended box's.
      if (reinterpret_cast<HWND>(lParam) == state->combo) {
        // The notification code in the high word stays, while id and handle become this window's,
        // so the parent need not know of the inner box.
        if (parentOf(window))
          return SendMessageA(parentOf(window), WM_COMMAND, MAKEWPARAM(idOf(window), HIWORD(wParam)),
                              reinterpret_cast<LPARAM>(window));
        return 0;
      }
      return 0;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // The parent chooses the colours, as it would for a plain combo box; lParam still names the
      // inner window.
      if (parentOf(window)) return SendMessageA(parentOf(window), message, wParam, lParam);
      return DefWindowProcA(window, message, wParam, lParam);
    case CBEM_INSERTITEMA:
      return lParam ? insert(window, *state, *reinterpret_cast<const COMBOBOXEXITEMA*>(lParam)) : -1;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      COMBOBOXEXITEMA item{};
      item.mask = CBEIF_TEXT;
      // The cast to int first lets an index of -1 arrive as -1 at any pointer width, which insert
      // takes as append. Such items have no picture, as only the text bit is set.
      item.iItem = message == CB_ADDSTRING ? -1 : static_cast<INT_PTR>(static_cast<int>(wParam));
      item.pszText = reinterpret_cast<LPSTR>(lParam);
      return insert(window, *state, item);
    }
    // CBEM_DELETEITEM has the same value as CB_DELETESTRING, so both arrive here. Left to the
    // default branch, the box would lose an item that the vector still held. Answers the number of
    // items left.
    case CBEM_DELETEITEM:
      return erase(window, *state, static_cast<int>(wParam)) ? count(*state) : CB_ERR;
    case CB_RESETCONTENT:
      while (!state->items.empty()) erase(window, *state, count(*state) - 1);
      return CB_OKAY;
    case CBEM_GETITEMA:
      return lParam && read(*state, *reinterpret_cast<COMBOBOXEXITEMA*>(lParam)) ? TRUE : FALSE;
    case CBEM_SETITEMA:
      return lParam && change(*state, *reinterpret_cast<const COMBOBOXEXITEMA*>(lParam)) ? TRUE : FALSE;
    // Answered from param and not from the inner box, so the value is the one set through
    // CBEIF_LPARAM.
    case CB_GETITEMDATA:
      return valid(*state, static_cast<int>(wParam)) ? state->items[wParam].param : CB_ERR;
    case CB_SETITEMDATA:
      if (!valid(*state, static_cast<int>(wParam))) return CB_ERR;
      state->items[wParam].param = lParam;
      return TRUE;
    case CBEM_SETIMAGELIST: {
      // The former list goes back to the caller. fitRows has to follow the new list, as the row
      // height depends on its picture size.
      HIMAGELIST previous = state->images;
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      fitRows(*state);
      InvalidateRect(state->combo, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case CBEM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(state->images);
    case CBEM_GETCOMBOCONTROL:
      return reinterpret_cast<LRESULT>(state->combo);
    case CBEM_GETEDITCONTROL:
      // Null when the inner box has no Edit child, as in a drop-down list.
      return reinterpret_cast<LRESULT>(FindWindowExA(state->combo, nullptr, "Edit", nullptr));
    case CBEM_SETEXTENDEDSTYLE: {
      const DWORD previous = state->extended;
      // A mask of 0 means every bit. With 0x5 set, mask 0x4 and value 0 leave 0x1; mask 0 and
      // value 0 leave nothing.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      state->extended = (state->extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return previous;
    }
    case CBEM_GETEXTENDEDSTYLE:
      return state->extended;
    case CBEM_HASEDITCHANGED:
      return FALSE;
    // Selection, count and texts live in the inner box, so these go to it unchanged.
    case kSelectAsUser:
    case kSelectionAsUser:
    case kItemCountAsUser:
    case kItemTextAsUser:
      return SendMessageA(state->combo, message, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    default:
      // The rest of the combo box messages are the inner box's.
      if (message >= CB_GETEDITSEL && message <= CB_INITSTORAGE && state->combo)
        return SendMessageA(state->combo, message, wParam, lParam);
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user
