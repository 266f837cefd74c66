// The center utilities' own module: its handle and folder, where the
// libraries it loads by name lie beside it. The folder comes from the
// module handle (its file name up to the last backslash), never from the
// current folder or a search.
#pragma once

#include "platform/classlib/classlib.h"

namespace center::util {

HMODULE ownModule();
// With its last backslash; empty when the module's file name cannot be read.
CString ownFolder();
// The same for another module (another library's own handle).
CString folderOf(HMODULE module);

}  // namespace center::util
