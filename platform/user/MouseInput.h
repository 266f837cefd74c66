// Mouse input as a person's hand makes it, for the presenter (a real
// screen) and the test driver: an event at a point of the screen goes to
// the window that holds the capture, else to the window the point hits
// (window regions and WM_NCHITTEST taken into account, HTTRANSPARENT
// passing it on to what lies below, disabled children skipped), as a
// client or a non-client message, and two presses close in time and place
// become a double-click. Private to the user module.
#pragma once

#include "platform/user/user.h"

#include <vector>

namespace platform::user {

enum class MouseAction { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp };

// How long a window's thread may take to answer a hit test; a thread that
// does not answer in time gets the input by the window's rectangles alone
// (its client area, else its frame), so that nothing a person did is lost.
// Routing one event may thus take this long when the thread is busy.
inline constexpr DWORD kHitTestAnswerMs = 5000;

// Queues the message an event makes (the button's async state follows it;
// `modifiers` are MK_SHIFT and MK_CONTROL). Answers the window it was
// queued for; NULL when the point hits none of this process's windows or a
// disabled top-level window (the input is then lost, as on the system).
HWND routeMouseInput(POINT screen, MouseAction action, WPARAM modifiers);
// The wheel (`delta` in WHEEL_DELTA steps, positive away from the user)
// goes to the focus of the thread of the window under the point.
HWND routeMouseWheel(POINT screen, int delta, WPARAM modifiers);

// The windows under a point of the screen in the order input tries them:
// the frontmost deepest child first, each window after its children, the
// top-level windows front to back. Hidden and disabled children, points
// outside a window's region and outside a parent's client area leave a
// window out. Under the tree lock.
std::vector<HWND> windowsAtLocked(POINT screen);

// The window that holds the capture in this process (the last SetCapture
// not released), or NULL.
HWND processCapture();
void noteCapture(HWND previous, HWND window);

}  // namespace platform::user
