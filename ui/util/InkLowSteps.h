// The low-ink steps kept under a printer's "PSW" key, shared by the alert
// and job status libraries: per cartridge and cartridge group, the level at
// which its ink-low warning was last given ("K Ink Low" ... "CMY Ink Low"),
// or kInkLowNotAnnounced. A refilled cartridge starts its steps over.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"
#include "ui/util/HostRecords.h"
#include "ui/util/QzvProduct.h"

#include <initializer_list>

namespace util {

// The step of a cartridge whose warning has not been given.
inline constexpr DWORD kInkLowNotAnnounced = 100;

// A group's level: the least known (non-negative) level, -1 when none is.
LONG inkGroupLevel(std::initializer_list<LONG> levels);

// Under the open key: a step that is missing or no number becomes "not
// announced", and so does one whose cartridge (a group by its level) now
// stands above it, a refill. An unknown level is no refill. A value that
// cannot be written is left. True when a refill was seen.
bool resetRefilledInkLowSteps(CRegistry& key, const INKINFO& ink);

// The options that name the PC maker's low-ink warning and order flags.
inline constexpr const char* kInkWarningFlagOptions[] = {
    "IDO_KEY_NAME_CART_ALREADY_ORDERED", "IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_BLACK",
    "IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_BALCK", "IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_COLOR",
    "IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_COLOR"};

// Clears (to 0) the warning and order flags of the PC maker's low-ink
// warning, whose value names the options give; a name they lack is skipped.
void clearInkWarningFlags(CRegistry& key, QzvProduct& product);

}  // namespace util
