// Up-down controls: two arrows that step a position within a range (which
// may run downwards), tell each step, and show it in a buddy window.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::user {
namespace {

// Names of the window properties that attachBuddy sets on a buddy: this one holds the up-down's
// handle, the next the window procedure the buddy had before. buddyProc finds both through them,
// having no other state.
constexpr char kBuddyOwner[] = "PNQT.UpDown";
constexpr char kBuddyProc[] = "PNQT.UpDownBuddyProc";
// A step of the up-down: wParam +1 (up) or -1 (down).
constexpr UINT kStep = 0x03F6;

// The state of one control. The minimum may exceed the maximum, so code that needs bounds must
// order the two first. The buddy is not owned and may be destroyed earlier than the control.
struct UpDownState : WindowState {
  int minimum = 100;  // the default range runs downwards: up goes from 100 to 0
  int maximum = 0;
  int position = 0;
  HWND buddy = nullptr;
  int base = 10;
  // Only the first entry's nInc sets the size of a step; the others are just stored and handed
  // back.
  std::vector<UDACCEL> accel{{0, 1}};
  int pressed = 0;  // +1 upper arrow, -1 lower, 0 none
};

bool horizontal(HWND window) { return (styleOf(window) & UDS_HORZ) != 0; }

// Base 16 shows the bit pattern, so -1 becomes 0xFFFFFFFF. In base 10 the sign is kept apart from
// the digits, so that it does not count when they are grouped.
std::string formatted(HWND window, const UpDownState& state, int value) {
  if (state.base == 16) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
  }
  const std::string digits = std::to_string(std::abs(value));
  const bool grouped = !(styleOf(window) & UDS_NOTHOUSANDS);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before index
    // 1 (six left) and index 4 (three left), giving 1,234,567.
    if (grouped && at > 0 && (digits.size() - at) % 3 == 0) text += ',';
    text += digits[at];
  }
  return text;
}

// The position a buddy's text gives; false when it holds no number.
bool readBuddy(const UpDownState& state, int& value) {
  if (!state.buddy) return false;
  char text[64] = {};
  GetWindowTextA(state.buddy, text, sizeof text);
  // Dropping commas and spaces undoes the grouping of formatted, so "1,234" reads as 1234.
  std::string digits;
  for (const char* c = text; *c; ++c)
    if (*c != ',' && *c != ' ') digits += *c;
  if (digits.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(digits.c_str(), &end, state.base == 16 ? 16 : 10);
  // The whole text must be a number: "12a" is refused and value stays untouched. In base 16 strtol
  // accepts the 0x prefix that formatted writes.
  if (!end || *end) return false;
  value = static_cast<int>(parsed);
  return true;
}

void showInBuddy(HWND window, const UpDownState& state) {
  if (state.buddy && (styleOf(window) & UDS_SETBUDDYINT))
    SetWindowTextA(state.buddy, formatted(window, state, state.position).c_str());
}

// std::clamp needs its lower bound first, hence the ordering. In the default range from 100 to 0,
// 150 becomes 100.
int clampToRange(const UpDownState& state, int value) {
  return std::clamp(value, std::min(state.minimum, state.maximum), std::max(state.minimum, state.maximum));
}

// One step of the user, towards the maximum for the upper arrow.
void step(HWND window, UpDownState& state, int direction) {
  // The user may have typed into the buddy since the last step, so its number is taken up first.
  // Unreadable text leaves the stored position as the start.
  if (styleOf(window) & UDS_SETBUDDYINT) {
    int value = 0;
    if (readBuddy(state, value)) state.position = clampToRange(state, value);
  }
  // In a range that runs downwards, going up lowers the number: from 50 in the default range, the
  // upper arrow with an increment of 5 gives a delta of -5 and so 45.
  const int towardsMaximum = state.maximum >= state.minimum ? 1 : -1;
  const int delta = direction * towardsMaximum * static_cast<int>(state.accel.empty() ? 1 : state.accel.front().nInc);
  NMUPDOWN notice{};
  // The parent is asked before anything moves. A nonzero answer cancels the step, and since next
  // is computed from notice.iDelta afterwards, the parent can also change its size.
  notice.iPos = state.position;
  notice.iDelta = delta;
  if (notifyParent(window, notice.hdr, UDN_DELTAPOS)) return;
  int next = state.position + notice.iDelta;
  const int low = std::min(state.minimum, state.maximum);
  const int high = std::max(state.minimum, state.maximum);
  // Wrapping lands on the opposite end whatever the overshoot: in 0 to 10, a step of 3 from 10
  // gives 0 with UDS_WRAP and stays at 10 without it.
  if (next < low || next > high) {
    if (!(styleOf(window) & UDS_WRAP)) next = std::clamp(next, low, high);
    else next = next < low ? high : low;
  }
  if (next == state.position) return;
  state.position = next;
  showInBuddy(window, state);
  // The buddy is updated before this message, so a parent that reads its text here sees the new
  // number. The message carries just the low 16 bits of the position.
  if (HWND parent = GetParent(window))
    SendMessageA(parent, horizontal(window) ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(state.position)), reinterpret_cast<LPARAM>(window));
  noteWindowChange();
}

