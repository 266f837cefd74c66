#include "ui/util/RaisedFrame.h"

namespace ui::util {

void drawRaisedFrame(CDC* dc, const CRect& frame) {
  CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  const auto line = [dc](int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  };
  dc->SelectStockObject(BLACK_PEN);
  line(frame.left, frame.bottom - 1, frame.right - 1, frame.bottom - 1);
  line(frame.right - 1, frame.top, frame.right - 1, frame.bottom);
  dc->SelectObject(&highlight);
  line(frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 1);
  line(frame.left + 1, frame.top + 1, frame.left + 1, frame.bottom - 2);
  dc->SelectObject(&shadow);
  line(frame.left + 1, frame.bottom - 2, frame.right - 2, frame.bottom - 2);
  line(frame.right - 2, frame.top + 1, frame.right - 2, frame.bottom - 2);
  dc->SelectStockObject(BLACK_PEN);
}

}  // namespace ui::util
