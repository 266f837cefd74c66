// The controls library's two process-wide values: its extension-module
// record, which joins the class library's resource chain while the library
// is loaded, and the resource library pnqtactr that InitControlsDLL loads
// from the library's own folder and links into that chain. The animation
// buttons open their clips from the resource library's handle directly.
#pragma once

#include "platform/base/base.h"

namespace center::controls {

// The controls library's own module (the module that holds this code).
HMODULE controlsModule();
// The resource library, null until InitControlsDLL has loaded it.
HMODULE resourceModule();

}  // namespace center::controls

// Loads the resource library once and has it link itself into the
// resource chain; non-zero when it is linked, 0 when the library or its
// entry is missing.
extern "C" int InitControlsDLL();
