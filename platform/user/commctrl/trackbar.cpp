// Trackbars: a thumb on a channel between a minimum and a maximum, moved by
// keys and the mouse, telling each move and its end.
#include "platform/user/Classes.h"
#include "platform/user/commctrl/CustomDraw.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <vector>

namespace platform::user {
namespace {

// Keeps a trackbar's range, position and step sizes in a TrackState tied to the window, and
// answers its messages in trackbarProc. A key, the wheel, a click or a drag is turned into a
// target position and handed to userMove, which clamps and stores it through setPosition and then
// reports it to the parent as a scroll message through tell. TBM_SETPOS calls setPosition alone,
// so a move made by the program is not reported. pixelOf and positionAt convert between positions
// and pixels, and the same thumb rectangle serves drawing and hit testing. Drawing goes to an
// off-screen bitmap first and is copied to the window in one step.
constexpr int kThumbWidth = 11;
// Free space at both ends of the channel. It leaves room for half a thumb: at the minimum the
// thumb covers pixels 3 to 13, still inside the window.
constexpr int kMargin = 8;

struct TrackState : WindowState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  // Step of an arrow key and of one wheel notch.
  int line = 1;
  // Step of Page Up and Page Down, and of a click beside the thumb.
  int page = 20;
  int frequency = 1;
  // Kept in the order they were set, duplicates included; TBM_GETTIC sorts a copy when asked.
  std::vector<int> tics;
  int selectionStart = 0;
  int selectionEnd = 0;
  bool focused = false;
  // True from a press on the thumb until the button is released; mouse moves change the position
  // only in between.
  bool dragging = false;
  // Remembers that a key the trackbar uses went down, so that its release is reported as the end
  // of the move and other keys' releases are not.
  bool keyMoved = false;
  HWND buddyLeft = nullptr;
  HWND buddyRight = nullptr;
};

bool vertical(HWND window) { return (styleOf(window) & TBS_VERT) != 0; }

// The channel's length in pixels and where a position lands on it.
int channelLength(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // Never less than 1, because positionAt divides by it. A horizontal trackbar 216 pixels wide has
  // a channel of 200.
  return std::max(1, static_cast<int>(vertical(window) ? client.bottom : client.right) - 2 * kMargin);
}

// The range is taken as at least 1 so that an empty one does not divide by zero, and the product
// is formed in 64 bits so that wide ranges do not overflow. With a range of 0 to 100 on a 200
// pixel channel, position 25 lands on pixel 8 + 25 * 200 / 100 = 58.
int pixelOf(HWND window, const TrackState& state, int position) {
  const int range = std::max(1, state.maximum - state.minimum);
  return kMargin + static_cast<int>(static_cast<long long>(position - state.minimum) * channelLength(window) / range);
}

// The reverse of pixelOf. A pixel beyond either end is first brought onto the channel, so dragging
// outside gives the minimum or maximum. Adding half the length rounds to the nearest position:
// with 0 to 100 on 200 pixels, pixel 59 is 51 along, and (5100 + 100) / 200 gives 26.
int positionAt(HWND window, const TrackState& state, int pixel) {
  const int range = state.maximum - state.minimum;
  const int along = std::clamp(pixel - kMargin, 0, channelLength(window));
  return state.minimum + static_cast<int>((static_cast<long long>(along) * range + channelLength(window) / 2) / channelLength(window));
}

// The two thumb codes carry the position in the high word, cut to 16 bits; other codes carry 0
// there, and the parent has to ask with TBM_GETPOS. The message depends on the trackbar's own
// direction. Without a parent nothing is sent.
void tell(HWND window, WORD code, int position) {
  HWND parent = GetParent(window);
  if (!parent) return;
  const WORD shown = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(position) : 0;
  SendMessageA(parent, vertical(window) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, shown), reinterpret_cast<LPARAM>(window));
}

bool setPosition(HWND window, TrackState& state, int position) {
  // Clamped before the comparison, so a move past an end the thumb already rests on counts as no
  // change and causes no repaint.
  position = std::clamp(position, state.minimum, state.maximum);
  if (position == state.position) return false;
  state.position = position;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
  return true;
}

// A move of the user: the position changes, the parent hears the code.
void userMove(HWND window, TrackState& state, WORD code, int position) {
  setPosition(window, state, position);
  // Sends the stored position, not the requested one, since clamping may have altered it. The
  // parent hears the code even if nothing moved, as when End is pressed at the maximum.
  tell(window, code, state.position);
}

