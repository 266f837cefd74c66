// The painting the two transparent text controls share: the control's
// text drawn straight on what its parent drew under it, in the language
// font, with an optional fill, colour and alignment flags.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"

namespace ui::util {

struct TransparentText {
  COLORREF textColour = 0;
  COLORREF backgroundColour = 0;
  BOOL fillBackground = FALSE;
  // DT_ flags; painting only ever adds to them.
  UINT alignment = 0;
  BOOL replaced = FALSE;
  CString replacement;
  // Opaque text cells in this colour (the static only).
  const COLORREF* cellColour = nullptr;
  // Right-to-left reading for the Arabic and Hebrew user locales, and one
  // bottom line for the single-line static styles (the static only).
  bool staticRules = false;
};

void paintTransparentText(CWnd& control, CGUIFont& font, TransparentText& text);

}  // namespace ui::util
