#include "ui/util/FaceClick.h"

#include <algorithm>

namespace ui::util {

CPoint faceCentre(HWND window, HRGN face) {
  CRect box;
  if (!face || ::GetRgnBox(face, &box) == NULLREGION) {
    ::GetClientRect(window, &box);
    return box.CenterPoint();
  }
  // A face may have a hole at its middle: the nearest opaque point on the
  // middle row or column.
  const CPoint centre = box.CenterPoint();
  const int reach = std::max(box.Width(), box.Height());
  for (int step = 0; step <= reach; ++step)
    for (const CPoint& each : {CPoint(centre.x - step, centre.y), CPoint(centre.x + step, centre.y),
                               CPoint(centre.x, centre.y - step), CPoint(centre.x, centre.y + step)})
      if (::PtInRegion(face, each.x, each.y)) return each;
  return centre;
}

void clickFace(HWND window, HRGN face) {
  if (!::IsWindowEnabled(window)) return;
  const CPoint centre = faceCentre(window, face);
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(window, WM_LBUTTONUP, 0, at);
}

}  // namespace ui::util