// Centred on the position's pixel, 11 pixels along the channel and 20 across it. For pixel 58 it
// runs from 53 up to but not including 64.
RECT thumbRect(HWND window, const TrackState& state) {
  RECT client{};
  GetClientRect(window, &client);
  const int at = pixelOf(window, state, state.position);
  if (vertical(window)) return RECT{client.right / 2 - 10, at - kThumbWidth / 2, client.right / 2 + 10, at + kThumbWidth / 2 + 1};
  return RECT{at - kThumbWidth / 2, client.bottom / 2 - 10, at + kThumbWidth / 2 + 1, client.bottom / 2 + 10};
}

// A band 4 pixels thick in the middle of the window, running between the two margins.
RECT channelRect(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return vertical(window) ? RECT{client.right / 2 - 2, kMargin, client.right / 2 + 2, client.bottom - kMargin}
                          : RECT{kMargin, client.bottom / 2 - 2, client.right - kMargin, client.bottom / 2 + 2};
}

// The parts in the order they are drawn, each offered to the parent's
// custom drawing first: tics, channel, thumb.
void paint(HWND window, HDC dc, const TrackState& state) {
  RECT client{};
  GetClientRect(window, &client);
  // The brush is obtained under WM_CTLCOLORSTATIC, the message by which a parent colours static
  // controls.
  FillRect(dc, &client, controlBrush(window, dc, WM_CTLCOLORSTATIC));
  CustomDraw custom(window, dc, client);
  const UINT partState = (state.focused ? CDIS_FOCUS : 0u) | (IsWindowEnabled(window) ? 0u : CDIS_DISABLED);
  // Runs the drawing step only if beforeItem allows it, but calls afterItem in both cases, so the
  // two calls stay paired for each part.
  auto part = [&](DWORD_PTR which, const RECT& rect, auto&& draw) {
    COLORREF text = CLR_DEFAULT;
    COLORREF background = CLR_DEFAULT;
    if (custom.beforeItem(which, partState, 0, rect, text, background)) draw();
    custom.afterItem();
  };
  // The frequency must be positive: a step of zero would keep the loop below from ever ending.
  if ((styleOf(window) & TBS_AUTOTICKS) && !(styleOf(window) & TBS_NOTICKS) && state.frequency > 0) {
    // The extra pixel at the far end makes room for the one-pixel tic at the maximum, which starts
    // exactly on the margin.
    const RECT tics = vertical(window)
                          ? RECT{client.right - 6, kMargin, client.right - 2, client.bottom - kMargin + 1}
                          : RECT{kMargin, client.bottom - 6, client.right - kMargin + 1, client.bottom - 2};
    part(TBCD_TICS, tics, [&] {
      // Counts from the minimum, so the maximum gets a tic only when a step lands on it: 0 to 100
      // by 30 draws 0, 30, 60 and 90.
      for (int value = state.minimum; value <= state.maximum; value += state.frequency) {
        const int at = pixelOf(window, state, value);
        RECT tick =
            vertical(window) ? RECT{tics.left, at, tics.right, at + 1} : RECT{at, tics.top, at + 1, tics.bottom};
        FillRect(dc, &tick, GetSysColorBrush(COLOR_BTNTEXT));
      }
    });
  }
  RECT channel = channelRect(window);
  part(TBCD_CHANNEL, channel, [&] { DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_MIDDLE); });
  if (!(styleOf(window) & TBS_NOTHUMB)) {
    RECT thumb = thumbRect(window, state);
    part(TBCD_THUMB, thumb, [&] { DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE); });
  }
  // Drawn last so that it lies over the parts, and left out when the custom drawing has taken over
  // the whole control.
  if (state.focused && !custom.skipAll()) {
    RECT focus = client;
    DrawFocusRect(dc, &focus);
  }
}

// Painted off-screen and shown at once, as the system's trackbar is: until
// then the window shows what lay under it, which a parent's custom drawing
// may copy from its own context.
void paintBuffered(HWND window, HDC dc, const TrackState& state) {
  RECT client{};
  GetClientRect(window, &client);
  HDC memory = CreateCompatibleDC(dc);
  // At least one pixel each way, so an empty client area does not ask for a bitmap of no size.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom))
                          : nullptr;
  // Without a memory context or bitmap the control is painted straight to the window, so it still
  // appears.
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    paint(window, dc, state);
    return;
  }
  HGDIOBJ previous = SelectObject(memory, bitmap);
  paint(window, memory, state);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the context before it is deleted; GDI does not delete one that is
  // still selected.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// Puts the left buddy's right edge against the trackbar and starts the right buddy where the
