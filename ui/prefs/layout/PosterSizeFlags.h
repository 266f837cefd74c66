// The layout group's three poster size flags: set when the stored sheet
// selection was made for a 2 x 2, 3 x 3 or 4 x 4 poster (the manager sets
// them when it loads a record; the sheet-selection dialog when it stores).
#pragma once

#include "platform/base/base.h"

namespace prefs {

inline constexpr int kPosterSizeFlagSlots[3] = {15, 16, 17};

// The flag's slot of a size of 2, 3 or 4 sheets a side.
inline constexpr int PosterSizeFlagSlot(LONG size) { return kPosterSizeFlagSlots[size - 2]; }

}  // namespace prefs
