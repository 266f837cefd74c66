// The keyboard interface of dialogs: tab order, groups and arrows, Enter
// and Escape, mnemonics.
#include "platform/user/dialogs/Dialog.h"

#include "platform/user/MessageQueue.h"

#include <algorithm>
#include <functional>

namespace platform::user {
namespace {

// The controls of a dialog in tab order: children in z-order, the children
// of a WS_EX_CONTROLPARENT child in its place (the child itself is no stop).
void collectControls(HWND parent, std::vector<HWND>& controls) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE));
    const auto style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    // A hidden or disabled container is listed itself instead of being entered, so its children
    // drop out of the tab order and usable then rejects the container.
    if ((exStyle & WS_EX_CONTROLPARENT) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
      collectControls(child, controls);
      continue;
    }
    controls.push_back(child);
  }
}

// The control's own styles, not its ancestors': a dialog not yet shown
// already has its first tab stop (WM_INITDIALOG's wParam).
bool usable(HWND control) {
  const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool isTabStop(HWND control) {
  return (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & WS_TABSTOP) && usable(control);
}

bool isGroupStart(HWND control) { return (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & WS_GROUP) != 0; }

std::string windowText(HWND control) {
  char buffer[512] = {};
  GetWindowTextA(control, buffer, sizeof buffer);
  return buffer;
}

bool isButtonOfKind(HWND control, DWORD kind) {
  char name[16] = {};
  GetClassNameA(control, name, sizeof name);
  return equalsIgnoreCase(name, "Button") &&
         (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK) == kind;
}

// A letter typed in a dialog: the control whose text has it after '&'
// (starting after the focus, wrapping) is clicked or gets the focus; a
// label (a static or a group box) hands it to the next control.
bool handleMnemonic(HWND dialog, HWND from, char typed) {
  if (typed >= 'A' && typed <= 'Z') typed = static_cast<char>(typed - 'A' + 'a');
  std::vector<HWND> controls;
  collectControls(dialog, controls);
  if (controls.empty()) return false;
  auto start = std::find(controls.begin(), controls.end(), from);
  // The search begins one past the focus and wraps: with the focus at 2 of five controls the order
  // is 3, 4, 0, 1, 2, so repeating a letter can move through controls that share it. A window that
  // is not in the list starts the search at 0.
  const std::size_t first = start == controls.end() ? 0 : static_cast<std::size_t>(start - controls.begin()) + 1;
  for (std::size_t n = 0; n < controls.size(); ++n) {
    HWND control = controls[(first + n) % controls.size()];
    if (!IsWindowVisible(control)) continue;
    const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
    const bool label = (code & DLGC_STATIC) || isButtonOfKind(control, BS_GROUPBOX);
    // SS_NOPREFIX makes '&' plain text, as in the text of a message box. The same bit has another
    // meaning among button styles, so it counts only for statics.
    if (label && (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & SS_NOPREFIX) && (code & DLGC_STATIC))
      continue;
    if (mnemonicOf(windowText(control)) != typed) continue;
    if (label) {
      // The label's control is the next one that can take the focus.
      auto at = std::find(controls.begin(), controls.end(), control);
      // This search runs forward without wrapping; a label with nothing usable after it still uses
      // up the letter.
      for (++at; at != controls.end(); ++at) {
        if (!usable(*at)) continue;
        const LRESULT next = SendMessageA(*at, WM_GETDLGCODE, 0, 0);
        if ((next & DLGC_STATIC) || isButtonOfKind(*at, BS_GROUPBOX)) continue;
        dialogSetFocus(dialog, *at);
        return true;
      }
      return true;
    }
    // A disabled match is passed over so that a later control with the same letter can take it.
    if (!IsWindowEnabled(control)) continue;
    // Push buttons are clicked without a focus change of their own here; check boxes and radio
    // buttons are given the focus first.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SendMessageA(control, BM_CLICK, 0, 0);
    } else if (code & DLGC_BUTTON || code & DLGC_RADIOBUTTON) {
      dialogSetFocus(dialog, control);
      SendMessageA(control, BM_CLICK, 0, 0);
    } else {
      dialogSetFocus(dialog, control);
    }
    return true;
  }
  return false;
}

// The command for Enter is chosen in three steps: a focused push button that is the default, then
// the id from DM_GETDEFID, then IDOK. A default id whose button is disabled does nothing, while
// one without a control is still sent, with a null lParam.
void pressEnter(HWND dialog) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus) && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(focus));
    return;
  }
  const auto answer = static_cast<DWORD>(SendMessageA(dialog, DM_GETDEFID, 0, 0));
  if (HIWORD(answer) == DC_HASDEFID) {
    HWND button = GetDlgItem(dialog, LOWORD(answer));
    if (!button || IsWindowEnabled(button))
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(answer), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return;
  }
  SendMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

