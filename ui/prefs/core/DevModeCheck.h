// The check of a settings record that comes into the preferences from the
// driver (an application's devmode folded in). A field whose value no page of the preferences can show or set (an
// unknown paper size or orientation, copies below 1 or above the copies
// box's 99, a custom size without area ...) is replaced by the factory
// default of the user's locale, so that what the preferences hand back
// after OK holds only settings they offer. Fields whose values belong to
// the pages and the driver alone are left as they are.
#pragma once

#include "driver/common/TzDevMode.h"

#include <string>

namespace prefs {

inline constexpr LONG kMinCopies = 1;
inline constexpr LONG kMaxCopies = 99;

// Answers the number of fields replaced.
int CheckDevMode(TZDEVMODE& record, const std::string& localeText);

}  // namespace prefs
