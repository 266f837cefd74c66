// The names of a DROPFILES block dropped on the album or a frame (CF_HDROP
// from the shell or the file list, or the album's private format from a
// frame), which may come from another process: the names' offset must lie
// after the header inside the block, each name is read with the width its
// flag gives and must end inside the block, and a name that does not fit
// the frames' 261-byte buffer (260 characters or more) is skipped, never
// cut, since a cut path names another file.
#pragma once

#include "platform/classlib/classlib.h"

#include <vector>

namespace center::controls {

// The file names of the block in their order; none for a block that is no
// such list.
std::vector<CString> droppedFileNames(HGLOBAL block);

}  // namespace center::controls
