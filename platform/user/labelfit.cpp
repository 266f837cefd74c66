// Whether the labels of a window fit their controls: the gallery's check of
// every dialog it draws. Each label is measured in its control's font with
// the room its control's painting leaves it (see controls/button.cpp and
// controls/static.cpp), so a label reported here is one that shows cut.
#include "platform/user/Driving.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace platform::user::driving {

namespace {

// Room a control leaves its text beside its own drawing, in pixels.
constexpr int kPushMargin = 3;  // the face's edge, each side
constexpr int kCheckBox = 13;   // the box (or circle) ...
constexpr int kCheckGap = 4;    // ... and the gap before the text
constexpr int kGroupIndent = 8 + 2 + 2;

struct Label {
  std::string text;
  RECT room{};      // where the control draws the text
  UINT format = 0;  // the control's DrawTextA format
};

// The label of a control and the room for it; false for controls without
// a text label (pictures, owner-drawn, edits, lists ...).
bool labelOf(HWND control, Label& label) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  RECT client{};
  GetClientRect(control, &client);
  label.text = textOf(control);
  if (label.text.empty()) return false;
  label.room = client;
  if (equalsIgnoreCase(name, "Static")) {
    const DWORD kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_SIMPLE && kind != SS_LEFTNOWORDWRAP)
      return false;
    // An ellipsis shortens the text on purpose.
    if (style & SS_WORDELLIPSIS) return false;
    label.format = DT_EXPANDTABS;
    if (kind == SS_SIMPLE || (style & SS_CENTERIMAGE)) label.format |= DT_SINGLELINE;
    else if (kind != SS_LEFTNOWORDWRAP) label.format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) label.format |= DT_NOPREFIX;
    return true;
  }
  if (!equalsIgnoreCase(name, "Button") || (style & (BS_BITMAP | BS_ICON))) return false;
  const DWORD kind = style & BS_TYPEMASK;
  label.format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (kind) {
    case BS_OWNERDRAW:
      return false;
    case BS_GROUPBOX:
      label.room.left += kGroupIndent;
      label.format = DT_SINGLELINE;
      return true;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_PUSHBOX:
      InflateRect(&label.room, -kPushMargin - (kind == BS_DEFPUSHBUTTON ? 1 : 0),
                  -kPushMargin - (kind == BS_DEFPUSHBUTTON ? 1 : 0));
      return true;
    default:
      if (style & BS_PUSHLIKE) {
        InflateRect(&label.room, -kPushMargin, -kPushMargin);
      } else if (style & BS_LEFTTEXT) {
        label.room.right -= kCheckBox + kCheckGap;
      } else {
        label.room.left += kCheckBox + kCheckGap;
      }
      return true;
  }
}

}  // namespace

std::vector<std::string> clippedLabels(HWND window) {
  std::vector<std::string> clipped;
  HDC dc = CreateCompatibleDC(nullptr);
  std::function<void(HWND)> visit = [&](HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      // What a person sees: hidden controls (and pages) are not drawn.
      if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
      Label label;
      if (labelOf(child, label)) {
        const int roomWidth = label.room.right - label.room.left;
        const int roomHeight = label.room.bottom - label.room.top;
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
        HGDIOBJ previous = SelectObject(dc, controlFont(font));
        RECT needed{0, 0, std::max(roomWidth, 1), 0};
        DrawTextA(dc, label.text.c_str(), -1, &needed, label.format | DT_CALCRECT);
        SelectObject(dc, previous);
        const int width = needed.right - needed.left;
        const int height = needed.bottom - needed.top;
        if (width > roomWidth || height > roomHeight) {
          char line[160];
          std::snprintf(line, sizeof line, "\": %d x %d pixels in a room of %d x %d", width, height, roomWidth,
                        roomHeight);
          char name[32] = {};
          GetClassNameA(child, name, sizeof name);
          clipped.push_back(std::string(name) + " " + std::to_string(GetDlgCtrlID(child)) + " \"" + label.text + line);
        }
      }
      visit(child);
    }
  };
  visit(window);
  DeleteDC(dc);
  return clipped;
}

}  // namespace platform::user::driving
