// The default behaviour of every message.
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SizeMove.h"
#include "platform/user/menus/Menu.h"

namespace platform::user {
namespace {

// Answers under the tree lock but returns without it, so callers can send to the parent
// afterwards. The parent is written only when the answer is true; for a missing or top-level
// window it keeps its old value.
bool isChildWindow(HWND window, HWND* parent = nullptr) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found || !found->isChild()) return false;
  if (parent) *parent = found->parent->handle;
  return true;
}

// Takes screen coordinates and tests from the outer rectangle inwards: outside, client area,
// scroll bars, menu bar, caption, then border. The first match wins, so the order of the tests is
// part of the result.
LRESULT hitTest(HWND window, POINT screen) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return HTNOWHERE;
  const RECT outer = windowRectOnScreen(found);
  // Right and bottom are exclusive: with left 100 and right 300, x 299 is inside and x 300 is not.
  if (screen.x < outer.left || screen.x >= outer.right || screen.y < outer.top || screen.y >= outer.bottom)
    return HTNOWHERE;
  const POINT origin = clientOriginOnScreen(found);
  const LONG width = found->clientRect.right - found->clientRect.left;
  const LONG height = found->clientRect.bottom - found->clientRect.top;
  if (screen.x >= origin.x && screen.x < origin.x + width && screen.y >= origin.y && screen.y < origin.y + height)
    return HTCLIENT;
  // Where both scroll bars meet, below and to the right of the client area, the horizontal one
  // answers because it is tested first.
  if (screen.y >= origin.y + height && (found->style & WS_HSCROLL)) return HTHSCROLL;
  if (screen.x >= origin.x + width && (found->style & WS_VSCROLL)) return HTVSCROLL;
  if (menuBarOfLocked(found)) {
    const RECT bar = menuBarRect(found);
    // The bar's rectangle is relative to the window's corner, not the screen: with outer.left at
    // 100, screen x 130 is compared as 30.
    const POINT at{screen.x - outer.left, screen.y - outer.top};
    if (at.x >= bar.left && at.x < bar.right && at.y >= bar.top && at.y < bar.bottom) return HTMENU;
  }
  if (hasCaption(found->style) && screen.y < origin.y) {
    const int button = GetSystemMetrics(SM_CXSIZE);
    // The close box is measured from the outer right edge. If SM_CXSIZE were 18 and outer.right
    // 300, it would begin at 300 - 18 - 4 = 278.
    if ((found->style & WS_SYSMENU) && screen.x >= outer.right - button - 4) return HTCLOSE;
    // The system menu's box at the left; dialog frames and tool windows have none.
    const bool menuBox = (found->style & WS_SYSMENU) && !(found->exStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW));
    if (menuBox && screen.x < origin.x + GetSystemMetrics(SM_CYCAPTION)) return HTSYSMENU;
    return HTCAPTION;
  }
  return (found->style & WS_THICKFRAME) ? HTBORDER : HTBORDER;
}

// A caption button pressed: its command when the button is released over
// it again.
void trackCaptionButton(HWND window, LRESULT button, WPARAM command) {
  // GetKeyState is negative while a key is down. If the button is already up there is no release
  // left to wait for, so no command is sent.
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  bool chosen = false;
  mouseLoop(window, [&](const MSG& message, bool released) {
    if (!released) return true;
    // Only the place of the release counts, so the pointer may leave the button and come back.
    // Returning false ends the loop.
    chosen = hitTest(window, message.pt) == button;
    return false;
  });
  // Sent after the loop has ended, since the command may destroy the window.
  if (chosen) send(window, WM_SYSCOMMAND, command, 0);
}

// The system menu below the caption's left corner, greyed as the window's
// state allows; the chosen command is carried out.
void trackSystemMenu(HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  if (!(style & WS_SYSMENU)) return;
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  const bool zoomed = IsZoomed(window) != FALSE;
  const bool iconic = IsIconic(window) != FALSE;
  auto allow = [&](WPARAM command, bool on) {
    EnableMenuItem(menu, static_cast<UINT>(command), on ? MF_ENABLED : MF_GRAYED);
  };
  // The items are set afresh at each opening. For a maximized window Restore is enabled, while
  // Move, Size and Maximize are greyed.
  allow(SC_RESTORE, zoomed || iconic);
  allow(SC_MOVE, !zoomed);
  allow(SC_SIZE, (style & WS_THICKFRAME) && !zoomed && !iconic);
  allow(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic);
  allow(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed);
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT point{0, 0};
  ClientToScreen(window, &point);
  // The menu's top is the top of the client area, but its left edge is that of the outer frame, so
  // only x is replaced.
  point.x = frame.left;
  const auto command =
      static_cast<WPARAM>(TrackPopupMenu(menu, TPM_LEFTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, window, nullptr));
  // TPM_RETURNCMD makes the menu return the chosen identifier, and 0 means nothing was chosen. The
  // command goes through the window's own procedure, which can handle it before the default does.
  if (command) send(window, WM_SYSCOMMAND, command, 0);
}

