// The colours the skins of the user-interface libraries are drawn with.
#pragma once

#include "platform/gdi/gdi.h"

// The skins' transparent colour: a picture's pixels of it show what lies
// beneath.
inline constexpr COLORREF kSkinTransparent = RGB(0, 255, 0);
