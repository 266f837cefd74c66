/*
 * Answers basic questions about a window and does the notifying, colouring, font and text work
 * that control procedures share. Lookups in the window tree hold its lock just long enough to copy
 * a text or handle, so messages go out after the lock is released. Both notification forms find
 * their receiver through the same parent lookup and do nothing without one. Painting asks the
 * parent for a brush before falling back to a default; measuring uses a temporary memory context
 * that lives as long as its scope.
 */
#include "platform/user/controls/Control.h"

#include "platform/user/Painting.h"

namespace platform::user {

DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

std::string textOf(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  return found ? found->text : std::string();
}

int idOf(HWND window) { return GetDlgCtrlID(window); }

// A child answers its parent and any other window its owner, so a popup's notifications reach the
// window that owns it. Null for an unknown handle or an unowned window.
HWND parentOf(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return nullptr;
  if (found->isChild()) return found->parent->handle;
  return found->owner ? found->owner->handle : nullptr;
}

void notifyParent(HWND window, WORD code) {
  HWND parent = parentOf(window);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(idOf(window)), code), reinterpret_cast<LPARAM>(window));
}

LRESULT notifyParent(HWND window, NMHDR& header, UINT code) {
  HWND parent = parentOf(window);
  if (!parent) return 0;
  header.hwndFrom = window;
  header.idFrom = static_cast<UINT_PTR>(idOf(window));
  header.code = code;
  return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

bool itemControlMessage(HWND window, ItemControlState& state, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return true;
    case WM_GETFONT:
      result = reinterpret_cast<LRESULT>(state.font);
      return true;
    case WM_GETDLGCODE:
      result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // Updated before the parent is told, so a handler that makes the control paint gets the new
      // focus look.
      state.focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, TRUE);
      NMHDR header{};
      notifyParent(window, header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return true;
    }
    default:
      return false;
  }
}

HBRUSH controlBrush(HWND window, HDC dc, UINT message) {
  HWND parent = parentOf(window);
  HBRUSH brush = nullptr;
  if (parent)
    brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  if (!brush) brush = defaultControlColor(dc, message);
  return brush;
}

HFONT controlFont(HFONT given) { return given ? given : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The rectangle is a copy, so a format that makes DrawTextA adjust it does not change the
// caller's.
void drawText(HDC dc, const std::string& text, RECT rect, UINT format, bool enabled) {
  const int mode = SetBkMode(dc, TRANSPARENT);
  if (!enabled) {
    // The system's embossed grey: a white copy below and right, grey above.
    const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shadow = rect;
    OffsetRect(&shadow, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(dc, previous);
  } else {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  }
  SetBkMode(dc, mode);
}

MeasureDC::MeasureDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)), previous_(nullptr) {
  // The old object is kept because the font, which belongs to the caller, must be selected out
  // before the context is deleted.
  if (dc_) previous_ = SelectObject(dc_, controlFont(font));
}

MeasureDC::~MeasureDC() {
  if (!dc_) return;
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
}

SIZE textExtent(HFONT font, const std::string& text) {
  MeasureDC measure(font);
  SIZE size{};
  GetTextExtentPoint32A(measure.dc(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

int fontHeight(HFONT font) {
  MeasureDC measure(font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(measure.dc(), &metrics);
  return metrics.tmHeight;
}

}  // namespace platform::user
