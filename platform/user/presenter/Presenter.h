// The presenter: where DISPLAY is set, each visible top-level window of the
// process shows as an X11 window (through xcb) with the pixels of its
// surface, and mouse and keyboard input on it comes back as the messages
// a person's input makes. The rendering stays the window system's own; the
// presenter only copies finished surfaces. Private to the user module.
//
// One thread per process runs it, started at the first window change once
// DISPLAY is known, stopped and joined at exit. It is woken by window
// changes and released contexts (coalesced), copies what changed under the
// tree lock and talks to the X server with no lock held. Its own mutex is
// a leaf: nothing of the window system is called under it.
#pragma once

#include "platform/user/user.h"

namespace platform::user::presenter {

// A window or its pixels may have changed: wakes the presenter (starting
// it on the first call when DISPLAY is set). Cheap; any lock may be held.
void noteChange();

// Whether the presenter runs (DISPLAY was set, the server answered and is
// still there); a presenter still connecting is waited for.
bool running();

// Waits until the X window of the top-level `window` is mapped and shows
// the window's pixels as they are at the time of the call or later, once
// the window has painted what was due (a window just resized is shown at
// its new size, frame included), the server having taken them. False when the time is up or nothing is presented.
bool waitUntilShown(HWND window, DWORD milliseconds);

}  // namespace platform::user::presenter
