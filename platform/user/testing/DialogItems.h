// Dialog template items for tests, in the order a resource script gives
// them: class, text, id, style (WS_CHILD | WS_VISIBLE added), place, size.
#pragma once

#include "platform/user/user.h"

namespace platform::user::testing {

inline DialogItem dialogItem(const char* className, const char* text, int id, DWORD style, short x, short y, short cx,
                             short cy) {
  DialogItem each;
  each.className = className;
  each.text = text;
  each.id = static_cast<DWORD>(id);
  each.style = WS_CHILD | WS_VISIBLE | style;
  each.x = x;
  each.y = y;
  each.cx = cx;
  each.cy = cy;
  return each;
}

}  // namespace platform::user::testing
