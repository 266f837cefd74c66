// Files dropped "from the shell" onto a drop target: the test stand-in for
// a person dragging files from a folder window of the system.
#pragma once

#include "platform/com/ole.h"
#include "platform/user/testing/UiDriver.h"

#include <string>
#include <vector>

namespace platform::ole::testing {

// The shell's decisions as a drag's source: Escape cancels, the button let
// up drops. A test's source that does more on the way derives from it.
class ShellSource : public IDropSource {
 public:
  virtual ~ShellSource() = default;
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// The files as the CF_HDROP block a drag of the shell offers.
std::vector<BYTE> dropFilesBlock(const std::vector<std::string>& files);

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
