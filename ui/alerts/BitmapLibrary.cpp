// The entry of the alerts' bitmap library: pnqtpsw calls it once it has
// loaded the library. The pictures are plain resources of this module, with
// no further modules to chain, so the entry only answers that they are ready.
#include "platform/base/base.h"

extern "C" BOOL InitResourceChain() { return TRUE; }
