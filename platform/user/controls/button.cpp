// Buttons: push and default push buttons, check boxes (two and three
// states, automatic or not), radio buttons, group boxes and owner-drawn
// buttons.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>

namespace platform::user {
namespace {

// A press has two sides: tracking and spaceDown say which input began it, pushed says whether the
// button looks pressed now. Dragging the mouse off the button leaves tracking true while pushed
// turns false. The font and image handles are only stored; nothing here deletes them.
struct ButtonState : WindowState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the mouse button went down over it
  bool spaceDown = false;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
};

// Kinds are numbers, not flags, so they are compared for equality after masking.
// BS_AUTORADIOBUTTON (9), for instance, contains the bit of BS_DEFPUSHBUTTON (1).
DWORD kindOf(DWORD style) { return style & BS_TYPEMASK; }

bool isCheckKind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool isRadioKind(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool isPushKind(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_PUSHBOX; }

// The upper limit for setCheck. It relies on the check values rising from unchecked (0) through
// checked (1) to indeterminate (2).
UINT maximumCheck(DWORD kind) {
  if (kind == BS_3STATE || kind == BS_AUTO3STATE) return BST_INDETERMINATE;
  if (isCheckKind(kind) || isRadioKind(kind)) return BST_CHECKED;
  return BST_UNCHECKED;
}

void invalidate(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// Sends the parent nothing, so a program's BM_SETCHECK stays silent; click adds the notification.
// Values too high for the kind are clamped: 2 sent to a two-state check box becomes 1, and a push
// button stays at 0. The tab stop is brought into line even when the check itself does not change.
void setCheck(HWND window, ButtonState& state, UINT check) {
  const DWORD style = styleOf(window);
  const DWORD kind = kindOf(style);
  check = std::min(check, maximumCheck(kind));
  if (isRadioKind(kind)) {
    // Only the checked radio button of a group is a tab stop.
    const DWORD wanted = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) {
      // The style is written straight into the window's record, and the lock ends with this block,
      // before the repaint below.
      auto lock = lockTree();
      if (Window* found = findWindowLocked(window)) found->style = wanted;
    }
  }
  if (state.check != check) {
    state.check = check;
    invalidate(window);
    noteWindowChange();
  }
}

// Unchecks the other automatic radio buttons of the window's group.
void uncheckGroup(HWND window) {
  HWND parent = GetParent(window);
  if (!parent) return;
  // The handles are collected before any message goes out, so a handler that reorders or destroys
  // windows cannot upset the walk.
  std::vector<HWND> siblings;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) siblings.push_back(child);
  auto at = std::find(siblings.begin(), siblings.end(), window);
  if (at == siblings.end()) return;
  // A group runs from a window with WS_GROUP up to the next one that has it. With siblings A
  // (group), B, C and D (group) and C clicked, first moves back to A and end stops at D, so A and
  // B are candidates. If the clicked window itself has WS_GROUP, first stays on it.
  auto first = at;
  while (first != siblings.begin() && !(styleOf(*first) & WS_GROUP)) --first;
  // Starts one past the window, so that its own WS_GROUP does not end the group at once.
  auto end = at + 1;
  while (end != siblings.end() && !(styleOf(*end) & WS_GROUP)) ++end;
  for (auto each = first; each != end; ++each) {
    if (*each == window) continue;
    // A longer class name is cut to 15 characters, which still cannot equal "Button".
    char name[16] = {};
    GetClassNameA(*each, name, sizeof name);
    if (equalsIgnoreCase(name, "Button") && kindOf(styleOf(*each)) == BS_AUTORADIOBUTTON)
      SendMessageA(*each, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The click: automatic kinds change their check, then BN_CLICKED.
void click(HWND window) {
  // The check changes before the parent hears of it, so a BN_CLICKED handler that asks BM_GETCHECK
  // gets the new value. Kinds that are not automatic only notify and leave the check to the
  // parent.
  ButtonState* state = stateOf<ButtonState>(window);
  if (!state) return;
  const DWORD kind = kindOf(styleOf(window));
  switch (kind) {
    case BS_AUTOCHECKBOX:
      setCheck(window, *state, state->check ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
      setCheck(window, *state, (state->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      if (state->check != BST_CHECKED) setCheck(window, *state, BST_CHECKED);
      // Runs even when this button was already checked, which clears a sibling that a program had
      // checked as well.
      uncheckGroup(window);
      break;
    default:
      break;
  }
  notifyParent(window, BN_CLICKED);
}

bool isOwnerDrawn(HWND window) { return kindOf(styleOf(window)) == BS_OWNERDRAW; }

// Asks the parent to draw an owner-drawn button: the whole of it when it
// paints, or only what changed (ODA_SELECT, ODA_FOCUS) at once.
void drawOwnerItem(HWND window, const ButtonState& state, HDC dc, UINT action) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(idOf(window));
  item.itemAction = action;
  // The look is taken from the state as it is now, so callers update pushed or focused before
  // asking for the drawing. They also select the button's font into the context first.
  item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
  item.hwndItem = window;
  item.hDC = dc;
  GetClientRect(window, &item.rcItem);
  SendMessageA(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// A change of the pushed or focus state: an owner-drawn button is told
// the action at once, as skinned buttons redraw only their pressed or
// focus look; the others repaint.
void stateChanged(HWND window, const ButtonState& state, UINT action) {
  if (!isOwnerDrawn(window) || !IsWindowVisible(window)) {
    invalidate(window);
    return;
  }
  HDC dc = GetDC(window);
  if (!dc) return;
  // The parent draws with the button's own font unless it selects another. The old font goes back
  // before the context is released.
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state.font));
  drawOwnerItem(window, state, dc, action);
  SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
}

void setPushed(HWND window, ButtonState& state, bool pushed) {
  // Mouse moves call this again and again during a drag; leaving early means a redraw happens only
  // when the pointer crosses the edge.
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  stateChanged(window, state, ODA_SELECT);
}

// Tells the dialog manager how to treat the button: which one carries the default look, which can
// be given it, and which belong to a radio group. A group box answers as static, so it is not
// taken for a button.
LRESULT dialogCode(DWORD style) {
  switch (kindOf(style)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    case BS_OWNERDRAW: return DLGC_BUTTON;
    default: return DLGC_BUTTON;
  }
}

UINT textFormat(DWORD style, bool push) {
  UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so it also serves as the mask for the horizontal
  // bits; BS_VCENTER does the same for the vertical ones. With no horizontal bit set, push buttons
  // centre their text and the others keep it at the left.
  const DWORD horizontal = style & BS_CENTER;
  if (horizontal == BS_CENTER || (push && horizontal == 0)) format |= DT_CENTER;
  else if (horizontal == BS_RIGHT) format |= DT_RIGHT;
  const DWORD vertical = style & BS_VCENTER;
  // DrawTextA applies vertical alignment to single lines only, so multi-line text gets no vertical
  // flag.
  if (!(style & BS_MULTILINE)) {
    if (vertical == BS_TOP) format |= DT_TOP;
    else if (vertical == BS_BOTTOM) format |= DT_BOTTOM;
    else format |= DT_VCENTER;
  }
  return format;
}

// An image is drawn only when both its style bit and its handle are present; otherwise the window
// text is used.
void drawImageOrText(HDC dc, HWND window, const ButtonState& state, RECT rect, UINT format, bool enabled) {
  if ((styleOf(window) & BS_BITMAP) && state.bitmap) {
    BITMAP info{};
    GetObjectA(state.bitmap, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, state.bitmap);
    // Centres the bitmap: one 16 wide in a rectangle 76 wide starts 30 in from the left. A bitmap
    // larger than the rectangle gets a negative offset and extends past both sides.
    const int x = rect.left + (rect.right - rect.left - info.bmWidth) / 2;
    const int y = rect.top + (rect.bottom - rect.top - info.bmHeight) / 2;
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
    return;
  }
  if ((styleOf(window) & BS_ICON) && state.icon) {
    DrawIconEx(dc, rect.left + (rect.right - rect.left - 32) / 2, rect.top + (rect.bottom - rect.top - 32) / 2,
               state.icon, 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  drawText(dc, textOf(window), rect, format, enabled);
}

void paint(HWND window, HDC dc) {
  ButtonState* state = stateOf<ButtonState>(window);
  if (!state) return;
  const DWORD style = styleOf(window);
  const DWORD kind = kindOf(style);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  RECT client{};
  GetClientRect(window, &client);
  // The context may belong to the sender of WM_PRINTCLIENT, so both ways out from here put its
  // font back.
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state->font));

  if (kind == BS_OWNERDRAW) {
    drawOwnerItem(window, *state, dc, ODA_DRAWENTIRE);
    SelectObject(dc, oldFont);
    return;
  }

  // A check box or radio button with BS_PUSHLIKE is drawn as a push button that stays down while
  // it is checked.
  if (isPushKind(kind) || ((style & BS_PUSHLIKE) && (isCheckKind(kind) || isRadioKind(kind)))) {
    HBRUSH brush = controlBrush(window, dc, WM_CTLCOLORBTN);
    FillRect(dc, &client, brush);
    RECT face = client;
    // The default button's frame takes one pixel on each side, so a client area of 75 by 23 leaves
    // a face of 73 by 21.
    if (kind == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&face, -1, -1);
    }
    const bool down = state->pushed || ((style & BS_PUSHLIKE) && state->check);
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    RECT text = face;
    InflateRect(&text, -3, -3);
    if (down) OffsetRect(&text, 1, 1);
    // Comes after controlBrush, so it replaces a text colour the parent set in its WM_CTLCOLORBTN
    // answer.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    drawImageOrText(dc, window, *state, text, textFormat(style, true), enabled);
    if (state->focused) {
      RECT focus = face;
      InflateRect(&focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
  } else if (kind == BS_GROUPBOX) {
    // The inside stays transparent: only the frame and the caption.
    HBRUSH brush = controlBrush(window, dc, WM_CTLCOLORSTATIC);
    const std::string text = textOf(window);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT frame = client;
    // Lowers the frame by half the caption's height, so that its top line runs through the middle
    // of the text: a caption 13 high puts the line at 6. The caption's rectangle is then filled
    // with the brush to break the line behind the text, with 2 pixels to spare on either side.
    frame.top += extent.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT caption{client.left + 8, client.top, client.left + 8 + extent.cx + 4, client.top + extent.cy};
      FillRect(dc, &caption, brush);
      caption.left += 2;
      drawText(dc, text, caption, DT_SINGLELINE | DT_LEFT | DT_TOP, enabled);
    }
  } else if (isCheckKind(kind) || isRadioKind(kind)) {
    HBRUSH brush = controlBrush(window, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, brush);
    const int box = 13;
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the box in the height: 23 pixels put its top at 5.
    const int top = client.top + (client.bottom - client.top - box) / 2;
    RECT mark{leftText ? client.right - box : client.left, top, 0, top + box};
    mark.right = mark.left + box;
    UINT flags = isRadioKind(kind) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (state->check) flags |= DFCS_CHECKED;
    // The indeterminate state has no picture of its own here: it is a check mark drawn in the
    // inactive look.
    if (state->check == BST_INDETERMINATE || !enabled) flags |= DFCS_INACTIVE;
    if (state->pushed) flags |= DFCS_PUSHED;
    DrawFrameControl(dc, &mark, DFC_BUTTON, flags);
    RECT text = client;
    if (leftText) text.right = mark.left - 4;
    else text.left = mark.right + 4;
    drawImageOrText(dc, window, *state, text, textFormat(style, false), enabled);
    if (state->focused && !textOf(window).empty()) {
      RECT focus = text;
      DrawTextA(dc, textOf(window).c_str(), -1, &focus, textFormat(style, false) | DT_CALCRECT);
      InflateRect(&focus, 1, 1);
      DrawFocusRect(dc, &focus);
    }
  }
  SelectObject(dc, oldFont);
}

}  // namespace

// A press by mouse or space bar only changes the look; the click comes with the release, and only
// if the button still looks pressed. Style and kind are read once per message, so a handler that
// changes the style in between does not affect the branch under way.
LRESULT buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState* state = stateOf<ButtonState>(window);
  // Without state the handle is not in the window tree, or its record holds state of another type.
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  const DWORD style = styleOf(window);
  const DWORD kind = kindOf(style);
  switch (message) {
    case WM_GETDLGCODE:
      return dialogCode(style);
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) invalidate(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint shows the new one.
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      invalidate(window);
      return result;
    }
    case WM_ENABLE:
      invalidate(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, dc); });
    case WM_NCHITTEST:
      // Lets the mouse through to the windows behind, so controls inside the frame still get their
      // clicks.
      if (kind == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      // These kinds report the second press as BN_DOUBLECLICKED and start no tracking, so the
      // release that follows makes no further BN_CLICKED. For the others it counts as an ordinary
      // press, and quick clicks on a check box toggle it every time.
      if ((style & BS_NOTIFY) || kind == BS_RADIOBUTTON || kind == BS_OWNERDRAW) {
        notifyParent(window, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (kind == BS_GROUPBOX) return 0;
      // Must be set before SetFocus: the WM_SETFOCUS branch clicks an automatic radio button that
      // gains the focus without tracking, and a mouse press has to wait for its release.
      state->tracking = true;
      SetCapture(window);
      if (GetFocus() != window) SetFocus(window);
      if (state) setPushed(window, *state, true);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking && GetCapture() == window) {
        RECT client{};
        GetClientRect(window, &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        setPushed(window, *state, PtInRect(&client, point) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!state->tracking) return 0;
      // Releasing the capture sends WM_CAPTURECHANGED, which cancels a press still being tracked.
      // Tracking is therefore cleared and the pushed state saved before the release. The click
      // comes last, because the parent's handler may destroy the window and nothing may use the
      // state after that.
      state->tracking = false;
      const bool wasPushed = state->pushed;
      RECT client{};
      GetClientRect(window, &client);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (GetCapture() == window) ReleaseCapture();
      setPushed(window, *state, false);
      if (wasPushed && PtInRect(&client, point)) click(window);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The capture went elsewhere in mid-press: the button comes up without a click.
      if (state->tracking) {
        state->tracking = false;
        setPushed(window, *state, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
        // A held key repeats WM_KEYDOWN, but setPushed ignores the repeats, and the click waits
        // for WM_KEYUP.
        state->spaceDown = true;
        setPushed(window, *state, true);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && state->spaceDown) {
        state->spaceDown = false;
        const bool wasPushed = state->pushed;
        setPushed(window, *state, false);
        if (wasPushed) click(window);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFOCUS:
      state->focused = true;
      stateChanged(window, *state, ODA_FOCUS);
      if (style & BS_NOTIFY) notifyParent(window, BN_SETFOCUS);
      // An automatic radio button reached from the keyboard gets checked.
      if (kind == BS_AUTORADIOBUTTON && !state->tracking && state->check != BST_CHECKED) click(window);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      // Losing the focus cancels a press begun with the space bar; with spaceDown cleared, a late
      // WM_KEYUP no longer clicks.
      if (state->spaceDown) {
        state->spaceDown = false;
        setPushed(window, *state, false);
      }
      if (state->tracking && GetCapture() == window) ReleaseCapture();
      stateChanged(window, *state, ODA_FOCUS);
      if (style & BS_NOTIFY) notifyParent(window, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK:
      setCheck(window, *state, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      // The check takes the low two bits, with pushed (4) and focus (8) above them: a checked
      // button with the focus answers 9.
      return static_cast<LRESULT>(state->check | (state->pushed ? BST_PUSHED : 0u) | (state->focused ? BST_FOCUS : 0u));
    case BM_SETSTATE:
      setPushed(window, *state, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Replaces the kind alone; all other style bits keep their values, whatever wParam holds.
      const DWORD updated = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      {
        auto lock = lockTree();
        if (Window* found = findWindowLocked(window)) found->style = updated;
      }
      if (lParam) invalidate(window);
      noteWindowChange();
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(window)) return 0;
      // Plays a full press and release at 0,0, which lies inside any client area that is not
      // empty, so the release counts as a click. The button takes the focus as with a real press.
      SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(window, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_SETIMAGE: {
      // Bitmap and icon are kept side by side. The replaced handle goes back to the caller and is
      // not deleted here; another image type changes neither and answers null.
      HANDLE previous = nullptr;
      if (wParam == IMAGE_BITMAP) {
        previous = state->bitmap;
        state->bitmap = reinterpret_cast<HBITMAP>(lParam);
      } else if (wParam == IMAGE_ICON) {
        previous = state->icon;
        state->icon = reinterpret_cast<HICON>(lParam);
      }
      invalidate(window);
      return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(state->bitmap);
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(state->icon);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user