void endScroll(HWND window) {
  if (HWND parent = GetParent(window))
    SendMessageA(parent, horizontal(window) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                 reinterpret_cast<LPARAM>(window));
}

// The buddy hands its arrow keys to its up-down control (UDS_ARROWKEYS).
LRESULT CALLBACK buddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  // Fetched before the message is handled, because the WM_NCDESTROY branch removes the property
  // while the call at the end still needs the procedure.
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(buddy, kBuddyProc));
  HWND upDown = static_cast<HWND>(GetPropA(buddy, kBuddyOwner));
  // Up and down are consumed here and never reach the buddy's own procedure. The -1 travels as a
  // WPARAM and is turned back into a signed value where kStep is handled.
  if (message == WM_KEYDOWN && upDown && IsWindow(upDown) && (wParam == VK_UP || wParam == VK_DOWN)) {
    SendMessageA(upDown, kStep, wParam == VK_UP ? 1 : static_cast<WPARAM>(-1), 0);
    return 0;
  }
  if (message == WM_KEYUP && upDown && (wParam == VK_UP || wParam == VK_DOWN)) {
    endScroll(upDown);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(buddy, kBuddyProc);
    RemovePropA(buddy, kBuddyOwner);
  }
  return previous ? CallWindowProcA(previous, buddy, message, wParam, lParam) : DefWindowProcA(buddy, message, wParam, lParam);
}

