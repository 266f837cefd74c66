// Waiting for a window's texts to reach a virtual screen. Controls paint
// their texts after the window's background, so what is due may come in
// more than one frame: each frame is taken once the presenter has shown the
// window, until every control shows its text (dark pixels inside it).
#pragma once

#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/VirtualScreen.h"

#include <initializer_list>

namespace platform::user::testing {

// True once every control shows its text within ten frames; that frame is
// kept as the gallery picture `picture` when one is named.
inline bool waitForTextsOnScreen(VirtualScreen& screen, HWND window, std::initializer_list<HWND> controls,
                                 const char* picture = nullptr) {
  for (int frame = 0; frame < 10; ++frame) {
    if (!platform::user::presenter::waitUntilShown(window, 10000)) return false;
    const Screenshot shot = screen.screenshot();
    if (!shot.complete()) return false;
    bool shown = true;
    for (HWND control : controls) shown = shown && shot.darkPixelsIn(control) > 5;
    if (shown) return picture == nullptr || shot.keep(picture);
  }
  return false;
}

}  // namespace platform::user::testing
