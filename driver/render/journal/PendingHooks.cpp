// Journal routines not recorded yet: each refuses the call, so that a
// journal job fails plainly instead of losing drawing silently. A routine
// leaves this file when it is built.
#include "driver/render/journal/JournalHooks.h"

namespace driver {

namespace {

BOOL notYet() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

}  // namespace

BOOL DrvTextOutQEMF(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, ULONG) {
  return notYet();
}

}  // namespace driver
