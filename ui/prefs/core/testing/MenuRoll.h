// How much of a drop-down menu of the preferences shows while it rolls:
// the rows of its window that its shape and size leave to see, and whether
// the whole menu shows (rolled all the way down).
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace prefs::testing {

// The rows of the window shown from its top: its height, cut by its shape.
inline int shownRows(HWND menu) {
  RECT frame{};
  if (!IsWindowVisible(menu) || !GetWindowRect(menu, &frame)) return 0;
  int rows = frame.bottom - frame.top;
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  if (GetWindowRgn(menu, shape) != ERROR && GetRgnBox(shape, &box) != ERROR && box.bottom < rows)
    rows = box.bottom > 0 ? box.bottom : 0;
  DeleteObject(shape);
  return rows;
}

// True when the window shows all its rows.
inline bool wholeMenuShows(HWND menu) {
  RECT frame{};
  if (!IsWindowVisible(menu) || !GetWindowRect(menu, &frame)) return false;
  return shownRows(menu) == frame.bottom - frame.top;
}

}  // namespace prefs::testing
