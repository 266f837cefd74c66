// The preferences library's entries as a test finds them in the library it
// loaded by name.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/modules/modules.h"
#include "ui/prefs/core/PrefsStart.h"

namespace prefs::testing {

using PPVoidFunction = void (*)();
using PPStartFunction = void (*)(TZDEVMODE*, const PPDriverContext*, PORTINFO*, INKINFO*);
using PPDefaultGenDevModeFunction = void (*)(TZDEVMODE*);

template <typename Function>
Function exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace prefs::testing
