// Tool tips: tools (windows or rectangles of windows) whose tip shows when
// the mouse rests over them, from mouse moves relayed to the tool tip or
// seen through the tool window itself (TTF_SUBCLASS).
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {
namespace {

// Runs a tool tip window: toolTipProc keeps the list of tools, and relay turns mouse messages into
// a current tool and a show timer. When that timer fires, show fetches the text, sizes and places
// the window and starts the hide timer; hide stops both timers and tells the tool's owner. Mouse
// messages arrive by TTM_RELAYEVENT, sent by a program or by subclassProc from inside a subclassed
// tool window. TTM_TRACKACTIVATE goes round the mouse and the timer and shows a tool directly.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;
constexpr char kSubclassOwner[] = "PNQT.ToolTip";
constexpr char kSubclassProc[] = "PNQT.ToolTipProc";

// With TTF_IDISHWND the id is itself a window handle and that whole window is the tool; otherwise
// the tool is rect within hwnd. callback means that the text is asked for when needed and text is
// not used.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  std::string text;
  bool callback = false;
  LPARAM param = 0;
};

// current and tracked are indices into tools, -1 for none. A maxWidth that is not positive means
// one line without wrapping; the times are in milliseconds. The window's own text holds what is on
// show, and paint reads it from there.
struct TipState : WindowState {
  std::vector<Tool> tools;
  bool active = true;
  int initial = 500;
  int autoPop = 5000;
  int reshow = 100;
  int maxWidth = -1;
  int current = -1;   // the tool under the mouse
  bool shown = false;
  int tracked = -1;   // a tool shown by TTM_TRACKACTIVATE
  POINT trackAt{};
  HFONT font = nullptr;
  COLORREF background = CLR_DEFAULT;
  COLORREF textColor = CLR_DEFAULT;
};

// A tool's identity is the pair of window and id, so two windows may use the same ids.
bool sameTool(const Tool& tool, HWND hwnd, UINT_PTR id) { return tool.hwnd == hwnd && tool.id == id; }

int findTool(const TipState& state, const TOOLINFOA& info) {
  for (std::size_t i = 0; i < state.tools.size(); ++i)
    if (sameTool(state.tools[i], info.hwnd, info.uId)) return static_cast<int>(i);
  return -1;
}

// The tool under a point of a window's client area.
int toolAt(const TipState& state, HWND hwnd, POINT point) {
  for (std::size_t i = 0; i < state.tools.size(); ++i) {
    const Tool& tool = state.tools[i];
    if (tool.flags & TTF_IDISHWND) {
      // The point does not matter for a tool that is a whole window; its rectangle is not looked
      // at.
      if (reinterpret_cast<HWND>(tool.id) == hwnd) return static_cast<int>(i);
    } else if (tool.hwnd == hwnd && PtInRect(&tool.rect, point)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Sends a notification about a tool and returns the answer. The header must be the first part of
// whatever structure the code calls for, because the receiver gets its address as the whole
// structure.
LRESULT tell(HWND window, const Tool& tool, NMHDR& header, UINT code) {
  header.hwndFrom = window;
  header.idFrom = tool.id;
  header.code = code;
  // A tool that is a window is reported to that window's parent, which is where controls send
  // their notifications; if it has no parent, the message goes to the window given with the tool.
  HWND to = (tool.flags & TTF_IDISHWND) ? GetParent(reinterpret_cast<HWND>(tool.id)) : tool.hwnd;
  if (!to) to = tool.hwnd;
  return to ? SendMessageA(to, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header)) : 0;
}

std::string textOfTool(HWND window, const Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFOA info{};
  info.lParam = tool.param;
  info.uFlags = tool.flags;
  tell(window, tool, info.hdr, TTN_GETDISPINFOA);
  // A value this small is a string resource number and not a pointer. It gives empty text, and
  // reading it as a string would fault.
  if (info.lpszText && IS_INTRESOURCE(info.lpszText)) return {};
  // The owner may point lpszText at its own string or just fill szText, which is used when the
  // pointer is still null.
  return info.lpszText ? std::string(info.lpszText) : std::string(info.szText);
}

void hide(HWND window, TipState& state) {
  // The timers go even when nothing is on show, as a tip may still be waiting for its delay.
  KillTimer(window, kShowTimer);
  KillTimer(window, kHideTimer);
  if (!state.shown) return;
  // Cleared before any message is sent, so a hide that comes in during the calls below returns
  // early and TTN_POP is not sent twice.
  state.shown = false;
  ShowWindow(window, SW_HIDE);
  const int which = state.tracked >= 0 ? state.tracked : state.current;
  if (which >= 0 && which < static_cast<int>(state.tools.size())) {
    NMHDR header{};
    tell(window, state.tools[static_cast<std::size_t>(which)], header, TTN_POP);
  }
}

void show(HWND window, TipState& state, int index, POINT screen) {
  if (index < 0 || index >= static_cast<int>(state.tools.size())) return;
  // A copy, because the owner is called below and may change the list, which would leave a
  // reference dangling.
  const Tool tool = state.tools[static_cast<std::size_t>(index)];
  const std::string text = textOfTool(window, tool);
  if (text.empty()) return;
  // Goes straight to the default procedure, which stores the window text for paint to read.
  DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  NMHDR header{};
  // A nonzero answer means that the owner has placed the window itself; the size is still set
  // below, but the position is left alone.
  const bool placed = tell(window, tool, header, TTN_SHOW) != 0;
  // The measuring shrinks or extends this box. For wrapped text the width is the limit to break
  // at; for a single line the result takes the text's own width, so the 600 is just a start.
  RECT box{0, 0, state.maxWidth > 0 ? state.maxWidth : 600, 0};
  {
    MeasureDC measure(state.font);
    DrawTextA(measure.dc(), text.c_str(), -1, &box,
              DT_CALCRECT | DT_NOPREFIX | (state.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  }
  if (!placed)
    SetWindowPos(window, HWND_TOPMOST, screen.x, screen.y + 20, box.right + 8, box.bottom + 6, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  else
    SetWindowPos(window, HWND_TOPMOST, 0, 0, box.right + 8, box.bottom + 6, SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  state.shown = true;
  // A tool with TTF_TRACK stays until the program takes it down, and an autoPop of 0 also means no
  // time limit.
  if (state.autoPop > 0 && !(tool.flags & TTF_TRACK)) SetTimer(window, kHideTimer, static_cast<UINT>(state.autoPop), nullptr);
}

// A mouse message of a tool's window.
void relay(HWND window, TipState& state, const MSG& message) {
  switch (message.message) {
    case WM_MOUSEMOVE: {
      const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
      const int index = state.active ? toolAt(state, message.hwnd, point) : -1;
      // Moving about within one tool neither restarts the delay nor brings back a tip that has
      // timed out, as current stays set after the hide timer.
      if (index == state.current) return;
      // Must come before current changes, since hide uses it to tell the old tool's owner.
      hide(window, state);
      state.current = index;
      if (index >= 0) SetTimer(window, kShowTimer, static_cast<UINT>(std::max(state.initial, 1)), nullptr);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE:
      hide(window, state);
      // Forgetting the tool makes the next move over it count as entering, so the delay starts
      // anew after a click.
      state.current = -1;
      return;
    default:
      return;
  }
}

LRESULT CALLBACK subclassProc(HWND tool, UINT message, WPARAM wParam, LPARAM lParam) {
  // Both properties are read at the start because the last message removes them, and the previous
  // procedure is still needed at the end.
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(tool, kSubclassProc));
  HWND tip = static_cast<HWND>(GetPropA(tool, kSubclassOwner));
  if (tip && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE)) {
    MSG relayed{tool, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  // The last message a window gets: the old procedure is put back and the properties are removed
  // before the message is passed on.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(tool, kSubclassProc);
    RemovePropA(tool, kSubclassOwner);
  }
  return previous ? CallWindowProcA(previous, tool, message, wParam, lParam) : DefWindowProcA(tool, message, wParam, lParam);
}

void subclass(HWND window, HWND tool) {
  // A window is subclassed once, however many tools it has. A second time would store subclassProc
  // as its own previous procedure and make it call itself without end.
  if (!tool || GetPropA(tool, kSubclassProc)) return;
  SetPropA(tool, kSubclassOwner, window);
  SetPropA(tool, kSubclassProc, reinterpret_cast<HANDLE>(SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc))));
}

void readTool(const Tool& tool, TOOLINFOA& info) {
  info.uFlags = tool.flags;
  info.rect = tool.rect;
  info.hinst = tool.instance;
  info.lParam = tool.param;
  if (info.lpszText) {
    if (tool.callback) info.lpszText = LPSTR_TEXTCALLBACKA;
    else copyText(tool.text, info.lpszText, 80);
  }
}

void writeTool(Tool& tool, const TOOLINFOA& info) {
  tool.flags = info.uFlags;
  tool.hwnd = info.hwnd;
  tool.id = info.uId;
  tool.rect = info.rect;
  tool.instance = info.hinst;
  // A caller with a shorter structure has no lParam, so the field is read only if cbSize reaches
  // its end.
  tool.param = info.cbSize >= offsetof(TOOLINFOA, lParam) + sizeof(LPARAM) ? info.lParam : 0;
  tool.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
  // A null pointer or a resource number leaves the stored text as it was.
  if (!tool.callback && info.lpszText && !IS_INTRESOURCE(info.lpszText)) tool.text = info.lpszText;
}

void paint(HWND window, HDC dc, const TipState& state) {
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH brush = state.background == CLR_DEFAULT ? GetSysColorBrush(COLOR_INFOBK) : CreateSolidBrush(state.background);
  FillRect(dc, &client, brush);
  // The brush made for a set colour is ours to delete; the system colour brush is not and must be
  // kept.
  if (state.background != CLR_DEFAULT) DeleteObject(brush);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state.font));
  SetTextColor(dc, state.textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : state.textColor);
  SetBkMode(dc, TRANSPARENT);
  RECT text = client;
  InflateRect(&text, -4, -3);
  DrawTextA(dc, textOf(window).c_str(), -1, &text, DT_NOPREFIX | (state.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, oldFont);
}

}  // namespace

LRESULT toolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TipState* state = stateOf<TipState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // A tool tip is a topmost popup whatever its creator asked.
      SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
      return 0;
    case TTM_ADDTOOLA: {
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      if (!info) return FALSE;
      Tool tool;
      writeTool(tool, *info);
      const int existing = findTool(*state, *info);
      // Adding a tool that exists replaces it in its place, so the indices in current and tracked
      // still point at the same tools.
      if (existing >= 0) state->tools[static_cast<std::size_t>(existing)] = tool;
      else state->tools.push_back(tool);
      if (tool.flags & TTF_SUBCLASS) subclass(window, (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      const int index = info ? findTool(*state, *info) : -1;
      if (index < 0) return 0;
      if (index == state->current || index == state->tracked) {
        // Has to happen while the tool is still in the list, as hide looks it up there to send
        // TTN_POP.
        hide(window, *state);
        state->current = state->tracked = -1;
      }
      state->tools.erase(state->tools.begin() + index);
      if (state->current > index) --state->current;
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(state->tools.size());
    case TTM_GETTOOLINFOA:
    case TTM_GETTEXTA: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      const int index = info ? findTool(*state, *info) : -1;
      if (index < 0) return FALSE;
      if (message == TTM_GETTEXTA) {
        // The caller's buffer must have room for 80 characters, the limit passed on here.
        if (info->lpszText) copyText(textOfTool(window, state->tools[static_cast<std::size_t>(index)]), info->lpszText, 80);
        return 0;
      }
      readTool(state->tools[static_cast<std::size_t>(index)], *info);
      return TRUE;
    }
    case TTM_SETTOOLINFOA:
    case TTM_UPDATETIPTEXTA:
    case TTM_NEWTOOLRECTA: {
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      const int index = info ? findTool(*state, *info) : -1;
      if (index < 0) return 0;
      Tool& tool = state->tools[static_cast<std::size_t>(index)];
      if (message == TTM_SETTOOLINFOA) writeTool(tool, *info);
      else if (message == TTM_NEWTOOLRECTA) tool.rect = info->rect;
      else {
        tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
        if (!tool.callback && info->lpszText) tool.text = info->lpszText;
        if (state->shown && index == state->current) DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(textOfTool(window, tool).c_str()));
      }
      return 0;
    }
    case TTM_RELAYEVENT:
      if (lParam) relay(window, *state, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_ACTIVATE:
      state->active = wParam != FALSE;
      if (!state->active) {
        hide(window, *state);
        state->current = -1;
      }
      return 0;
    case TTM_SETDELAYTIME: {
      // Read as signed, so that -1 arrives as negative and asks for the default.
      const int value = static_cast<SHORT>(LOWORD(lParam));
      switch (wParam) {
        case TTDT_AUTOMATIC:
          if (value < 0) {
            state->initial = 500;
            state->autoPop = 5000;
            state->reshow = 100;
          } else {
            // The other times follow from the one given: 500 yields 5000 for autoPop and 100 for
            // reshow, the same as the defaults.
            state->initial = value;
            state->autoPop = value * 10;
            state->reshow = value / 5;
          }
          break;
        case TTDT_INITIAL: state->initial = value < 0 ? 500 : value; break;
        case TTDT_AUTOPOP: state->autoPop = value < 0 ? 5000 : value; break;
        case TTDT_RESHOW: state->reshow = value < 0 ? 100 : value; break;
        default: break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      switch (wParam) {
        case TTDT_INITIAL: return state->initial;
        case TTDT_AUTOPOP: return state->autoPop;
        case TTDT_RESHOW: return state->reshow;
        default: return state->initial;
      }
    case TTM_SETMAXTIPWIDTH: {
      const int previous = state->maxWidth;
      state->maxWidth = static_cast<int>(lParam);
      return previous;
    }
    case TTM_GETMAXTIPWIDTH:
      return state->maxWidth;
    case TTM_SETTIPBKCOLOR:
      state->background = static_cast<COLORREF>(wParam);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      state->textColor = static_cast<COLORREF>(wParam);
      return 0;
    case TTM_POP:
      hide(window, *state);
      return 0;
    case TTM_UPDATE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case TTM_TRACKACTIVATE: {
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      const int index = info ? findTool(*state, *info) : -1;
      if (!wParam) {
        // tracked is reset after hiding, so that TTN_POP still goes to the owner of the tracked
        // tool.
        hide(window, *state);
        state->tracked = -1;
        return 0;
      }
      if (index < 0) return 0;
      state->tracked = index;
      show(window, *state, index, state->trackAt);
      return 0;
    }
    case TTM_TRACKPOSITION:
      // The words are signed, as screens left of or above the main one have negative coordinates.
      // The point is kept even when nothing is on show, for the next TTM_TRACKACTIVATE.
      state->trackAt = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      if (state->shown && state->tracked >= 0)
        SetWindowPos(window, nullptr, state->trackAt.x, state->trackAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Windows timers repeat until killed, and this one is meant to fire once for each entry
        // into a tool.
        KillTimer(window, kShowTimer);
        POINT cursor{};
        // The tip appears where the pointer is now, which may be elsewhere in the tool than where
        // the delay began.
        GetCursorPos(&cursor);
        if (state->active && state->current >= 0) show(window, *state, state->current, cursor);
      } else if (wParam == kHideTimer) {
        hide(window, *state);
      }
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_NCHITTEST:
      // Lets the mouse through to the window underneath, so a tip that lies over its tool does not
      // cut off the moves that keep it up.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return paintOrDefault(window, message, wParam, lParam, [&](HDC dc) { paint(window, dc, *state); });
  }
}

}  // namespace platform::user
