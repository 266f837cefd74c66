// The width of an icon's picture, for tests of what hands out icons at a
// size. Header only: the tests that use it link the drawing module.
#pragma once

#include "platform/gdi/gdi.h"

namespace platform::user::testing {

// 0 for a handle that is no icon.
inline int iconWidth(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

}  // namespace platform::user::testing
