/*
 * Keeps two global memory blocks, the printer's DEVMODE and a working copy that pages may change.
 * Renewing frees the old copy and duplicates the printer's block, so earlier changes are lost and
 * pointers into the old copy become invalid.
 */
#include "center/app/pages/PageStandIns.h"

#include "center/app/settings/AdvPrintSettings.h"

#include <algorithm>
#include <cstring>

namespace center::pages {

namespace {

HGLOBAL g_printerDevMode = nullptr;
HGLOBAL g_workingDevMode = nullptr;

// Each WorkingDevMode() call adds a lock that is not undone there, so the block is unlocked until
// its count reaches zero before it is freed.
void release(HGLOBAL& block) {
  if (!block) return;
  while (::GlobalUnlock(block)) {
  }
  ::GlobalFree(block);
  block = nullptr;
}

}  // namespace

// Leaves the working copy alone; it follows the new block only at the next renewal.
void SetPrinterDevModeStandIn(HGLOBAL block) {
  release(g_printerDevMode);
  g_printerDevMode = block;
}

DEVMODEA* RenewWorkingDevMode() {
  release(g_workingDevMode);
  if (!g_printerDevMode) return nullptr;
  const SIZE_T size = ::GlobalSize(g_printerDevMode);
  const void* source = ::GlobalLock(g_printerDevMode);
  if (!source) return nullptr;
  g_workingDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<SIZE_T>(size, sizeof(DEVMODEA)));
  void* target = g_workingDevMode ? ::GlobalLock(g_workingDevMode) : nullptr;
  if (target) std::memcpy(target, source, size);
  ::GlobalUnlock(g_printerDevMode);
  if (!target) release(g_workingDevMode);
  return static_cast<DEVMODEA*>(target);
}

DEVMODEA* WorkingDevMode() {
  return g_workingDevMode ? static_cast<DEVMODEA*>(::GlobalLock(g_workingDevMode)) : nullptr;
}

SIZE_T WorkingDevModeSize() { return g_workingDevMode ? ::GlobalSize(g_workingDevMode) : 0; }

}  // namespace center::pages