// trackbar ends, both centred on its height. A buddy 20 high beside a trackbar 40 high sits 10
// lower. Sizes, stacking order and activation stay as they are.
void placeBuddies(HWND window, const TrackState& state) {
  RECT rect{};
  GetWindowRect(window, &rect);
  HWND parent = GetParent(window);
  POINT corner{rect.left, rect.top};
  // Window rectangles are in screen coordinates, while a child window is placed in its parent's
  // client coordinates.
  if (parent) ScreenToClient(parent, &corner);
  const int height = rect.bottom - rect.top;
  if (state.buddyLeft) {
    RECT buddy{};
    GetWindowRect(state.buddyLeft, &buddy);
    SetWindowPos(state.buddyLeft, nullptr, corner.x - (buddy.right - buddy.left), corner.y + (height - (buddy.bottom - buddy.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (state.buddyRight) {
    RECT buddy{};
    GetWindowRect(state.buddyRight, &buddy);
    SetWindowPos(state.buddyRight, nullptr, corner.x + (rect.right - rect.left), corner.y + (height - (buddy.bottom - buddy.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

LRESULT trackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TrackState* state = stateOf<TrackState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  // Usable only in messages whose wParam is the redraw flag.
  auto redraw = [&] {
    if (wParam) InvalidateRect(window, nullptr, TRUE);
  };
  switch (message) {
    case TBM_GETPOS: return state->position;
    case TBM_GETRANGEMIN: return state->minimum;
    case TBM_GETRANGEMAX: return state->maximum;
    case TBM_SETPOS:
      setPosition(window, *state, static_cast<int>(lParam));
      return 0;
    case TBM_SETRANGE:
      // Both ends arrive as 16-bit values; the SHORT cast restores the sign, so 0xFFCE becomes
      // -50. The two messages below take full integers.
      state->minimum = static_cast<SHORT>(LOWORD(lParam));
      state->maximum = static_cast<SHORT>(HIWORD(lParam));
      state->position = std::clamp(state->position, state->minimum, state->maximum);
      redraw();
      return 0;
    case TBM_SETRANGEMIN:
      state->minimum = static_cast<int>(lParam);
      state->position = std::max(state->position, state->minimum);
      redraw();
      return 0;
    case TBM_SETRANGEMAX:
      state->maximum = static_cast<int>(lParam);
      state->position = std::min(state->position, state->maximum);
      redraw();
      return 0;
    case TBM_SETTIC:
      if (static_cast<int>(lParam) < state->minimum || static_cast<int>(lParam) > state->maximum) return FALSE;
      state->tics.push_back(static_cast<int>(lParam));
      return TRUE;
    case TBM_GETTIC: {
      // The tics set one by one, in order along the channel (not the ends).
      std::vector<int> sorted = state->tics;
      std::sort(sorted.begin(), sorted.end());
      // wParam is the index in the sorted copy; one past the last set tic answers -1.
      return wParam < sorted.size() ? sorted[wParam] : -1;
    }
    case TBM_CLEARTICS:
      state->tics.clear();
      redraw();
      return 0;
    case TBM_GETNUMTICS:
      // The two ends count as tics though the list does not hold them, so three set tics answer 5.
      return (styleOf(window) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(state->tics.size() + 2);
    case TBM_SETTICFREQ:
      state->frequency = static_cast<int>(wParam);
      // Here wParam holds the frequency, so redraw, which reads it as a flag, would not fit.
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case TBM_SETPAGESIZE: {
      const int previous = state->page;
      state->page = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETPAGESIZE: return state->page;
    case TBM_SETLINESIZE: {
      const int previous = state->line;
      state->line = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETLINESIZE: return state->line;
    case TBM_SETSEL:
      state->selectionStart = static_cast<SHORT>(LOWORD(lParam));
      state->selectionEnd = static_cast<SHORT>(HIWORD(lParam));
      redraw();
      return 0;
    case TBM_SETSELSTART:
      state->selectionStart = static_cast<int>(lParam);
      redraw();
      return 0;
    case TBM_SETSELEND:
      state->selectionEnd = static_cast<int>(lParam);
      redraw();
      return 0;
    case TBM_GETSELSTART: return state->selectionStart;
    case TBM_GETSELEND: return state->selectionEnd;
    case TBM_CLEARSEL:
      state->selectionStart = state->selectionEnd = 0;
      redraw();
      return 0;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = thumbRect(window, *state);
      return 0;
    case TBM_GETCHANNELRECT: {
      if (!lParam) return 0;
      // Answered as if the trackbar lay horizontally, whatever its direction.
      const RECT channel = channelRect(window);
      *reinterpret_cast<RECT*>(lParam) =
          vertical(window) ? RECT{channel.top, channel.left, channel.bottom, channel.right} : channel;
      return 0;
    }
    case TBM_SETBUDDY: {
      // A reference, so the old buddy can be returned and the new one stored in the same field.
      HWND& slot = wParam ? state->buddyLeft : state->buddyRight;
      HWND previous = slot;
      slot = reinterpret_cast<HWND>(lParam);
      placeBuddies(window, *state);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TBM_GETBUDDY:
      return reinterpret_cast<LRESULT>(wParam ? state->buddyLeft : state->buddyRight);
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus to another control.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: {
      const bool reversed = (styleOf(window) & TBS_DOWNISLEFT) != 0;
      WORD code = 0xFFFF;
      int target = state->position;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          code = TB_LINEUP;
          // TBS_DOWNISLEFT turns round Up and Down but not Left and Right. With it, Up at position
          // 10 with a line of 1 goes to 11, while the code stays TB_LINEUP.
          target -= (reversed && wParam == VK_UP) ? -state->line : state->line;
          break;
        case VK_RIGHT:
        case VK_DOWN:
          code = TB_LINEDOWN;
          target += (reversed && wParam == VK_DOWN) ? -state->line : state->line;
          break;
        case VK_PRIOR:
          code = TB_PAGEUP;
          target -= state->page;
          break;
        case VK_NEXT:
          code = TB_PAGEDOWN;
          target += state->page;
          break;
        case VK_HOME:
          code = TB_TOP;
          target = state->minimum;
          break;
        case VK_END:
          code = TB_BOTTOM;
          target = state->maximum;
          break;
        default:
          // Keys the slider does not use (F1 asks for help) go on.
          return DefWindowProcA(window, message, wParam, lParam);
      }
      state->keyMoved = true;
      userMove(window, *state, code, target);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Each notch away from the user is a line up, towards the user a line
      // down; the parent hears the moves and their end.
      const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      // The division drops part notches: a turn smaller than WHEEL_DELTA gives 0 and ends here
      // without a message.
      if (notches == 0) return 0;
      const WORD code = notches > 0 ? TB_LINEUP : TB_LINEDOWN;
      // Several notches make one move with one code: a delta of -240 is -2 notches, so position 50
      // with a line of 1 goes to 52.
      userMove(window, *state, code, state->position - notches * state->line);
      tell(window, TB_ENDTRACK, state->position);
      return 0;
    }
    case WM_KEYUP:
      // A held key repeats WM_KEYDOWN, but its release sends a single TB_ENDTRACK.
      if (state->keyMoved) {
        state->keyMoved = false;
        tell(window, TB_ENDTRACK, state->position);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT thumb = thumbRect(window, *state);
      // Captured for clicks beside the thumb too, so moves and the release reach this window even
      // when the pointer has left it.
      SetCapture(window);
      if (PtInRect(&thumb, point)) {
        state->dragging = true;
        return 0;
      }
      const int along = vertical(window) ? point.y : point.x;
      // Compared with the centre of the thumb: a press before it goes a page towards the minimum,
      // anything else a page towards the maximum.
      if (along < pixelOf(window, *state, state->position)) userMove(window, *state, TB_PAGEUP, state->position - state->page);
      else userMove(window, *state, TB_PAGEDOWN, state->position + state->page);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state->dragging) {
        // The macros keep the sign, so a pointer left of or above the window gives a negative
        // value, which positionAt clamps.
        const int along = vertical(window) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const int position = positionAt(window, *state, along);
        // Small pointer movements within the same position are not reported.
        if (position != state->position) userMove(window, *state, TB_THUMBTRACK, position);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      if (state->dragging) {
        state->dragging = false;
        // A drag ends with TB_THUMBPOSITION followed by TB_ENDTRACK; a press beside the thumb ends
        // with TB_ENDTRACK alone.
        tell(window, TB_THUMBPOSITION, state->position);
      }
      tell(window, TB_ENDTRACK, state->position);
      return 0;
    case kSelectAsUser:
      // The driver drags the thumb to a position and lets go.
      userMove(window, *state, TB_THUMBTRACK, static_cast<int>(wParam));
      tell(window, TB_THUMBPOSITION, state->position);
      tell(window, TB_ENDTRACK, state->position);
      // The position after clamping, which can differ from the one asked for.
      return state->position;
    case kSelectionAsUser:
      return state->position;
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paintBuffered(window, dc, *state); });
  }
}

}  // namespace platform::user
