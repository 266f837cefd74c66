// The colour choice of the album and its frames: the colour popup opened
// under the control, and the chosen colour given to whichever of the border
// and the background asked for it.
#pragma once

#include "platform/classlib/classlib.h"

namespace center::controls {

// Opens the colour popup under `control` with `current` marked, headed by
// the controls' string `title`; the popup tells `control` of the colour
// chosen and deletes itself when it closes.
void openColourPopupUnder(CWnd* control, COLORREF current, UINT title);

// `chosen` becomes the colour of each part whose request is set, and the
// request is answered (cleared); CLR_DEFAULT (the popup's default box)
// gives each part its starting colour, black for the border and white for
// the background.
void takeChosenColour(COLORREF chosen, int& borderRequest, COLORREF& border, int& backgroundRequest,
                      COLORREF& background);

}  // namespace center::controls
