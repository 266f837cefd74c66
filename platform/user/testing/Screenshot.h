// A presenter test's screenshot of its virtual display: kept as a PNG for a
// person to look at, and read for the text drawn inside a control. Header
// only: the tests that use it link the drawing module.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::user::testing {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // BGRX, top row first

  bool complete() const { return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

  // Saves the picture as `fileName` in the test's root, or where
  // PNQT_SCREENSHOT names a file that outlives the root.
  bool keep(const std::string& fileName) const {
    const char* kept = std::getenv("PNQT_SCREENSHOT");
    const char* root = std::getenv("PNQT_ROOT");
    const std::string path = kept ? kept : std::string(root ? root : ".") + "/" + fileName;
    void* bits = nullptr;
    HBITMAP bitmap = platform::createTopDownBitmap(width, height, &bits);
    if (!bitmap) return false;
    auto* data = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) data[i] = pixels[i] | 0xFF000000u;
    const bool saved = platform::saveBitmapAsPng(bitmap, path) == ERROR_SUCCESS;
    DeleteObject(bitmap);
    return saved;
  }

  // The dark pixels (text) on the screen inside a control's window.
  int darkPixelsIn(HWND control) const {
    RECT box{};
    GetWindowRect(control, &box);
    int dark = 0;
    for (LONG y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, height); ++y)
      for (LONG x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, width); ++x) {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)];
        if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40) ++dark;
      }
    return dark;
  }
};

}  // namespace platform::user::testing
