// What the skinned buttons share for a click that does not come from the
// mouse (a mnemonic, BM_CLICK, a click on a button's tip): the press and
// release land at the middle of the face, since the control's corner,
// where such clicks usually land, is transparent on a shaped face.
#pragma once

#include "platform/classlib/classlib.h"

namespace ui::util {

// The opaque point nearest the middle of the region's bounding box, or the
// middle of the window's client area without a region (client coordinates).
CPoint faceCentre(HWND window, HRGN face);
// Sends the window a left press and release at the face's middle; nothing
// when the window is disabled.
void clickFace(HWND window, HRGN face);

}  // namespace ui::util
