// Tool bars: a row of picture buttons and separators, laid out from the
// left. Check buttons turn over when clicked (one of a check group at a
// time); a click is a command to the parent. The bar's tool tip has one
// tool per button, moved with the buttons; the bar passes mouse moves to it
// and its questions on to the parent.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <vector>

namespace platform::user {
namespace {

// Runs a tool bar: toolBarProc is the window procedure over a ToolBarState, whose vector of
// buttons is the one source for layout, hit testing and painting. Positions are not stored;
// itemRect adds up the widths to the left, so a button that is hidden, resized or inserted moves
// those after it. Such edits end in changed, which registers the tip's tools again and repaints. A
// mouse press marks a button and takes the capture, and the release over the same button leads to
// click, which turns check buttons over and sends WM_COMMAND to the parent.
constexpr int kDefaultSeparator = 8;
constexpr int kTopMargin = 2;

// The image list has two possible owners: ownImages is true for a list addBitmap created, which
// the bar must destroy, and false for one handed over with TB_SETIMAGELIST, which it must leave
// alone. pressed is an index into buttons, or -1 when the mouse holds none down.
struct ToolBarState : WindowState {
  std::vector<TBBUTTON> buttons;
  HIMAGELIST images = nullptr;
  bool ownImages = false;  // made from TB_ADDBITMAP
  SIZE buttonSize{24, 22};
  SIZE bitmapSize{16, 15};
  HWND tip = nullptr;
  std::vector<UINT_PTR> tools;  // the tip's tools of ours, by command id
  int pressed = -1;  // the button held down by the mouse
};

int count(const ToolBarState& state) { return static_cast<int>(state.buttons.size()); }
bool valid(const ToolBarState& state, INT_PTR index) { return index >= 0 && index < count(state); }
bool separator(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }

// Programs name buttons by command id, so most messages pass through here first. With duplicate
// ids the leftmost button wins; -1 means not found.
int indexOf(const ToolBarState& state, int command) {
  for (int i = 0; i < count(state); ++i)
    if (state.buttons[static_cast<std::size_t>(i)].idCommand == command) return i;
  return -1;
}

// A separator has no picture, so its iBitmap holds its width instead, with the default used for
// zero or less. Hidden items take no room at all.
int widthOf(const ToolBarState& state, const TBBUTTON& button) {
  if (button.fsState & TBSTATE_HIDDEN) return 0;
  if (separator(button)) return button.iBitmap > 0 ? button.iBitmap : kDefaultSeparator;
  return state.buttonSize.cx;
}

// The index must be valid. With default sizes, a button, a default separator and a second button
// put the second button at 24 + 8 = 32 to 56 across and 2 to 24 down.
RECT itemRect(const ToolBarState& state, int index) {
  int x = 0;
  for (int i = 0; i < index; ++i) x += widthOf(state, state.buttons[static_cast<std::size_t>(i)]);
  const TBBUTTON& button = state.buttons[static_cast<std::size_t>(index)];
  return RECT{x, kTopMargin, x + widthOf(state, button), kTopMargin + state.buttonSize.cy};
}

// Hidden buttons have an empty rectangle, which PtInRect never matches, so they need no test here.
// Separators can be returned, and callers that care must check for them.
int hitTest(const ToolBarState& state, POINT point) {
  for (int i = 0; i < count(state); ++i) {
    const RECT rect = itemRect(state, i);
    if (PtInRect(&rect, point)) return i;
  }
  return -1;
}

// The tip's tools follow the buttons (separators have none).
void updateTools(HWND window, ToolBarState& state) {
  if (!state.tip) return;
  // The old tools are removed by the remembered ids and not by the buttons, because by now a
  // button may be gone or have another command id.
  for (UINT_PTR id : state.tools) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = id;
    SendMessageA(state.tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  state.tools.clear();
  for (int i = 0; i < count(state); ++i) {
    const TBBUTTON& button = state.buttons[static_cast<std::size_t>(i)];
    if (separator(button) || (button.fsState & TBSTATE_HIDDEN)) continue;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = static_cast<UINT_PTR>(button.idCommand);
    tool.rect = itemRect(state, i);
    // Callback text makes the tip ask for the words when it needs them; the question comes to the
    // bar as WM_NOTIFY and is passed to the parent.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    // An id is remembered only if the tip accepted the tool, so the next round deletes just what
    // was added.
    if (SendMessageA(state.tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool))) state.tools.push_back(tool.uId);
  }
}

// For edits that can move, add, remove or hide buttons. The tip keeps its own copy of the
// rectangles in its tools, so a repaint alone would leave tips showing over the old places.
void changed(HWND window, ToolBarState& state) {
  updateTools(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// A position that is negative or past the end means append, which is how TB_ADDBUTTONSA uses it
// with -1. The structures are copied into the vector. No buttons or a count of zero or less
// changes nothing and returns false.
bool insert(HWND window, ToolBarState& state, int at, const TBBUTTON* buttons, int number) {
  if (!buttons || number <= 0) return false;
  at = at < 0 || at > count(state) ? count(state) : at;
  state.buttons.insert(state.buttons.begin() + at, buttons, buttons + number);
  changed(window, state);
  return true;
}

// Turns a check button over; one of a check group unchecks the others of
// its run of group buttons.
void check(HWND window, ToolBarState& state, int index, bool on) {
  TBBUTTON& button = state.buttons[static_cast<std::size_t>(index)];
  // TBSTYLE_CHECKGROUP is the check and the group bit together, so both must be set; a plain check
  // button leaves its neighbours alone.
  if (on && (button.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    auto inGroup = [&](int i) {
      return valid(state, i) && (state.buttons[static_cast<std::size_t>(i)].fsStyle & TBSTYLE_GROUP);
    };
    // The run extends both ways until a button without the group bit or the end of the bar. Two
    // groups side by side therefore need something between them, such as a separator without that
    // bit, or they act as one.
    for (int i = index - 1; inGroup(i); --i) state.buttons[static_cast<std::size_t>(i)].fsState &= ~TBSTATE_CHECKED;
    for (int i = index + 1; inGroup(i); ++i) state.buttons[static_cast<std::size_t>(i)].fsState &= ~TBSTATE_CHECKED;
  }
  if (on) button.fsState |= TBSTATE_CHECKED;
  else button.fsState &= ~TBSTATE_CHECKED;
  InvalidateRect(window, nullptr, TRUE);
}

void click(HWND window, ToolBarState& state, int index) {
  const TBBUTTON button = state.buttons[static_cast<std::size_t>(index)];
  // A plain check button flips: checked gives false || false, so it goes off. A group button gives
  // true through the second part, so clicking the checked one keeps it checked and the group does
  // not end up empty by a click.
  if (button.fsStyle & TBSTYLE_CHECK) check(window, state, index, !(button.fsState & TBSTATE_CHECKED) ||
                                                                     (button.fsStyle & TBSTYLE_GROUP));
  // The command goes out after the check state has changed, so a parent that asks
  // TB_ISBUTTONCHECKED in its handler gets the new state.
  if (HWND parent = parentOf(window))
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(window));
}

void paint(HWND window, HDC dc, const ToolBarState& state) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (int i = 0; i < count(state); ++i) {
    const TBBUTTON& button = state.buttons[static_cast<std::size_t>(i)];
    if (button.fsState & TBSTATE_HIDDEN) continue;
    RECT rect = itemRect(state, i);
    if (separator(button)) {
      // Narrow separators get an etched line down the middle: one from 24 to 32 has its middle at
      // 28 and the line drawn from 27. Wider ones stay blank, as plain gaps.
      if (button.iBitmap <= kDefaultSeparator) {
        const int middle = (rect.left + rect.right) / 2;
        RECT line{middle - 1, rect.top + 2, middle + 1, rect.bottom - 2};
        DrawEdge(dc, &line, EDGE_SUNKEN, BF_LEFT);
      }
      continue;
    }
    const bool down = (button.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    // A flat bar draws no edge around a button at rest; a pressed or checked one gets its sunken
    // edge in either style.
    if (down || !(GetWindowLongPtrA(window, GWL_STYLE) & TBSTYLE_FLAT))
      DrawEdge(dc, &rect, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (state.images && button.iBitmap >= 0) {
      int width = 0;
      int height = 0;
      ImageList_GetIconSize(state.images, &width, &height);
      // The picture moves one pixel right and down with the button, so that it seems to be pushed
      // in.
      const int shift = down ? 1 : 0;
      ImageList_Draw(state.images, button.iBitmap, dc, rect.left + (rect.right - rect.left - width) / 2 + shift,
                     rect.top + (rect.bottom - rect.top - height) / 2 + shift,
                     (button.fsState & TBSTATE_ENABLED) ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_SELECTED);
    }
  }
}

void relayToTip(HWND window, const ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!state.tip) return;
  // The tip finds the tool by window and client point, so the message is rebuilt with the bar's
  // own handle and the untouched parameters.
  MSG relayed{window, message, wParam, lParam, 0, {}};
  SendMessageA(state.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

bool addBitmap(ToolBarState& state, int number, const TBADDBITMAP* source, LRESULT& first) {
  if (!source) return false;
  // With an instance, nID is a resource number and the bitmap is loaded here; without one, nID is
  // itself a bitmap handle that belongs to the caller.
  HBITMAP bitmap = source->hInst
                       ? LoadBitmapA(source->hInst, MAKEINTRESOURCEA(static_cast<WORD>(source->nID)))
                       : reinterpret_cast<HBITMAP>(source->nID);
  if (!bitmap) return false;
  // The list is created on first need with the bitmap size of that moment, so TB_SETBITMAPSIZE has
  // to come before the first TB_ADDBITMAP to count. If the program has already set a list, the
  // pictures are added to that one and it stays the program's.
  if (!state.images) {
    state.images = ImageList_Create(state.bitmapSize.cx, state.bitmapSize.cy, ILC_COLOR32 | ILC_MASK,
                                    std::max(number, 1), 4);
    state.ownImages = true;
  }
  // The system's light grey stands for the bar's face in tool bar pictures.
  first = ImageList_AddMasked(state.images, bitmap, RGB(192, 192, 192));
  // Only the bitmap loaded above is deleted. The image list holds its own copy of the pictures, so
  // this is possible right after adding.
  if (source->hInst) DeleteObject(bitmap);
  return first >= 0;
}

}  // namespace

LRESULT toolBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = stateOf<ToolBarState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (styleOf(window) & TBSTYLE_TOOLTIPS) {
        state->tip = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, window, nullptr,
                                     nullptr, nullptr);
      }
      return 0;
    case WM_DESTROY:
      if (state->tip) DestroyWindow(state->tip);
      state->tip = nullptr;
      // A list the program supplied is left for the program to destroy.
      if (state->ownImages && state->images) ImageList_Destroy(state->images);
      state->images = nullptr;
      return 0;
    case TB_BUTTONSTRUCTSIZE:
      // Only one layout of the structure is known.
      return 0;
    case TB_ADDBUTTONSA:
      return insert(window, *state, -1, reinterpret_cast<LPCTBBUTTON>(lParam), static_cast<int>(wParam));
    case TB_INSERTBUTTONA:
      return insert(window, *state, static_cast<int>(wParam), reinterpret_cast<LPCTBBUTTON>(lParam), 1);
    case TB_DELETEBUTTON:
      if (!valid(*state, static_cast<int>(wParam))) return FALSE;
      state->buttons.erase(state->buttons.begin() + static_cast<int>(wParam));
      changed(window, *state);
      return TRUE;
    case TB_BUTTONCOUNT:
      return count(*state);
    case TB_GETBUTTON:
      if (!valid(*state, static_cast<int>(wParam)) || !lParam) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = state->buttons[wParam];
      return TRUE;
    case TB_COMMANDTOINDEX:
      return indexOf(*state, static_cast<int>(wParam));
    case TB_GETITEMRECT:
      if (!valid(*state, static_cast<int>(wParam)) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = itemRect(*state, static_cast<int>(wParam));
      return TRUE;
    case TB_GETRECT: {
      const int index = indexOf(*state, static_cast<int>(wParam));
      if (index < 0 || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = itemRect(*state, index);
      return TRUE;
    }
    case TB_HITTEST:
      return lParam ? hitTest(*state, *reinterpret_cast<const POINT*>(lParam)) : -1;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON: {
      const int index = indexOf(*state, static_cast<int>(wParam));
      if (index < 0) return FALSE;
      TBBUTTON& button = state->buttons[static_cast<std::size_t>(index)];
      // The new setting is in the low word of lParam; the high word is ignored.
      const bool on = LOWORD(lParam) != 0;
      if (message == TB_CHECKBUTTON) {
        // Checking has its own path because it can uncheck neighbours, and it needs no new tip
        // tools since no button moves.
        check(window, *state, index, on);
        return TRUE;
      }
      const BYTE bit = message == TB_ENABLEBUTTON   ? TBSTATE_ENABLED
                       : message == TB_PRESSBUTTON ? TBSTATE_PRESSED
                                                   : TBSTATE_HIDDEN;
      button.fsState = on ? static_cast<BYTE>(button.fsState | bit) : static_cast<BYTE>(button.fsState & ~bit);
      changed(window, *state);
      return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      const int index = indexOf(*state, static_cast<int>(wParam));
      // -1 marks an unknown command and differs from FALSE, which means that the button exists
      // with the bit clear.
      if (index < 0) return -1;
      const BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                       : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                       : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                                       : TBSTATE_HIDDEN;
      return (state->buttons[static_cast<std::size_t>(index)].fsState & bit) ? TRUE : FALSE;
    }
    case TB_GETSTATE: {
      const int index = indexOf(*state, static_cast<int>(wParam));
      return index < 0 ? -1 : state->buttons[static_cast<std::size_t>(index)].fsState;
    }
    case TB_SETSTATE: {
      const int index = indexOf(*state, static_cast<int>(wParam));
      if (index < 0) return FALSE;
      // Replaces the whole state byte: a caller that wants to keep the button enabled must include
      // TBSTATE_ENABLED.
      state->buttons[static_cast<std::size_t>(index)].fsState = static_cast<BYTE>(LOWORD(lParam));
      changed(window, *state);
      return TRUE;
    }
    case TB_GETBUTTONINFOA:
    case TB_SETBUTTONINFOA: {
      auto* info = reinterpret_cast<TBBUTTONINFOA*>(lParam);
      // The size is the check that the caller means this layout; any other size is refused before
      // a field is touched.
      if (!info || info->cbSize != sizeof(TBBUTTONINFOA)) return -1;
      // wParam is a command id unless TBIF_BYINDEX says it is a position. Both kinds then go
      // through the same range check, which also catches the -1 of an unknown command.
      const int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : indexOf(*state, static_cast<int>(wParam));
      if (!valid(*state, index)) return -1;
      TBBUTTON& button = state->buttons[static_cast<std::size_t>(index)];
      if (message == TB_GETBUTTONINFOA) {
        if (info->dwMask & TBIF_COMMAND) info->idCommand = button.idCommand;
        if (info->dwMask & TBIF_IMAGE) info->iImage = button.iBitmap;
        if (info->dwMask & TBIF_STATE) info->fsState = button.fsState;
        if (info->dwMask & TBIF_STYLE) info->fsStyle = button.fsStyle;
        if (info->dwMask & TBIF_LPARAM) info->lParam = button.dwData;
        if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(widthOf(*state, button));
        return index;
      }
      if (info->dwMask & TBIF_COMMAND) button.idCommand = info->idCommand;
      if (info->dwMask & TBIF_IMAGE) button.iBitmap = info->iImage;
      if (info->dwMask & TBIF_STATE) button.fsState = info->fsState;
      if (info->dwMask & TBIF_STYLE) button.fsStyle = info->fsStyle;
      if (info->dwMask & TBIF_LPARAM) button.dwData = info->lParam;
      // For a separator the width is kept in iBitmap, so a size given along with an image
      // overrides it. Buttons share one width, and a size for one of them is ignored.
      if ((info->dwMask & TBIF_SIZE) && separator(button)) button.iBitmap = info->cx;
      changed(window, *state);
      return TRUE;
    }
    case TB_SETIMAGELIST: {
      // A list of the bar's own is destroyed on the next line, so null is returned in its place;
      // the caller gets back just a list that it supplied.
      HIMAGELIST previous = state->ownImages ? nullptr : state->images;
      if (state->ownImages && state->images) ImageList_Destroy(state->images);
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      state->ownImages = false;
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(state->images);
    case TB_ADDBITMAP: {
      LRESULT first = -1;
      return addBitmap(*state, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam), first) ? first : -1;
    }
    case TB_SETBUTTONSIZE:
      // Sizes below 1 are raised to 1, so buttons keep an area that can be hit.
      state->buttonSize = SIZE{std::max<int>(LOWORD(lParam), 1), std::max<int>(HIWORD(lParam), 1)};
      changed(window, *state);
      return TRUE;
    case TB_GETBUTTONSIZE:
      return MAKELONG(state->buttonSize.cx, state->buttonSize.cy);
    case TB_SETBITMAPSIZE:
      state->bitmapSize = SIZE{std::max<int>(LOWORD(lParam), 1), std::max<int>(HIWORD(lParam), 1)};
      return TRUE;
    case TB_AUTOSIZE: {
      // As wide as the parent, as high as a row of buttons, at its top.
      HWND parent = parentOf(window);
      RECT room{};
      if (parent) GetClientRect(parent, &room);
      // With the default size the height is 22 + 2 * 2 = 26. Without a parent, room stays empty
      // and the width becomes 0.
      SetWindowPos(window, nullptr, 0, 0, room.right, state->buttonSize.cy + 2 * kTopMargin,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(state->tip);
    case TB_SETTOOLTIPS:
      // The remembered ids belong to the old tip. They are dropped first, or updateTools would ask
      // the new tip to delete tools it was never given.
      state->tools.clear();
      state->tip = reinterpret_cast<HWND>(wParam);
      updateTools(window, *state);
      return 0;
    case WM_NOTIFY:
      // The tip's questions are the parent's to answer.
      if (state->tip && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == state->tip && parentOf(window))
        return SendMessageA(parentOf(window), WM_NOTIFY, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      relayToTip(window, *state, message, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    // In a window class that takes double clicks, the second of two quick presses arrives as this
    // message; handling it as a press lets both count.
    case WM_LBUTTONDBLCLK: {
      relayToTip(window, *state, message, wParam, lParam);
      const int index = hitTest(*state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (index < 0) return 0;
      const TBBUTTON& button = state->buttons[static_cast<std::size_t>(index)];
      if (separator(button) || !(button.fsState & TBSTATE_ENABLED)) return 0;
      state->pressed = index;
      state->buttons[static_cast<std::size_t>(index)].fsState |= TBSTATE_PRESSED;
      // With the capture the release comes here even if the mouse has left the bar, so the button
      // cannot stay drawn as pressed.
      SetCapture(window);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONUP: {
      relayToTip(window, *state, message, wParam, lParam);
      const int pressed = state->pressed;
      // Must be reset before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to
      // this window at once, and that handler acts on pressed. The local copy keeps the index for
      // the steps below.
      state->pressed = -1;
      if (GetCapture() == window) ReleaseCapture();
      // Catches a release without a press, and a bar whose buttons were removed while the mouse
      // was down.
      if (!valid(*state, pressed)) return 0;
      state->buttons[static_cast<std::size_t>(pressed)].fsState &= ~TBSTATE_PRESSED;
      InvalidateRect(window, nullptr, TRUE);
      // A release elsewhere cancels the click. The command is sent last, after the pressed look is
      // cleared, as the parent's handler may change the bar.
      if (hitTest(*state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed) click(window, *state, pressed);
      return 0;
    }
    // Another window can take the capture in the middle of a press; the button then springs back
    // and no command is sent.
    case WM_CAPTURECHANGED:
      if (valid(*state, state->pressed)) {
        state->buttons[static_cast<std::size_t>(state->pressed)].fsState &= ~TBSTATE_PRESSED;
        InvalidateRect(window, nullptr, TRUE);
      }
      state->pressed = -1;
      return 0;
    case kItemCountAsUser:
      return count(*state);
    case WM_ERASEBKGND:
      // Painting fills the whole client area itself, so erasing first would just add flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // WM_PRINTCLIENT brings a device context in wParam, while WM_PAINT has none to pass on and
      // gives 0.
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, dc, *state); });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user
