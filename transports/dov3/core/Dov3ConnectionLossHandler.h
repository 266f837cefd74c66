// What the layers above the DOV3 protocol do when their channel is lost
// (the print session recovers it, the scan session drops its buffered
// data, the NPA and ESC request layers end a wait for a reply that cannot
// come any more). The "ConnectionLost" visitor reaches them through this, so the
// channel code below knows no session class.
#pragma once

#include "platform/base/base.h"

class Dov3ConnectionLossHandler {
 public:
  virtual ~Dov3ConnectionLossHandler() = default;
  // 0 or the Win32 code the ConnectionLost visitor carries on.
  virtual DWORD onConnectionLost() = 0;
};
