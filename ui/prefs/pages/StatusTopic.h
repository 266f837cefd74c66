// The status program's topics that the quality page and the print quality
// dialog open: "pnqtdiro.exe" in the preferences library's folder, started
// by its path with the printer name, topic and language as arguments of
// their own. A printer name with a quote is refused: the program's own
// command-line reading would split it.
#pragma once

#include "platform/base/base.h"

class PPDevModeManager;

// False when the name was refused or the program did not start (both
// logged, nothing shown).
bool StartStatusTopic(const PPDevModeManager& manager, DWORD topic);
