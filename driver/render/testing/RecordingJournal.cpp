// Every journal routine records its name and answers TRUE (the escape 1).
#include "driver/render/testing/RecordingJournal.h"

#include "driver/render/journal/JournalHooks.h"

namespace driver::testing {

// Collects the names of called journal routines in one process-wide list that tests reach through
// this accessor. Each routine ignores its arguments, hands its own name to one shared helper and
// reports success, so a routing stub under test carries on as if the journal had taken the call.
// Names are kept in call order and nothing here empties the list, so a test clears it through the
// returned reference before the calls it wants to check.
std::vector<std::string>& JournalCalls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace driver::testing

namespace driver {
namespace {

BOOL record(const char* name) {
  testing::JournalCalls().push_back(name);
  return TRUE;
}

}  // namespace

BOOL DrvStartDocQEMF(DEVICE&, LPWSTR, DWORD) { return record("DrvStartDocQEMF"); }
BOOL DrvStartPageQEMF(DEVICE&) { return record("DrvStartPageQEMF"); }
BOOL DrvSendPageQEMF(DEVICE&) { return record("DrvSendPageQEMF"); }
BOOL DrvEndDocQEMF(DEVICE&) { return record("DrvEndDocQEMF"); }
BOOL DrvResetPDEVQEMF(DEVICE&, DEVICE&) { return record("DrvResetPDEVQEMF"); }
// TRUE converts to the ULONG 1, so the caller sees a positive escape result.
ULONG DrvEscapeQEMF(DEVICE&, ULONG, ULONG, PVOID, ULONG, PVOID) { return record("DrvEscapeQEMF"); }
BOOL DrvRealizeBrushQEMF(DEVICE&, BRUSHOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
  return record("DrvRealizeBrushQEMF");
}
BOOL DrvFillPathQEMF(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, ULONG, FLONG) {
  return record("DrvFillPathQEMF");
}
BOOL DrvStrokePathQEMF(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, ULONG) {
  return record("DrvStrokePathQEMF");
}
BOOL DrvStrokeAndFillPathQEMF(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*, ULONG,
                              FLONG) {
  return record("DrvStrokeAndFillPathQEMF");
}
BOOL DrvBitBltQEMF(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
                   ULONG) {
  return record("DrvBitBltQEMF");
}
BOOL DrvStretchBltQEMF(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                       POINTL*, ULONG) {
  return record("DrvStretchBltQEMF");
}
// Records a name of its own, so a test can tell this routine from the plain stretch.
BOOL DrvStretchBltQEMFROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                          POINTL*, ULONG, BRUSHOBJ*, DWORD) {
  return record("DrvStretchBltQEMFROP");
}
BOOL DrvCopyBitsQEMF(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return record("DrvCopyBitsQEMF"); }
BOOL DrvAlphaBlendQEMF(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, BLENDOBJ*) {
  return record("DrvAlphaBlendQEMF");
}
// PendingHooks.cpp defines this same function as a refusal, so a program links one of the two
// files, not both.
BOOL DrvTextOutQEMF(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, ULONG) {
  return record("DrvTextOutQEMF");
}

}  // namespace driver
