// The modal loops of a window's frame, run by DefWindowProcA on the
// window's thread: the caption dragged by the mouse, the system menu's Move
// and Size driven by the keys, and a caption button followed until its
// release. Private to the user module.
#pragma once

#include "platform/user/user.h"

namespace platform::user {

// The next message of a modal loop; false at WM_QUIT (posted again for the
// loop outside) or when the queue fails.
inline bool nextLoopMessage(MSG& message) {
  const BOOL got = GetMessageA(&message, nullptr, 0, 0);
  if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
  return got > 0;
}

// The messages of a modal mouse loop: mouse moves and the button's release
// go to `onMouse` (with whether it is the release; it answers false to end
// the loop, as it must at the release); other messages are handled as
// usual. Answers true when `onMouse` ended it, false when the capture was
// lost, Escape was pressed or WM_QUIT came (posted again for the loop
// outside).
template <typename OnMouse>
bool mouseLoop(HWND window, OnMouse&& onMouse) {
  SetCapture(window);
  MSG message{};
  bool finished = false;
  while (!finished && GetCapture() == window && nextLoopMessage(message)) {
    // The pointer's events come as client messages once the capture is
    // held; those routed before it was taken come as non-client ones.
    const UINT kind = message.message;
    if (kind == WM_MOUSEMOVE || kind == WM_NCMOUSEMOVE || kind == WM_LBUTTONUP || kind == WM_NCLBUTTONUP) {
      finished = !onMouse(message, kind == WM_LBUTTONUP || kind == WM_NCLBUTTONUP);
      continue;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) break;
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) continue;  // other buttons: ignored
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (GetCapture() == window) ReleaseCapture();
  return finished;
}

// The caption drag: the window follows the pointer from where the button
// went down until it is released (Escape puts it back).
void moveWithMouse(HWND window);

// The system menu's Move (`sizing` false) or Size: the keyboard loop that
// user.h describes at SC_MOVE and SC_SIZE.
void moveOrSizeWithKeys(HWND window, bool sizing);

}  // namespace platform::user