// Walks the flattened list of collectControls and tests the starting control last. With no other
// stop it returns the control it was given, so callers must accept an unchanged result.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> controls;
  collectControls(dialog, controls);
  if (controls.empty()) return nullptr;
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  auto at = control ? std::find(controls.begin(), controls.end(), control) : controls.end();
  if (at == controls.end()) {
    // From nowhere: the first (or last) stop.
    if (previous) {
      for (auto each = controls.rbegin(); each != controls.rend(); ++each)
        if (isTabStop(*each)) return *each;
    } else {
      for (HWND each : controls)
        if (isTabStop(each)) return each;
    }
    return nullptr;
  }
  const std::ptrdiff_t start = at - controls.begin();
  for (std::ptrdiff_t n = 1; n <= count; ++n) {
    // C++ keeps the sign in %, so count is added before the second modulo: going back from 0 of 4
    // gives -1, then 3.
    const std::ptrdiff_t index = ((previous ? start - n : start + n) % count + count) % count;
    if (isTabStop(controls[static_cast<std::size_t>(index)])) return controls[static_cast<std::size_t>(index)];
  }
  return control;
}

// Unlike the tab search, this considers only direct children of the control's parent and does not
// need WS_TABSTOP, so the arrow keys reach radio buttons that Tab skips.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND parent = control ? GetParent(control) : dialog;
  if (!parent) parent = dialog;
  std::vector<HWND> siblings;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) siblings.push_back(child);
  if (siblings.empty()) return nullptr;
  auto at = control ? std::find(siblings.begin(), siblings.end(), control) : siblings.begin();
  if (at == siblings.end()) at = siblings.begin();
  // The group: from the last WS_GROUP control at or before this one, to the
  // next WS_GROUP control.
  std::ptrdiff_t first = at - siblings.begin();
  while (first > 0 && !isGroupStart(siblings[static_cast<std::size_t>(first)])) --first;
  std::ptrdiff_t end = (at - siblings.begin()) + 1;
  while (end < static_cast<std::ptrdiff_t>(siblings.size()) && !isGroupStart(siblings[static_cast<std::size_t>(end)]))
    ++end;
  // With WS_GROUP at 0 and 3 among six siblings and the control at 4, first is 3, end is 6 and
  // start is 1; going forward tries 5, then 3, then 4.
  const std::ptrdiff_t size = end - first;
  const std::ptrdiff_t start = (at - siblings.begin()) - first;
  for (std::ptrdiff_t n = 1; n <= size; ++n) {
    const std::ptrdiff_t index = first + ((previous ? start - n : start + n) % size + size) % size;
    HWND candidate = siblings[static_cast<std::size_t>(index)];
    if (usable(candidate)) return candidate;
  }
  return control;
}

// TRUE means the message has been dealt with, dispatched here when no dialog key applied, so the
// caller must not dispatch it again. FALSE leaves it to the caller.
BOOL IsDialogMessageA(HWND dialog, LPMSG message) {
  if (!dialog || !message || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (CallMsgFilterA(message, MSGF_DIALOGBOX)) return TRUE;
  switch (message->message) {
    case WM_KEYDOWN: {
      const LRESULT code =
          SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
      // The window the key is meant for is asked before the dialog uses it; a break here or below
      // leads to the ordinary translation and dispatch at the end.
      if (code & DLGC_WANTMESSAGE) break;
      if (sheetPageKey(dialog, *message)) return TRUE;
      switch (message->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          // With lParam 0, WM_NEXTDLGCTL reads wParam as a direction, nonzero for backwards; with
          // lParam 1, as for the arrows below, wParam is the window itself.
          SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
          return TRUE;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_LEFT:
        case VK_UP: {
          if (code & DLGC_WANTARROWS) break;
          HWND focus = GetFocus();
          if (!focus || !IsChild(dialog, focus)) break;
          HWND next = GetNextDlgGroupItem(dialog, focus, message->wParam == VK_LEFT || message->wParam == VK_UP);
          if (next && next != focus) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
          return TRUE;
        }
        case VK_ESCAPE:
        case VK_CANCEL:
          // IDCANCEL is sent even when no control has that id; a message box with OK alone relies
          // on this to close on Escape.
          SendMessageA(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
          return TRUE;
        case VK_RETURN:
          pressEnter(dialog);
          return TRUE;
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      const LRESULT code =
          SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (message->wParam == '\t' && (code & DLGC_WANTTAB)) break;
      if (handleMnemonic(dialog, message->hwnd, static_cast<char>(message->wParam))) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      // Alt with a letter does not ask for the dialog code, so mnemonics work even from a control
      // that wants plain characters.
      if (handleMnemonic(dialog, message->hwnd, static_cast<char>(message->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}
