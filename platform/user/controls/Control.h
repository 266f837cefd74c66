// What the procedures of the standard and common controls share: their
// private state, notifications to the parent, colours and text drawing.
// Private to the user module.
#pragma once

#include "platform/user/Window.h"

#include <string>

namespace platform::user {

// Messages of the system's own below WM_USER, for the test driver and the
// presenter: they act as a person would, with the notifications a person's
// action makes.
inline constexpr UINT kSelectAsUser = 0x03F0;  // wParam: item index (list box, combo box, tab, list view ...)
inline constexpr UINT kCheckAsUser = 0x03F1;   // wParam: item index, lParam: checked (list view, tree view)
inline constexpr UINT kItemTextAsUser = 0x03F2;  // wParam: index, lParam: buffer (read an item's text; answers length)
inline constexpr UINT kItemCountAsUser = 0x03F3; // answers the item count of any item control
inline constexpr UINT kSelectionAsUser = 0x03F4; // answers the selected item (-1: none)

// The private state of a control, made on first use. Used on the
// control's own thread only.
template <class State>
State* stateOf(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) return nullptr;
  if (!found->state) found->state = std::make_unique<State>();
  return dynamic_cast<State*>(found->state.get());
}

DWORD styleOf(HWND window);
std::string textOf(HWND window);
int idOf(HWND window);
HWND parentOf(HWND window);

// WM_COMMAND (MAKEWPARAM(id, code), window) to the parent.
void notifyParent(HWND window, WORD code);
// WM_NOTIFY to the parent with a header filled in; answers its result.
LRESULT notifyParent(HWND window, NMHDR& header, UINT code);

// The brush of the parent's WM_CTLCOLOR* answer (the default's without a
// parent's answer); the context's colours are set by it.
HBRUSH controlBrush(HWND window, HDC dc, UINT message);

// The font a control was given (WM_SETFONT), else the GUI font.
HFONT controlFont(HFONT given);

// Text in a rectangle in the context's colours, grey when disabled.
void drawText(HDC dc, const std::string& text, RECT rect, UINT format, bool enabled);

// Sizes of text in a font.
SIZE textExtent(HFONT font, const std::string& text);
int fontHeight(HFONT font);

// A context for measuring (a memory context with the font selected).
class MeasureDC {
 public:
  explicit MeasureDC(HFONT font);
  ~MeasureDC();
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Paints a control through its procedure's painter on WM_PAINT or
// WM_PRINTCLIENT (wParam the context).
template <class Painter>
LRESULT paintControl(HWND window, WPARAM wParam, Painter&& painter) {
  if (wParam) {
    painter(reinterpret_cast<HDC>(wParam));
    return 0;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (dc) painter(dc);
  EndPaint(window, &paint);
  return 0;
}

// The end of a control's procedure: no erasing (the painter fills the
// whole control), the painter on WM_PAINT and WM_PRINTCLIENT, the default
// for the rest.
template <class Painter>
LRESULT paintOrDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Painter&& painter) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, painter);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// What the item controls (list view, tree view) keep alike: the font they
// were given and whether they have the focus.
struct ItemControlState : WindowState {
  HFONT font = nullptr;
  bool focused = false;
};

// The messages the item controls answer alike: their font, the keys they
// want, and the focus, which repaints them and tells the parent
// (NM_SETFOCUS, NM_KILLFOCUS). True when `message` was one of them, with
// `result` set.
bool itemControlMessage(HWND window, ItemControlState& state, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result);

}  // namespace platform::user
