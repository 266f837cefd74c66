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

BOOL DrvRealizeBrushQEMF(DEVICE&, BRUSHOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) { return notYet(); }
BOOL DrvFillPathQEMF(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, ULONG, FLONG) { return notYet(); }
BOOL DrvStrokePathQEMF(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, ULONG) {
  return notYet();
}
BOOL DrvStrokeAndFillPathQEMF(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*, ULONG,
                              FLONG) {
  return notYet();
}
BOOL DrvBitBltQEMF(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
                   ULONG) {
  return notYet();
}
BOOL DrvStretchBltQEMF(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                       POINTL*, ULONG) {
  return notYet();
}
BOOL DrvStretchBltQEMFROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                          POINTL*, ULONG, BRUSHOBJ*, DWORD) {
  return notYet();
}
BOOL DrvCopyBitsQEMF(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return notYet(); }
BOOL DrvTextOutQEMF(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, ULONG) {
  return notYet();
}

}  // namespace driver
