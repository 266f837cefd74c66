// Scroll bars: the bars of a window (WS_HSCROLL, WS_VSCROLL) and the
// scroll bar control, their state and the scroll messages a user's clicks
// and keys make.
#include "platform/user/Classes.h"
#include "platform/user/Painting.h"
#include "platform/user/controls/Control.h"

#include <algorithm>

namespace platform::user {
namespace {

struct ScrollControlState : WindowState {
  ScrollBarState bar;
  bool tracking = false;
  WORD trackingCode = 0;
};

int highest(const ScrollBarState& bar) {
  return bar.max - std::max<int>(static_cast<int>(bar.page) - 1, 0);
}

// Applies a SCROLLINFO to a bar's state; answers the position.
int apply(ScrollBarState& bar, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    bar.min = info.nMin;
    bar.max = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) bar.page = std::min<UINT>(info.nPage, static_cast<UINT>(bar.max - bar.min + 1));
  if (info.fMask & SIF_POS) bar.pos = info.nPos;
  bar.pos = std::clamp(bar.pos, bar.min, std::max(bar.min, highest(bar)));
  return bar.pos;
}

void describe(const ScrollBarState& bar, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    info.nMin = bar.min;
    info.nMax = bar.max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = bar.page;
  if (info.fMask & SIF_POS) info.nPos = bar.pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = bar.trackPos;
}

// The part of a scroll bar control under a point: the scroll code.
WORD partAt(HWND window, const ScrollBarState& bar, POINT point) {
  RECT client{};
  GetClientRect(window, &client);
  const bool vertical = (styleOf(window) & SBS_VERT) != 0;
  const int length = vertical ? client.bottom : client.right;
  const int along = vertical ? point.y : point.x;
  const int arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), length / 2);
  if (along < arrow) return SB_LINEUP;
  if (along >= length - arrow) return SB_LINEDOWN;
  const int track = length - 2 * arrow;
  const int range = bar.max - bar.min + 1;
  const int span = range - std::max<int>(1, static_cast<int>(bar.page));
  const int thumb = bar.page ? std::max(8, static_cast<int>(static_cast<long long>(track) * bar.page / range)) : arrow;
  const int offset = span > 0 ? static_cast<int>(static_cast<long long>(bar.pos - bar.min) * (track - thumb) / span) : 0;
  const int thumbStart = arrow + offset;
  if (along < thumbStart) return SB_PAGEUP;
  if (along >= thumbStart + thumb) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

void tellParent(HWND window, WORD code, int position) {
  const UINT message = (styleOf(window) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  HWND parent = GetParent(window);
  if (parent)
    SendMessageA(parent, message, MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(window));
}

void paint(HWND window, HDC dc) {
  ScrollControlState* state = stateOf<ScrollControlState>(window);
  if (!state) return;
  RECT client{};
  GetClientRect(window, &client);
  if (styleOf(window) & SBS_SIZEBOX) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    return;
  }
  controlBrush(window, dc, WM_CTLCOLORSCROLLBAR);
  paintScrollBar(dc, client, (styleOf(window) & SBS_VERT) != 0, state->bar, IsWindowEnabled(window) != FALSE);
}

ScrollBarState* barOf(Window* window, int bar) {
  if (bar == SB_HORZ) return &window->scrollH;
  if (bar == SB_VERT) return &window->scrollV;
  return nullptr;
}

void redrawFrame(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return;
  found->frameDirty = true;
  invalidateLocked(found, nullptr, false, false);
}

}  // namespace

LRESULT scrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScrollControlState* state = stateOf<ScrollControlState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  ScrollBarState& bar = state->bar;
  switch (message) {
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!info) return 0;
      const int position = apply(bar, *info);
      if (wParam) InvalidateRect(window, nullptr, TRUE);
      return position;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return FALSE;
      describe(bar, *info);
      return TRUE;
    }
    case SBM_SETPOS: {
      const int previous = bar.pos;
      SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      apply(bar, info);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case SBM_GETPOS:
      return bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      apply(bar, info);
      if (message == SBM_SETRANGEREDRAW) InvalidateRect(window, nullptr, TRUE);
      return bar.pos;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = bar.min;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = bar.max;
      return 0;
    case SBM_ENABLE_ARROWS:
      bar.disabled = wParam == ESB_DISABLE_BOTH;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window && (styleOf(window) & WS_TABSTOP)) SetFocus(window);
      const WORD code = partAt(window, bar, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      state->tracking = true;
      state->trackingCode = code;
      SetCapture(window);
      if (code == SB_THUMBTRACK) {
        bar.trackPos = bar.pos;
        tellParent(window, SB_THUMBTRACK, bar.trackPos);
      } else {
        tellParent(window, code, 0);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state->tracking && state->trackingCode == SB_THUMBTRACK) {
        RECT client{};
        GetClientRect(window, &client);
        const bool vertical = (styleOf(window) & SBS_VERT) != 0;
        const int length = vertical ? client.bottom : client.right;
        const int along = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const int arrow = std::min(GetSystemMetrics(SM_CXHSCROLL), length / 2);
        const int track = std::max(1, length - 2 * arrow);
        const int position = bar.min + static_cast<int>(static_cast<long long>(std::clamp(along - arrow, 0, track)) *
                                                        (highest(bar) - bar.min) / track);
        if (position != bar.trackPos) {
          bar.trackPos = position;
          tellParent(window, SB_THUMBTRACK, position);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->tracking) {
        state->tracking = false;
        if (GetCapture() == window) ReleaseCapture();
        if (state->trackingCode == SB_THUMBTRACK) tellParent(window, SB_THUMBPOSITION, bar.trackPos);
        tellParent(window, SB_ENDSCROLL, 0);
      }
      return 0;
    case WM_KEYDOWN: {
      WORD code = 0xFFFF;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code != 0xFFFF) {
        tellParent(window, code, 0);
        tellParent(window, SB_ENDSCROLL, 0);
      }
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, dc); });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user

using namespace platform::user;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  int position = 0;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    ScrollBarState* state = barOf(found, bar);
    if (!state) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    position = apply(*state, *info);
  }
  if (redraw) redrawFrame(window);
  return position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (!info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ScrollBarState* state = barOf(found, bar);
  if (!state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  describe(*state, *info);
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  SCROLLINFO before{sizeof before, SIF_POS, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &before)) return 0;
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return before.nPos;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  SCROLLINFO info{sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetLastError(ERROR_SUCCESS);
  SetScrollInfo(window, bar, &info, redraw);
  return GetLastError() == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum) {
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &info)) return FALSE;
  if (minimum) *minimum = info.nMin;
  if (maximum) *maximum = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (bar == SB_CTL) return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
  const DWORD updated = show ? (style | bits) : (style & ~bits);
  if (updated == style) return TRUE;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    found->style = updated;
  }
  return SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(window, SBM_ENABLE_ARROWS, arrows, 0));
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (bar == SB_HORZ || bar == SB_BOTH) found->scrollH.disabled = arrows == ESB_DISABLE_BOTH;
  if (bar == SB_VERT || bar == SB_BOTH) found->scrollV.disabled = arrows == ESB_DISABLE_BOTH;
  return TRUE;
}
