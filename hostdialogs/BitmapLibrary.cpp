// The entry of a dialog library's bitmap companion: the dialog library
// calls it once it loaded the companion, before it takes pictures from it.
// The pictures are plain resources of this module; there is no chain of
// further modules to link, so it only answers that the pictures are ready.
#include "platform/base/base.h"

extern "C" BOOL InitResourceChain() { return TRUE; }
