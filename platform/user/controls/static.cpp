// Statics: text, pictures (bitmap, icon), rectangles and frames, etched
// lines, owner-drawn.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

namespace platform::user {
namespace {

struct StaticState : WindowState {
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
};

DWORD kindOf(HWND window) { return styleOf(window) & SS_TYPEMASK; }

// A template's picture name: "\xFF" and a little-endian number, or a name.
LPCSTR pictureName(LPCSTR text, std::string& holder) {
  if (!text) return nullptr;
  if (static_cast<BYTE>(text[0]) == 0xFF)
    return MAKEINTRESOURCEA(static_cast<WORD>(static_cast<BYTE>(text[1]) | (static_cast<BYTE>(text[2]) << 8)));
  holder = text;
  return holder.c_str();
}

void loadPicture(HWND window, StaticState& state, LPCSTR text) {
  std::string holder;
  LPCSTR name = pictureName(text, holder);
  if (!name || (!IS_INTRESOURCE(name) && !*name)) return;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  if (kindOf(window) == SS_ICON) state.icon = LoadIconA(instance, name);
  else if (kindOf(window) == SS_BITMAP) state.bitmap = LoadBitmapA(instance, name);
}

void fillWith(HDC dc, const RECT& rect, int color) { FillRect(dc, &rect, GetSysColorBrush(color)); }
void frameWith(HDC dc, const RECT& rect, int color) { FrameRect(dc, &rect, GetSysColorBrush(color)); }

void paint(HWND window, HDC dc) {
  StaticState* state = stateOf<StaticState>(window);
  if (!state) return;
  const DWORD style = styleOf(window);
  const DWORD kind = style & SS_TYPEMASK;
  RECT client{};
  GetClientRect(window, &client);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state->font));
  switch (kind) {
    case SS_BLACKRECT: fillWith(dc, client, COLOR_3DDKSHADOW); break;
    case SS_GRAYRECT: fillWith(dc, client, COLOR_3DSHADOW); break;
    case SS_WHITERECT: fillWith(dc, client, COLOR_3DHILIGHT); break;
    case SS_BLACKFRAME: frameWith(dc, client, COLOR_3DDKSHADOW); break;
    case SS_GRAYFRAME: frameWith(dc, client, COLOR_3DSHADOW); break;
    case SS_WHITEFRAME: frameWith(dc, client, COLOR_3DHILIGHT); break;
    case SS_ETCHEDHORZ: {
      RECT line{client.left, client.top, client.right, client.top + 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT line{client.left, client.top, client.left + 2, client.bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_STATIC;
      item.CtlID = static_cast<UINT>(idOf(window));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = enabled ? 0 : ODS_DISABLED;
      item.hwndItem = window;
      item.hDC = dc;
      item.rcItem = client;
      SendMessageA(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      break;
    }
    case SS_BITMAP: {
      // The colour question is asked as for every static, but the control
      // paints only its picture: without one, what its parent drew beneath
      // shows (skinned windows draw their pictures there). Only a centred
      // picture clears its place first.
      HBRUSH brush = controlBrush(window, dc, WM_CTLCOLORSTATIC);
      BITMAP info{};
      if (state->bitmap && GetObjectA(state->bitmap, sizeof info, &info)) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, state->bitmap);
        int x = 0;
        int y = 0;
        if (style & SS_CENTERIMAGE) {
          FillRect(dc, &client, brush);
          x = (client.right - info.bmWidth) / 2;
          y = (client.bottom - info.bmHeight) / 2;
        }
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
      }
      break;
    }
    case SS_ICON:
      FillRect(dc, &client, controlBrush(window, dc, WM_CTLCOLORSTATIC));
      if (state->icon) {
        const int x = (style & SS_CENTERIMAGE) ? (client.right - 32) / 2 : 0;
        const int y = (style & SS_CENTERIMAGE) ? (client.bottom - 32) / 2 : 0;
        DrawIconEx(dc, x, y, state->icon, 0, 0, 0, nullptr, DI_NORMAL);
      }
      break;
    default: {
      HBRUSH brush = controlBrush(window, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &client, brush);
      UINT format = DT_EXPANDTABS;
      if (kind == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
      else if (kind == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
      else if (kind == SS_SIMPLE) format |= DT_SINGLELINE;
      else if (kind == SS_LEFTNOWORDWRAP) format |= 0;
      else format |= DT_WORDBREAK;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      const DWORD ellipsis = style & SS_WORDELLIPSIS;
      if (ellipsis == SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS | DT_SINGLELINE;
      else if (ellipsis == SS_PATHELLIPSIS) format |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
      else if (ellipsis == SS_WORDELLIPSIS) format |= DT_WORD_ELLIPSIS | DT_SINGLELINE;
      drawText(dc, textOf(window), client, format, enabled);
      break;
    }
  }
  if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  SelectObject(dc, oldFont);
}

}  // namespace

LRESULT staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticState* state = stateOf<StaticState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  const DWORD style = styleOf(window);
  const DWORD kind = style & SS_TYPEMASK;
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if ((kind == SS_ICON || kind == SS_BITMAP) && create) loadPicture(window, *state, create->lpszName);
      return 0;
    }
    case WM_SETTEXT:
      if (kind == SS_ICON || kind == SS_BITMAP) {
        loadPicture(window, *state, reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
      } else {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
      }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (style & SS_NOTIFY) notifyParent(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (style & SS_NOTIFY) notifyParent(window, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (style & SS_NOTIFY) notifyParent(window, wParam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case STM_SETICON: {
      HICON previous = state->icon;
      state->icon = reinterpret_cast<HICON>(wParam);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(state->icon);
    case STM_SETIMAGE: {
      HANDLE previous = nullptr;
      if (wParam == IMAGE_BITMAP) {
        previous = state->bitmap;
        state->bitmap = reinterpret_cast<HBITMAP>(lParam);
      } else if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR) {
        previous = state->icon;
        state->icon = reinterpret_cast<HICON>(lParam);
      }
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(state->bitmap);
      return reinterpret_cast<LRESULT>(state->icon);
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