// The HELPINFO lives on this stack, so the message has to be sent, not posted. The WM_HELP default
// hands the same pointer up the parent chain before this returns.
void sendHelp(HWND window) {
  HELPINFO help{};
  help.cbSize = sizeof help;
  help.iContextType = HELPINFO_WINDOW;
  help.iCtrlId = GetDlgCtrlID(window);
  help.hItemHandle = window;
  GetCursorPos(&help.MousePos);
  send(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

// Many defaults work by sending a further message to the window or its parent, so an application
// can step in at each stage. Cases that read the window and then send copy what they need and end
// the lock's scope first, because the receiving procedure may come back here.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // An integer resource or a name starting with byte 0xFF is not text, so the window's text is
      // left alone. The answer is TRUE either way, as FALSE would make the creation fail.
      if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName) &&
          static_cast<BYTE>(create->lpszName[0]) != 0xFF) {
        auto lock = lockTree();
        if (Window* found = findWindowLocked(window)) found->text = create->lpszName;
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      if (!found || !lParam) return 0;
      // With wParam set, lParam points to NCCALCSIZE_PARAMS and the first rectangle counts;
      // otherwise it points to a single RECT. Either is rewritten in place from window to client
      // rectangle.
      RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      *rect = clientFromWindowRect(*rect, found->style, found->exStyle, menuBarOfLocked(found) != nullptr);
      return 0;
    }
    case WM_SETTEXT: {
      {
        auto lock = lockTree();
        Window* found = findWindowLocked(window);
        if (!found) return FALSE;
        // A null pointer clears the text.
        found->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      }
      noteWindowChange();
      return TRUE;
    }
    case WM_GETTEXT: {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      // A size of 0 leaves no room even for the terminator, so nothing is written.
      if (!found || !lParam || wParam == 0) return 0;
      return copyText(found->text, reinterpret_cast<LPSTR>(lParam), wParam);
    }
    case WM_GETTEXTLENGTH: {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      return found ? static_cast<LRESULT>(found->text.size()) : 0;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    // WM_MOVE and WM_SIZE come from here, so a procedure that keeps this message to itself does
    // not get them from this default.
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!position) return 0;
      RECT client{};
      DWORD style = 0;
      {
        auto lock = lockTree();
        Window* found = findWindowLocked(window);
        if (!found) return 0;
        // Copied once for both messages: if the WM_MOVE handler resizes the window, the WM_SIZE
        // below still carries the size read here.
        client = found->clientRect;
        style = found->style;
      }
      if (!(position->flags & kSwpNoClientMove))
        send(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
      if (!(position->flags & kSwpNoClientSize)) {
        const WPARAM kind = (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        send(window, WM_SIZE, kind,
             MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and then it does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE: {
      HWND parent = nullptr;
      if (isChildWindow(window, &parent)) {
        // The parent's default asks its own parent in turn, so the question climbs to the first
        // window that is not a child. A nonzero answer on the way overrides MA_ACTIVATE.
        const LRESULT answer = send(parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      HWND parent = nullptr;
      // A parent that returns nonzero has settled the cursor, and the class cursor below must not
      // replace it.
      if (isChildWindow(window, &parent) && send(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT) {
        HCURSOR cursor = nullptr;
        {
          auto lock = lockTree();
          if (Window* found = findWindowLocked(window)) cursor = found->windowClass->cursor;
        }
        if (cursor) {
          SetCursor(cursor);
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_NCHITTEST:
      return hitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCACTIVATE: {
      bool visible = false;
      {
        auto lock = lockTree();
        Window* found = findWindowLocked(window);
        // Marked even while the window is hidden; only a visible one is painted at once.
        if (found) found->frameDirty = true;
        visible = found && isVisibleLocked(found);
      }
      if (visible) paintFrame(window);
      return TRUE;
    }
    case WM_NCPAINT:
      paintFrame(window);
      return 0;
    case WM_NCLBUTTONDOWN:
      // Only a top-level window's own frame (a skinned window sends itself
      // HTCAPTION to be dragged by its client area).
      switch (wParam) {
        case HTMENU:
          send(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
          break;
        case HTCAPTION:
          send(window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
          break;
        case HTSYSMENU:
          send(window, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
          break;
        case HTCLOSE:
          trackCaptionButton(window, HTCLOSE, SC_CLOSE);
          break;
        default:
          break;
      }
      return 0;
    case WM_NCLBUTTONDBLCLK: {
      const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
      if (wParam == HTCAPTION && (style & WS_MAXIMIZEBOX))
        send(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (wParam == HTSYSMENU) send(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    }
    case WM_SYSCHAR:
      // Alt and a letter opens the bar's menu of that mnemonic; Alt and
      // Space the system menu.
      if (lParam & (1 << 29))
        send(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      // Caption clicks, menu choices and Alt+F4 all arrive as WM_SYSCOMMAND, so this one test
      // covers them before any case runs.
      if (systemCommandGreyed(window, wParam)) return 0;
      // The low four bits tell how the command was given. SC_MOVE + HTCAPTION is 0xF010 + 2 =
      // 0xF012: the mask gives SC_MOVE, and the remaining 2 selects moving with the mouse, where 0
      // selects the keys.
      switch (wParam & 0xFFF0) {
        case SC_MOUSEMENU: {
          if ((wParam & 0x000F) == HTSYSMENU) {
            trackSystemMenu(window);
            return 0;
          }
          const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          const int position = barItemAt(window, screen);
          if (position >= 0) trackMenuBar(window, position, 0);
          return 0;
        }
        case SC_KEYMENU:
          // lParam is the typed character, or 0 when F10 alone was pressed.
          if (lParam == VK_SPACE) {
            trackSystemMenu(window);
            return 0;
          }
          trackMenuBar(window, -1, static_cast<WPARAM>(lParam));
          return 0;
        case SC_MOVE:
          if ((wParam & 0x000F) == HTCAPTION)
            moveWithMouse(window);
          else if ((wParam & 0x000F) == 0)
            moveOrSizeWithKeys(window, false);
          return 0;
        case SC_SIZE:
          if ((wParam & 0x000F) == 0) moveOrSizeWithKeys(window, true);
          return 0;
        case SC_CLOSE:
          send(window, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(window, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          return 0;
        default:
          return 0;
      }
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        HWND top = GetAncestor(window, GA_ROOT);
        // Posted, so the key message is finished before the window closes. GA_ROOT makes it work
        // when a child has the focus.
        PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        // Shift+F10 must be tested before plain F10, which would open the menu bar instead. The -1
        // in place of a position marks a request from the keyboard.
        send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
      } else if (wParam == VK_F10) {
        send(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
          GetKeyState(VK_MENU) >= 0) {
        sendHelp(window);
      } else if ((wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) || wParam == VK_APPS) {
        send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_RBUTTONUP carries client coordinates but WM_CONTEXTMENU wants screen ones. The WORD
      // casts keep negative positions intact for GET_X_LPARAM, for example on a monitor left of
      // the primary one.
      ClientToScreen(window, &point);
      send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
           MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
      return 0;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL: {
      HWND parent = nullptr;
      // Passed up unchanged, so wParam of WM_CONTEXTMENU still names the window where it began.
      // The climb ends with 0 at a window that is not a child.
      if (isChildWindow(window, &parent)) return send(parent, message, wParam, lParam);
      return 0;
    }
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_INPUTLANGCHANGEREQUEST:
      // The system switches the layout unless the window keeps the request.
      ActivateKeyboardLayout(reinterpret_cast<HKL>(lParam), 0);
      return 0;
    case WM_NOTIFYFORMAT:
      return NFR_ANSI;
    case WM_SETICON: {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      if (!found) return 0;
      // The reference points into the window itself, so the lock must be held until the new icon
      // is stored. The previous icon is returned, not destroyed; any wParam other than ICON_BIG
      // means the small one.
      HICON& slot = wParam == ICON_BIG ? found->iconBig : found->iconSmall;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      if (!found) return 0;
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? found->iconBig : found->iconSmall);
    }
    case WM_SETREDRAW: {
      auto lock = lockTree();
      Window* found = findWindowLocked(window);
      if (!found) return 0;
      found->redrawEnabled = wParam != FALSE;
      // Turning redraw back on asks for a repaint, so that changes made in the meantime show;
      // turning it off invalidates nothing.
      if (found->redrawEnabled) invalidateLocked(found, nullptr, true, true);
      return 0;
    }
    case WM_CANCELMODE:
      // A capture held by another window is left alone.
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_ERASEBKGND:
      return eraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      defaultPaint(window);
      return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      printWindow(window, reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam), message == WM_PRINTCLIENT);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(defaultControlColor(reinterpret_cast<HDC>(wParam), message));
    default:
      return 0;
  }
}