// Gives the buddy its former procedure back, if attachBuddy replaced it. Without UDS_ARROWKEYS the
// property is absent and nothing needs undoing. state.buddy itself is left as it was.
void releaseBuddy(UpDownState& state) {
  if (!state.buddy || !IsWindow(state.buddy)) return;
  if (auto previous = reinterpret_cast<WNDPROC>(GetPropA(state.buddy, kBuddyProc))) {
    SetWindowLongPtrA(state.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(state.buddy, kBuddyProc);
    RemovePropA(state.buddy, kBuddyOwner);
  }
}

void attachBuddy(HWND window, UpDownState& state, HWND buddy) {
  // Must come first: if the same buddy were attached again while still hooked, buddyProc would be
  // saved as its own predecessor and would call itself without end.
  releaseBuddy(state);
  state.buddy = buddy;
  if (!buddy) return;
  const DWORD style = styleOf(window);
  if (style & UDS_ARROWKEYS) {
    SetPropA(buddy, kBuddyOwner, window);
    // SetWindowLongPtrA returns the procedure it replaces, and that is what gets stored for
    // forwarding and for the later release.
    SetPropA(buddy, kBuddyProc,
             reinterpret_cast<HANDLE>(SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddyProc))));
  }
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    // The up-down takes the edge of its buddy, which gives up that width.
    HWND parent = GetParent(window);
    RECT buddyRect{};
    GetWindowRect(buddy, &buddyRect);
    // GetWindowRect answers in screen coordinates, but a child is placed in those of its parent.
    // The rectangle is converted as two points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&buddyRect), 2);
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = buddyRect.bottom - buddyRect.top;
    if (style & UDS_ALIGNRIGHT) {
      // The two windows overlap by 2 pixels. A buddy from 0 to 100 with an up-down 16 wide shrinks
      // to 86, and the up-down covers 84 to 100.
      SetWindowPos(buddy, nullptr, 0, 0, buddyRect.right - buddyRect.left - width + 2, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      SetWindowPos(window, nullptr, buddyRect.right - width, buddyRect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      // Mirrored for the left edge: the same buddy now runs from 14 to 100 and the up-down from 0
      // to 16.
      SetWindowPos(buddy, nullptr, buddyRect.left + width - 2, buddyRect.top, buddyRect.right - buddyRect.left - width + 2, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      SetWindowPos(window, nullptr, buddyRect.left, buddyRect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  showInBuddy(window, state);
}

// The halves are split at the same midpoint that WM_LBUTTONDOWN tests, so a change to one must be
// made to the other. With an odd width of 17, the second half gets the extra pixel.
void paint(HWND window, HDC dc, const UpDownState& state) {
  RECT client{};
  GetClientRect(window, &client);
  RECT first = client;
  RECT second = client;
  const bool across = horizontal(window);
  if (across) {
    first.right = client.right / 2;
    second.left = first.right;
  } else {
    first.bottom = client.bottom / 2;
    second.top = first.bottom;
  }
  const UINT disabled = IsWindowEnabled(window) ? 0 : DFCS_INACTIVE;
  // The first half is the upper arrow (+1) when vertical but the left arrow (-1) when horizontal,
  // so the value of pressed that sinks it depends on the orientation.
  DrawFrameControl(dc, &first, DFC_SCROLL, (across ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | disabled | (state.pressed == (across ? -1 : 1) ? DFCS_PUSHED : 0));
  DrawFrameControl(dc, &second, DFC_SCROLL, (across ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | disabled | (state.pressed == (across ? 1 : -1) ? DFCS_PUSHED : 0));
}

}  // namespace

LRESULT upDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownState* state = stateOf<UpDownState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // The buddy is the window just before this one in the z-order. If there is none, attachBuddy
      // gets null and leaves the control without a buddy.
      if (styleOf(window) & UDS_AUTOBUDDY) attachBuddy(window, *state, GetWindow(window, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      // Otherwise the buddy would keep buddyProc and a handle to a control that is gone.
      releaseBuddy(*state);
      return 0;
    case UDM_SETRANGE:
      // The maximum is in the low word and the minimum in the high one. Both are signed, so 0xFFFF
      // means -1.
      state->maximum = static_cast<SHORT>(LOWORD(lParam));
      state->minimum = static_cast<SHORT>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(state->maximum), static_cast<WORD>(state->minimum));
    case UDM_SETRANGE32:
      state->minimum = static_cast<int>(wParam);
      state->maximum = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = state->minimum;
      if (lParam) *reinterpret_cast<int*>(lParam) = state->maximum;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = state->position;
      state->position = clampToRange(*state, message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
      showInBuddy(window, *state);
      return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool error = false;
      // Asking for the position can change it: a number typed into the buddy is adopted, clamped
      // to the range. A buddy without a number is an error, but having no buddy is not.
      if (styleOf(window) & UDS_SETBUDDYINT) {
        int value = 0;
        if (readBuddy(*state, value)) state->position = clampToRange(*state, value);
        else error = state->buddy != nullptr;
      }
      if (message == UDM_GETPOS32) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return state->position;
      }
      return MAKELONG(static_cast<WORD>(state->position), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
      HWND previous = state->buddy;
      attachBuddy(window, *state, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(state->buddy);
    case UDM_SETACCEL: {
      // Refusing an empty list keeps the stored one from becoming empty.
      if (!lParam || wParam == 0) return FALSE;
      const auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
      state->accel.assign(accel, accel + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      // Copies no more than the caller has room for but returns the full count, so a caller can
      // ask for the size first.
      const auto count = std::min<std::size_t>(wParam, state->accel.size());
      if (lParam) std::copy(state->accel.begin(), state->accel.begin() + static_cast<std::ptrdiff_t>(count), reinterpret_cast<UDACCEL*>(lParam));
      return static_cast<LRESULT>(state->accel.size());
    }
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      const int previous = state->base;
      state->base = static_cast<int>(wParam);
      showInBuddy(window, *state);
      return previous;
    }
    case UDM_GETBASE:
      return state->base;
    case kStep:
      step(window, *state, static_cast<int>(static_cast<INT_PTR>(wParam)));
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client{};
      GetClientRect(window, &client);
      const bool across = horizontal(window);
      const bool firstHalf = across ? GET_X_LPARAM(lParam) < client.right / 2 : GET_Y_LPARAM(lParam) < client.bottom / 2;
      // The upper (or right) arrow steps up.
      state->pressed = across ? (firstHalf ? -1 : 1) : (firstHalf ? 1 : -1);
      // With the mouse captured, the release arrives here even if the pointer has left the
      // control, so the arrow does not stay pressed.
      SetCapture(window);
      InvalidateRect(window, nullptr, TRUE);
      step(window, *state, state->pressed);
      return 0;
    }
    case WM_LBUTTONUP:
      // Only a press that began on this control ends a scroll; a stray release sends the parent
      // nothing.
      if (state->pressed) {
        state->pressed = 0;
        if (GetCapture() == window) ReleaseCapture();
        InvalidateRect(window, nullptr, TRUE);
        endScroll(window);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) step(window, *state, wParam == VK_UP ? 1 : -1);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_UP || wParam == VK_DOWN) endScroll(window);
      return 0;
    case kSelectionAsUser:
      return state->position;
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paint(window, dc, *state); });
  }
}

}  // namespace platform::user
