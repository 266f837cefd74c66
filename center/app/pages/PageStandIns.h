// Stand-ins of what the page base takes from the settings holder until the
// holder keeps the printer's DEVMODE and its working copy: the same two
// blocks, process-wide, used on the UI thread only.
#pragma once

#include "platform/kernel/kernel.h"

struct DEVMODEA;

namespace center::pages {

// The printer's DEVMODE block as loading the printer made it (taken over;
// null: none could be made).
void SetPrinterDevModeStandIn(HGLOBAL block);
// The working copy freed and made anew from the printer's block, locked:
// never shorter than the public record (a shorter block's missing fields
// are zero), so that the fields the pages set exist. Null without a
// printer block or memory.
DEVMODEA* RenewWorkingDevMode();
// The working copy as it stands, locked; null without one.
DEVMODEA* WorkingDevMode();
// The working copy's size in bytes (0 without one).
SIZE_T WorkingDevModeSize();

}  // namespace center::pages
