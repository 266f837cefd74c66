// What the main pages' panels show and ask alike: the links' colour, the
// pictures' see-through green and the panels' white, the mark of a section
// that opens further, the advanced settings link's text, the center's
// strings and the edition's switches.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/gdi/gdi.h"
#include "ui/util/QzvProduct.h"

namespace center::panels {

inline constexpr COLORREF kLinkColour = 0xB67A62;
inline constexpr UINT kMoreMark = 2082;
inline constexpr UINT kAdvancedText = 2112;
inline constexpr COLORREF kTransparent = 0x00FF00, kWhite = 0xFFFFFF;

inline CString text(UINT id) {
  CString loaded;
  loaded.LoadString(id);
  return loaded;
}

// The edition's switch `name` is on (its value 1).
inline bool optionOn(const char* name) {
  QzvProduct product;
  return product.CompareSetting(name, CString("\x01")) != FALSE;
}

}  // namespace center::panels
