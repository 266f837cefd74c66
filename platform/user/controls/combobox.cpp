// Combo boxes: simple, drop-down (an edit above a list) and drop-down list
// (a selection field above a list that drops down), with item data, prefix
// search that wraps, owner drawing, the CB_* messages and CBN_*
// notifications.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"
#include "platform/user/controls/List.h"

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

// Only children have an id: the edit, and the list of a simple box. A list that drops down is a
// popup and is created without one.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;

// The items and the selection live in the list window alone, so they are asked for by message
// instead of being copied here. The edit is null in a drop-down list. droppedHeight is a limit
// rather than the height shown, and a droppedWidth of 0 leaves the list as wide as the box.
// selectionAtDrop is what a cancel goes back to.
struct ComboState : WindowState {
  HWND edit = nullptr;
  HWND list = nullptr;
  bool dropped = false;
  bool focused = false;
  HFONT font = nullptr;
  int droppedHeight = 100;
  int droppedWidth = 0;
  int fieldHeight = 0;
  bool extendedUi = false;
  int selectionAtDrop = -1;
  bool settingEdit = false;  // the edit shows a selection: not the user's typing
};

// The low two bits number the kinds: simple 1, drop-down 2, drop-down list 3. As 3 contains the
// bits of both others, kinds are compared for equality and not tested as flags.
DWORD kindOf(HWND window) { return styleOf(window) & 0x0003; }
bool ownerDrawn(HWND window) { return (styleOf(window) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn box without CBS_HASSTRINGS has item data but no text, so the callers skip the
// window text and the search by letter.
bool hasStrings(HWND window) { return !ownerDrawn(window) || (styleOf(window) & CBS_HASSTRINGS); }

int buttonWidth() { return GetSystemMetrics(SM_CXVSCROLL) + 1; }

// Negative when nothing is selected; callers check for that before using it as an index.
int currentSelection(const ComboState& state) {
  return static_cast<int>(SendMessageA(state.list, LB_GETCURSEL, 0, 0));
}

std::string itemText(const ComboState& state, int index) {
  const LRESULT length = SendMessageA(state.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // LB_GETTEXT also writes a terminating zero, so a text of 5 characters needs 6 bytes; the resize
  // below drops the extra one. An invalid index has already left with an empty string.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(state.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The edit (or the field) shows the selected item.
void showSelection(HWND window, ComboState& state) {
  const int index = currentSelection(state);
  if (state.edit) {
    const std::string text = index >= 0 ? itemText(state, index) : std::string();
    // Setting the text makes the edit send EN_UPDATE and EN_CHANGE during the call. The flag keeps
    // WM_COMMAND from passing them on to the parent as typing.
    state.settingEdit = true;
    SendMessageA(state.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(state.edit, EM_SETSEL, 0, -1);
    state.settingEdit = false;
  } else {
    // The window text of a drop-down list is the selection, for readers.
    const std::string text = index >= 0 && hasStrings(window) ? itemText(state, index) : std::string();
    // Goes directly to the default procedure: sent to the window, WM_SETTEXT would reach
    // comboBoxProc, which searches the list and calls this function again.
    DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  InvalidateRect(window, nullptr, TRUE);
}

// Places the edit, and the list of a simple box, which gets what the field leaves: a client height
// of 120 with a field of 21 gives it 99. A list that drops down is placed by showDropDown instead.
// A simple box has no arrow, so its edit has the full width.
void layout(HWND window, ComboState& state) {
  RECT client{};
  GetClientRect(window, &client);
  const DWORD kind = kindOf(window);
  const int field = state.fieldHeight;
  if (state.edit) {
    const int right = kind == CBS_SIMPLE ? client.right : client.right - buttonWidth();
    MoveWindow(state.edit, 0, 0, std::max(0, right), field, TRUE);
  }
  if (kind == CBS_SIMPLE && state.list) MoveWindow(state.list, 0, field, client.right, std::max<LONG>(0, client.bottom - field), TRUE);
}

void showDropDown(HWND window, ComboState& state, bool show) {
  // A request for the state already in force does nothing, so CBN_DROPDOWN and CBN_CLOSEUP are not
  // repeated.
  if (kindOf(window) == CBS_SIMPLE || !state.list || state.dropped == show) return;
  if (show) {
    // Sent before the items are counted, so a parent that fills the list in its handler gets a
    // list tall enough for the new items.
    notifyParent(window, CBN_DROPDOWN);
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = std::max<int>(state.droppedWidth, rect.right - rect.left);
    // A list of few items is as tall as they are (one item's room when
    // empty), within the dropped height.
    const auto items = std::max<LRESULT>(1, SendMessageA(state.list, LB_GETCOUNT, 0, 0));
    const auto itemHeight = std::max<LRESULT>(1, SendMessageA(state.list, LB_GETITEMHEIGHT, 0, 0));
    // Three items of 13 pixels need 41, the extra 2 being for the border above and below. Twenty
    // would need 262 and are cut to a droppedHeight of 100.
    const int height = static_cast<int>(std::min<LRESULT>(state.droppedHeight, items * itemHeight + 2));
    SetWindowPos(state.list, HWND_TOPMOST, rect.left, rect.bottom, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    state.dropped = true;
    // Noted at each opening; kListSelectionCancelled restores it.
    state.selectionAtDrop = currentSelection(state);
    // With the capture, the list also gets mouse presses made outside it.
    SetCapture(state.list);
  } else {
    // Cleared before the capture is released and the list hidden: if either leads to another
    // request to close, that one finds nothing to do and sends no second CBN_CLOSEUP.
    state.dropped = false;
    if (GetCapture() == state.list) ReleaseCapture();
    SetWindowPos(state.list, nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    notifyParent(window, CBN_CLOSEUP);
  }
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
}

// A selection the user made (keys, the list, the driver).
void userSelected(HWND window, ComboState& state, int index, bool done) {
  // Choosing the item already selected sends no CBN_SELCHANGE. With the list open, a finished
  // choice of a new item gives the parent CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP, in that
  // order; with the list closed, the last one is left out.
  if (index >= 0 && index != currentSelection(state)) {
    SendMessageA(state.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    showSelection(window, state);
    notifyParent(window, CBN_SELCHANGE);
  }
  if (done) {
    notifyParent(window, CBN_SELENDOK);
    showDropDown(window, state, false);
  }
}

// With toEnd only the sign of delta matters: negative for the first item, otherwise the last.
// Without a selection, a step either way picks item 0. Steps stop at the ends: in a list of 5,
// moving down from index 4 stays at 4, and userSelected then reports no change.
void moveSelection(HWND window, ComboState& state, int delta, bool toEnd) {
  const int total = static_cast<int>(SendMessageA(state.list, LB_GETCOUNT, 0, 0));
  if (total == 0) return;
  int index = currentSelection(state);
  if (toEnd) index = delta < 0 ? 0 : total - 1;
  else index = index < 0 ? 0 : std::clamp(index + delta, 0, total - 1);
  userSelected(window, state, index, false);
  // With the list closed each key press is a finished choice. With it open, the choice stays
  // pending until Enter, a click or a cancel.
  if (!state.dropped) notifyParent(window, CBN_SELENDOK);
}

void paintField(HWND window, HDC dc) {
  ComboState* state = stateOf<ComboState>(window);
  if (!state) return;
  RECT client{};
  GetClientRect(window, &client);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  // This call also lets the parent set the text colours in the context, so it comes before any
  // drawing, and the highlight colours below override it.
  HBRUSH brush = controlBrush(window, dc, state->edit ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  FillRect(dc, &client, brush);
  // A simple box needs only its background: it has no arrow, and its edit and list are windows
  // that paint themselves.
  if (kindOf(window) == CBS_SIMPLE) return;
  RECT button{client.right - buttonWidth(), 0, client.right, state->fieldHeight};
  DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLDOWN | (state->dropped ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  // The edit covers the field and draws the text itself.
  if (state->edit) return;
  RECT field{1, 1, button.left - 1, state->fieldHeight - 1};
  const int index = currentSelection(*state);
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state->font));
  if (ownerDrawn(window)) {
    DRAWITEMSTRUCT record{};
    record.CtlType = ODT_COMBOBOX;
    record.CtlID = static_cast<UINT>(idOf(window));
    // Without a selection, -1 turns into the largest unsigned value, which tells the parent that
    // there is no item to draw; itemData is then 0.
    record.itemID = static_cast<UINT>(index);
    record.itemAction = ODA_DRAWENTIRE;
    record.itemState = ODS_COMBOBOXEDIT | (state->focused && !state->dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                       (enabled ? 0 : ODS_DISABLED);
    record.hwndItem = window;
    record.hDC = dc;
    record.rcItem = field;
    record.itemData = index >= 0 ? static_cast<ULONG_PTR>(SendMessageA(state->list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0;
    SendMessageA(GetParent(window), WM_DRAWITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
  } else {
    // The field is highlighted only while the list is closed.
    const bool highlight = state->focused && !state->dropped;
    if (highlight) {
      FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT textRect = field;
    textRect.left += 2;
    if (index >= 0) drawText(dc, itemText(*state, index), textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, enabled);
    if (highlight) DrawFocusRect(dc, &field);
  }
  SelectObject(dc, oldFont);
}

// The messages that the list answers for the combo box.
UINT listMessageOf(UINT message) {
  // Forwarding works because each pair takes the same parameters and the CB_ and LB_ error values
  // are equal. Messages that also change what the field shows, such as CB_SETCURSEL and
  // CB_RESETCONTENT, are left out and handled in comboBoxProc. 0 means the message is not
  // forwarded.
  switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    default: return 0;
  }
}

}  // namespace

// Items are kept by the list and typing by the edit; this procedure ties them together and turns
// what they report into CBN_* notifications. What a program sets through CB_SETCURSEL or
// CB_SELECTSTRING is shown without a CBN_SELCHANGE, while a choice by keys, mouse or kSelectAsUser
// does tell the parent.
LRESULT comboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState* state = stateOf<ComboState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  const DWORD style = styleOf(window);
  const DWORD kind = kindOf(window);
  // Needs the list, so before WM_CREATE has made it and after WM_DESTROY these messages go on to
  // the switch and its default.
  if (UINT forwarded = listMessageOf(message); forwarded && state->list) {
    const LRESULT result = SendMessageA(state->list, forwarded, wParam, lParam);
    // Deleting can take away the very item the field shows, so the box repaints.
    if (message == CB_DELETESTRING || message == CB_ADDSTRING || message == CB_INSERTSTRING) InvalidateRect(window, nullptr, TRUE);
    return result;
  }
  switch (message) {
    case WM_CREATE: {
      // Scroll bars asked of a combo box are its list's (which always has
      // one): the box itself shows none beside its arrow.
      if (style & (WS_VSCROLL | WS_HSCROLL)) {
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        // Changing the style bits does not resize the client area by itself; SWP_FRAMECHANGED has
        // the frame worked out again without the bars.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      }
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // Leaves 6 pixels beyond the font's height: a font 13 high makes a field of 19. The lower
      // limit is 8.
      state->fieldHeight = std::max(fontHeight(state->font) + 6, 8);
      DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
      if (style & CBS_SORT) listStyle |= LBS_SORT;
      if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
      if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
      if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
      HINSTANCE instance = create ? create->hInstance : nullptr;
      if (kind == CBS_SIMPLE) {
        state->list = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 10, 10,
                                      window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
      } else {
        // The list drops down over other windows: a popup owned by the combo box's window.
        state->list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "ComboLBox", "", WS_POPUP | WS_BORDER | listStyle,
                                      0, 0, 10, 10, window, nullptr, instance, nullptr);
        // The height given at creation covers the field and the open list. With a field of 19, a
        // height of 120 leaves 101 for the list; a height of 20 would leave 1, so twice the field,
        // 38, is used.
        if (create) state->droppedHeight = std::max(create->cy - state->fieldHeight, state->fieldHeight * 2);
      }
      // Answering -1 to WM_CREATE makes the creation of the combo box fail; no later branch has to
      // work with a box that never got its list.
      if (!state->list) return -1;
      // From here on the list reports to the box through kComboListNotify.
      attachListToCombo(state->list, window);
      if (kind != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
        state->edit = CreateWindowExA(0, "Edit", "", editStyle, 0, 0, 10, 10, window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
      }
      // The combo box itself is as high as its field; the list has the rest.
      if (kind != CBS_SIMPLE && create) SetWindowPos(window, nullptr, 0, 0, create->cx, state->fieldHeight,
                                                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      layout(window, *state);
      return 0;
    }
    case WM_DESTROY:
      // A list that drops down is a popup, not a child, so it is destroyed here. A simple box's
      // list is a child and goes with its parent. Clearing the handle stops any later forwarding
      // to it.
      if (state->list && kind != CBS_SIMPLE) DestroyWindow(state->list);
      state->list = nullptr;
      return 0;
    case WM_SIZE:
      layout(window, *state);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      // The new height is needed first, since both the resize and the layout below use it.
      state->fieldHeight = std::max(fontHeight(state->font) + 6, 8);
      if (state->edit) SendMessageA(state->edit, WM_SETFONT, wParam, lParam);
      if (state->list) SendMessageA(state->list, WM_SETFONT, wParam, lParam);
      if (kind != CBS_SIMPLE) {
        RECT rect{};
        GetWindowRect(window, &rect);
        SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, state->fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // Called directly because the field's height can change while the window keeps its size, as
      // in a simple box, which is not resized here.
      layout(window, *state);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE:
      if (state->edit) EnableWindow(state->edit, wParam != FALSE);
      // Only a simple box's list is always on show; one that drops down keeps its enabled state.
      if (state->list && kind == CBS_SIMPLE) EnableWindow(state->list, wParam != FALSE);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      if (state->edit) return SendMessageA(state->edit, WM_SETTEXT, wParam, lParam);
      {
        // A drop-down list cannot show free text, so setting its text selects the item that
        // matches as a whole, searched from the top. Without a match the selection stays and the
        // answer is CB_ERR.
        const LRESULT found = SendMessageA(state->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (found < 0) return CB_ERR;
        SendMessageA(state->list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        showSelection(window, *state);
        return TRUE;
      }
    case WM_GETTEXT:
      if (state->edit) return SendMessageA(state->edit, WM_GETTEXT, wParam, lParam);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_GETTEXTLENGTH:
      if (state->edit) return SendMessageA(state->edit, WM_GETTEXTLENGTH, 0, 0);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_GETDLGCODE:
      // While the list is open, the box asks a dialog for every key, so that Enter and Escape end
      // the choice instead of pressing the dialog's default or cancel button.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (state->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
      if (state->edit) {
        // The edit takes the focus, and its EN_SETFOCUS, handled under WM_COMMAND, is what tells
        // the parent.
        SetFocus(state->edit);
        return 0;
      }
      if (!state->focused) {
        state->focused = true;
        notifyParent(window, CBN_SETFOCUS);
      }
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wParam);
      // Moving to its own edit or list does not count as leaving the box.
      if (to && (to == state->edit || to == state->list)) return 0;
      if (state->dropped) {
        notifyParent(window, CBN_SELENDCANCEL);
        showDropDown(window, *state, false);
      }
      // The flag pairs the notifications: CBN_KILLFOCUS goes out only after a CBN_SETFOCUS,
      // whether the edit or the box had the focus.
      if (state->focused) {
        state->focused = false;
        notifyParent(window, CBN_KILLFOCUS);
      }
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_COMMAND:
      // The edit's notifications become the combo box's.
      if (reinterpret_cast<HWND>(lParam) == state->edit && state->edit) {
        switch (HIWORD(wParam)) {
          case EN_UPDATE:
            if (!state->settingEdit) notifyParent(window, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            if (!state->settingEdit) notifyParent(window, CBN_EDITCHANGE);
            break;
          case EN_SETFOCUS:
            if (!state->focused) {
              state->focused = true;
              notifyParent(window, CBN_SETFOCUS);
            }
            break;
          case EN_KILLFOCUS:
            // When the focus goes from the edit to the box itself, the combo box still has it, so
            // nothing is reported.
            if (GetFocus() != window && state->focused) {
              state->focused = false;
              if (state->dropped) showDropDown(window, *state, false);
              notifyParent(window, CBN_KILLFOCUS);
            }
            break;
          default: break;
        }
      }
      return 0;
    case kComboListNotify:
      // The list has already moved its selection when it sends this. userSelected would see no
      // difference and stay silent, so the field and the parent are updated here.
      if (wParam == LBN_SELCHANGE) {
        showSelection(window, *state);
        notifyParent(window, CBN_SELCHANGE);
      } else if (wParam == kListSelectionDone) {
        notifyParent(window, CBN_SELENDOK);
        showDropDown(window, *state, false);
      } else if (wParam == kListSelectionCancelled) {
        // Puts back the selection from before the list opened, -1 meaning none. The parent gets
        // CBN_SELENDCANCEL but no CBN_SELCHANGE for the step back.
        if (state->selectionAtDrop != currentSelection(*state)) {
          SendMessageA(state->list, LB_SETCURSEL, static_cast<WPARAM>(state->selectionAtDrop), 0);
          showSelection(window, *state);
        }
        notifyParent(window, CBN_SELENDCANCEL);
        showDropDown(window, *state, false);
      } else if (wParam == LBN_DBLCLK) {
        notifyParent(window, CBN_DBLCLK);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {  // the second press of a double-click is a press too
      if (GetFocus() != window && !(state->edit && GetFocus() == state->edit)) SetFocus(window);
      RECT client{};
      GetClientRect(window, &client);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const bool onButton = point.x >= client.right - buttonWidth();
      // A press anywhere on a drop-down list toggles it; a drop-down box with an edit reacts only
      // on its arrow.
      if (kind == CBS_DROPDOWNLIST || (kind == CBS_DROPDOWN && onButton)) showDropDown(window, *state, !state->dropped);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_F4:
          showDropDown(window, *state, !state->dropped);
          return 0;
        case VK_DOWN:
          if (GetKeyState(VK_MENU) < 0) {
            showDropDown(window, *state, !state->dropped);
            return 0;
          }
          moveSelection(window, *state, 1, false);
          return 0;
        case VK_UP:
          moveSelection(window, *state, -1, false);
          return 0;
        case VK_HOME:
          if (kind == CBS_DROPDOWNLIST) moveSelection(window, *state, -1, true);
          return 0;
        case VK_END:
          if (kind == CBS_DROPDOWNLIST) moveSelection(window, *state, 1, true);
          return 0;
        case VK_RETURN:
          // Enter and Escape take the same path as a choice or cancel reported by the list, so the
          // parent gets the same notifications in the same order.
          if (state->dropped) SendMessageA(window, kComboListNotify, kListSelectionDone, 0);
          return 0;
        case VK_ESCAPE:
          if (state->dropped) SendMessageA(window, kComboListNotify, kListSelectionCancelled, 0);
          return 0;
        default:
          // F1 (help) and the other keys a combo box does not use behave
          // as on any window.
          return DefWindowProcA(window, message, wParam, lParam);
      }
    case WM_SYSKEYDOWN:
      // With Alt held, the arrows usually arrive as system keys; they open or close the list and
      // do not move the selection.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        showDropDown(window, *state, !state->dropped);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_CHAR:
      // Codes below 0x20 are control characters such as Enter, Escape and Backspace, not letters
      // to search for. LB_FINDSTRING starts after the given index: with Apple, Bear and Avocado
      // and Apple selected, "a" finds index 2, and a second "a" wraps round to 0.
      if (kind == CBS_DROPDOWNLIST && hasStrings(window) && wParam >= 0x20) {
        // The next item starting with the letter, wrapping at the end.
        const LRESULT found = SendMessageA(state->list, LB_FINDSTRING, static_cast<WPARAM>(currentSelection(*state)),
                                           reinterpret_cast<LPARAM>(std::string(1, static_cast<char>(wParam)).c_str()));
        if (found >= 0) {
          userSelected(window, *state, static_cast<int>(found), false);
          if (!state->dropped) notifyParent(window, CBN_SELENDOK);
        }
      }
      return 0;
    case CB_SETCURSEL: {
      const LRESULT result = SendMessageA(state->list, LB_SETCURSEL, wParam, 0);
      // Runs whatever the list answered, because an index of -1 clears the selection and the field
      // then has to be emptied.
      showSelection(window, *state);
      return result;
    }
    case CB_SELECTSTRING: {
      const LRESULT found = SendMessageA(state->list, LB_SELECTSTRING, wParam, lParam);
      if (found >= 0) showSelection(window, *state);
      return found;
    }
    case CB_RESETCONTENT:
      SendMessageA(state->list, LB_RESETCONTENT, 0, 0);
      if (state->edit) SendMessageA(state->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
      else DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
      InvalidateRect(window, nullptr, TRUE);
      return CB_OKAY;
    case CB_SHOWDROPDOWN:
      showDropDown(window, *state, wParam != FALSE);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT rect{};
      // The answer covers the box and the list at its full droppedHeight, even if few items would
      // make it shorter: a box from 10 to 29 with 100 below it ends at 129.
      GetWindowRect(window, &rect);
      *reinterpret_cast<RECT*>(lParam) =
          RECT{rect.left, rect.top, rect.left + std::max<int>(state->droppedWidth, rect.right - rect.left), rect.bottom + state->droppedHeight};
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
      // A width below the box's own is stored but has no effect: 80 on a box 120 wide still opens,
      // and is reported by CB_GETDROPPEDWIDTH, as 120.
      state->droppedWidth = static_cast<int>(wParam);
      return state->droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT rect{};
      GetWindowRect(window, &rect);
      return std::max<int>(state->droppedWidth, rect.right - rect.left);
    }
    case CB_SETEXTENDEDUI:
      state->extendedUi = wParam != FALSE;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return state->extendedUi ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (!state->edit) return FALSE;
      SendMessageA(state->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!state->edit) return CB_ERR;
      return SendMessageA(state->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!state->edit) return CB_ERR;
      // Each half of lParam is a signed 16-bit number. Without the cast to SHORT, -1, which has a
      // special meaning to the edit, would arrive as 65535.
      SendMessageA(state->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
      return TRUE;
    case CB_SETITEMHEIGHT:
      // Index -1 stands for the field, any other for the list's items. The 6 pixels of margin are
      // added here and taken off again in CB_GETITEMHEIGHT: setting 16 makes a field of 22 and
      // reads back as 16.
      if (static_cast<int>(wParam) == -1) {
        state->fieldHeight = LOWORD(lParam) + 6;
        layout(window, *state);
        return 0;
      }
      return SendMessageA(state->list, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) return state->fieldHeight - 6;
      return SendMessageA(state->list, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_SETLOCALE:
    case CB_GETLOCALE:
      return 0x0409;
    case CB_DIR:
      return CB_ERR;
    case kSelectAsUser: {
      const auto index = static_cast<int>(wParam);
      // An index outside the list is refused before anything is sent. A valid one counts as a
      // finished choice, so the parent is notified and an open list closes.
      if (index < 0 || index >= static_cast<int>(SendMessageA(state->list, LB_GETCOUNT, 0, 0))) return -1;
      userSelected(window, *state, index, true);
      return index;
    }
    case kSelectionAsUser:
      return currentSelection(*state);
    case kItemCountAsUser:
      return SendMessageA(state->list, LB_GETCOUNT, 0, 0);
    case kItemTextAsUser:
      return SendMessageA(state->list, kItemTextAsUser, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paintField(window, dc); });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user
