// The least ink gauge the alert windows need until the utility library's
// gauges are there: a framed tank filled to its level from the bottom; an
// unknown level (negative) leaves it empty with a question mark.
#pragma once

#include "platform/gdi/gdi.h"

namespace alerts {

class InkGauge {
 public:
  static void Draw(HDC dc, const RECT& area, LONG level);
};

}  // namespace alerts
