// Files dropped "from the shell" onto a drop target: the test stand-in for
// a person dragging files from a folder window of the system.
#pragma once

#include "platform/com/ole.h"
#include "platform/user/testing/UiDriver.h"

#include <string>
#include <vector>

namespace platform::ole::testing {

// A drag loop of this process offers the files as CF_HDROP (wide names;
// copy, move and link allowed) with the left button down; the driver moves
// the pointer onto the client point of `target` (a window of any process
// of the root), with `modifiers` (VK_CONTROL, VK_SHIFT) held, and lets the
// button up there. Answers the effect the target chose: DROPEFFECT_NONE
// when nothing took the files (or the loop did not end within 10 seconds,
// when Escape ends it).
DWORD dropFilesFromShell(const platform::user::testing::UiDriver& driver, HWND target, POINT client,
                         const std::vector<std::string>& files, const std::vector<UINT>& modifiers = {});

}  // namespace platform::ole::testing
