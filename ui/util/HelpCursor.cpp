/*
 * Copies a cursor out of the Windows help program, returning null when the program or the cursor
 * cannot be loaded.
 */
#include "ui/util/HelpCursor.h"

#include "platform/modules/modules.h"
#include "ui/util/CSpy.h"

#include <string>

namespace ui::util {

HCURSOR copyHelpCursor(WORD id, LPCSTR failureLine) {
  char windows[MAX_PATH + 1] = {};
  const UINT length = ::GetWindowsDirectoryA(windows, sizeof windows);
  // A length above MAX_PATH is the size the buffer would have needed, not a path that was written.
  if (length == 0 || length > MAX_PATH) {
    CSpy spy;
    spy.OutputData(CString(failureLine));
    spy.OutputData(static_cast<int>(length));
    return nullptr;
  }
  const std::string help = std::string(windows) + "\\winhlp32.exe";
  HMODULE library = ::LoadLibraryA(help.c_str());
  if (!library) return nullptr;
  HCURSOR copy = nullptr;
  if (HCURSOR cursor = ::LoadCursorA(library, MAKEINTRESOURCEA(id))) {
    // The copy does not depend on the library, which is unloaded below; the caller owns it.
    copy = ::CopyIcon(cursor);
    ::DestroyCursor(cursor);
  }
  ::FreeLibrary(library);
  return copy;
}

}  // namespace ui::util
