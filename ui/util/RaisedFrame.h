// The raised edge the skinned dialogs draw around their framed area: black
// outer bottom and right edges, highlight inner top and left edges, shadow
// inner bottom and right edges.
#pragma once

#include "platform/classlib/classlib.h"

namespace ui::util {

// Leaves the black pen selected in `dc`.
void drawRaisedFrame(CDC* dc, const CRect& frame);

}  // namespace ui::util
