// The palette handling that the skinned dialogs share on 256-colour
// displays: their picture's palette realised in the window, and the window
// repainted when that changed any colour.
#pragma once

#include "ui/util/CPalette256.h"

namespace ui::util {

// Selects and realises the palette in a client context of the window and
// repaints the window when any colour changed; answers whether one did.
bool realizeInWindow(CWnd* window, CPalette256& palette);

// On a 256-colour context: selects and realises the palette there.
void usePalette(CDC* dc, CPalette256& palette);

}  // namespace ui::util
