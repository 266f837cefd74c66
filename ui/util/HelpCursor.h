// The cursors of the Windows help program, which the links and buttons of
// the older group borrow: its hand (106) while over a link, its arrow
// (32512) after a link lets the mouse go.
#pragma once

#include "platform/classlib/classlib.h"

namespace ui::util {

inline constexpr WORD kHelpHandCursor = 106;
inline constexpr WORD kHelpArrowCursor = 32512;

// A copy of cursor `id` of "winhlp32.exe" in the Windows directory (the
// caller destroys it), or null when the program or its cursor is missing.
// A Windows directory that cannot be read writes `failureLine` and the
// number it answered to the debug log.
HCURSOR copyHelpCursor(WORD id, LPCSTR failureLine);

}  // namespace ui::util
