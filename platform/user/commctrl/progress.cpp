// Progress bars.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>

namespace platform::user {
namespace {

// Keeps a progress bar's range, position, step and colours per window, and draws the bar from
// them. progressProc turns messages into changes to this state, and each change of position goes
// through setPosition, which clamps it and requests a repaint. Painting only reads the state, so a
// handler that alters the look without moving the position must invalidate the window itself.
// CLR_DEFAULT in either colour means the matching system colour.
struct ProgressState : WindowState {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF background = CLR_DEFAULT;
};

void setPosition(HWND window, ProgressState& state, int position) {
  // The bounds are sorted first because a range may arrive reversed, and std::clamp requires its
  // lower bound not to exceed the upper.
  position = std::clamp(position, std::min(state.low, state.high), std::max(state.low, state.high));
  if (position == state.position) return;
  state.position = position;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
}

void paint(HWND window, HDC dc, const ProgressState& state) {
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH background = state.background == CLR_DEFAULT ? GetSysColorBrush(COLOR_3DFACE) : CreateSolidBrush(state.background);
  FillRect(dc, &client, background);
  // Only a brush created here is deleted; system colour brushes belong to the system.
  if (state.background != CLR_DEFAULT) DeleteObject(background);
  RECT inner = client;
  DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  InflateRect(&inner, -1, -1);
  const int range = state.high - state.low;
  // An empty or reversed range leaves just the background and edge, and keeps the division below
  // from dividing by zero.
  if (range <= 0) return;
  const bool vertical = (styleOf(window) & PBS_VERTICAL) != 0;
  const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
  // The product is widened because a large 32-bit range times the pixel length can exceed int.
  // With range 0 to 200, position 50 and length 120, 30 pixels are filled.
  const int filled = static_cast<int>(static_cast<long long>(state.position - state.low) * length / range);
  RECT bar = inner;
  // A vertical bar grows upward from the bottom edge.
  if (vertical) bar.top = bar.bottom - filled;
  else bar.right = bar.left + filled;
  HBRUSH brush = state.bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(state.bar);
  if (styleOf(window) & PBS_SMOOTH) {
    FillRect(dc, &bar, brush);
  } else {
    // Blocks of two thirds of the height, a pixel apart.
    const int block = std::max(2, (vertical ? inner.right - inner.left : inner.bottom - inner.top) * 2 / 3);
    // The minimum block of 2 keeps the stride positive even in a tiny window, so the loop ends.
    // With a thickness of 15 the block is 10 and the stride 12; 30 filled pixels give blocks at 0,
    // 12 and 24, the last cut to 6.
    for (int at = 0; at < filled; at += block + 2) {
      RECT piece = bar;
      if (vertical) {
        piece.bottom = inner.bottom - at;
        piece.top = std::max(bar.top, piece.bottom - block);
      } else {
        piece.left = inner.left + at;
        piece.right = std::min(bar.right, piece.left + block);
      }
      FillRect(dc, &piece, brush);
    }
  }
  if (state.bar != CLR_DEFAULT) DeleteObject(brush);
}

}  // namespace

LRESULT progressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressState* state = stateOf<ProgressState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case PBM_SETRANGE: {
      const LRESULT previous = MAKELONG(static_cast<WORD>(state->low), static_cast<WORD>(state->high));
      // Both limits are unsigned 16-bit halves here, so negative limits need PBM_SETRANGE32.
      state->low = LOWORD(lParam);
      state->high = HIWORD(lParam);
      setPosition(window, *state, state->position);
      // Needed even when the clamped position stays the same, since the new range changes how much
      // is filled.
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case PBM_SETRANGE32: {
      const LRESULT previous = MAKELONG(static_cast<WORD>(state->low), static_cast<WORD>(state->high));
      state->low = static_cast<int>(wParam);
      state->high = static_cast<int>(lParam);
      setPosition(window, *state, state->position);
      InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{state->low, state->high};
      return wParam ? state->low : state->high;
    case PBM_SETPOS: {
      const int previous = state->position;
      setPosition(window, *state, static_cast<int>(wParam));
      return previous;
    }
    case PBM_DELTAPOS: {
      const int previous = state->position;
      // The cast to int lets a negative delta move the bar back, stopping at the lower limit.
      setPosition(window, *state, state->position + static_cast<int>(wParam));
      return previous;
    }
    case PBM_SETSTEP: {
      const int previous = state->step;
      state->step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      const int previous = state->position;
      int next = state->position + state->step;
      // Past the end, the bar starts over.
      if (next > state->high) next = state->low + (next - state->high);
      setPosition(window, *state, next);
      return previous;
    }
    case PBM_GETPOS:
      return state->position;
    case PBM_SETBARCOLOR: {
      const COLORREF previous = state->bar;
      state->bar = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return static_cast<LRESULT>(previous);
    }
    case PBM_SETBKCOLOR: {
      const COLORREF previous = state->background;
      state->background = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return static_cast<LRESULT>(previous);
    }
    case kSelectionAsUser:
      return state->position;
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paint(window, dc, *state); });
  }
}

}  // namespace platform::user
