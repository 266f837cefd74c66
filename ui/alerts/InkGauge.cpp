/*
 * Draws straight onto the caller's device context, with each brush deleted right after its one
 * use.
 */
#include "ui/alerts/InkGauge.h"

#include "platform/user/user.h"

#include <algorithm>

namespace alerts {

void InkGauge::Draw(HDC dc, const RECT& area, LONG level) {
  HBRUSH frame = ::CreateSolidBrush(RGB(90, 90, 90));
  ::FrameRect(dc, &area, frame);
  ::DeleteObject(frame);
  if (level < 0) {
    RECT inside = area;
    ::DrawTextA(dc, "?", 1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  const LONG height = area.bottom - area.top - 2;
  // A tank 52 high has 50 inside its frame: level 30 fills 15, and levels above 100 stop at 50.
  const LONG filled = height * std::min<LONG>(level, 100) / 100;
  RECT ink{area.left + 1, area.bottom - 1 - filled, area.right - 1, area.bottom - 1};
  HBRUSH fill = ::CreateSolidBrush(level <= 15 ? RGB(200, 30, 30) : RGB(30, 60, 140));
  ::FillRect(dc, &ink, fill);
  ::DeleteObject(fill);
}

}  // namespace alerts
