// Test helpers of the gdi module: a memory context drawing into a 32-bit
// top-down DIB section whose pixels a test reads directly.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>

namespace platform::gdi::testing {

// BITMAPINFO with room for a 256-colour table.
struct BitmapInfo256 {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

BitmapInfo256 dibInfo(int width, int height, int bitCount);

class TestCanvas {
 public:
  TestCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
  ~TestCanvas();
  TestCanvas(const TestCanvas&) = delete;
  TestCanvas& operator=(const TestCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // The colour at a pixel, read from the bits (not through GetPixel).
  COLORREF at(int x, int y) const;
  std::uint32_t raw(int x, int y) const { return pixels_[y * width_ + x]; }
  void fill(COLORREF color);
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels of a rectangle that have `color`.
  int count(const RECT& rect, COLORREF color) const;

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
};

}  // namespace platform::gdi::testing
