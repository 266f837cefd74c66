// What a person sees of the colours a window shows: the picture it draws at
// a control's place, and the system palette on a 256-colour display.
#pragma once

#include "ui/util/Cstatbk.h"
#include "ui/util/testing/Surface.h"

namespace prefs::testing {

// Whether every pixel of `control`'s place on `window` is grey (or the
// menus' face): a picture without colour, as greyed or left-out ones are.
inline bool greyOnly(HWND window, HWND control) {
  RECT frame{}, place{};
  GetWindowRect(window, &frame);
  GetWindowRect(control, &place);
  ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
  picture.print(window);
  for (LONG y = place.top; y < place.bottom; ++y)
    for (LONG x = place.left; x < place.right; ++x) {
      const COLORREF pixel = picture.at(x - frame.left, y - frame.top);
      if (pixel == Cstatbk::kMenuFace) continue;
      if (GetRValue(pixel) != GetGValue(pixel) || GetGValue(pixel) != GetBValue(pixel)) return false;
    }
  return true;
}

// The system palette's first free entry, black until a palette is
// realised in the foreground.
inline COLORREF firstFreeSystemColour() {
  PALETTEENTRY entry{};
  HDC screen = GetDC(nullptr);
  GetSystemPaletteEntries(screen, 10, 1, &entry);
  ReleaseDC(nullptr, screen);
  return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

}  // namespace prefs::testing
