/*
 * Gives tests a memory context whose drawing lands in a 32-bit DIB section, which the canvas reads
 * and fills straight through the pixel pointer. The constructor creates and selects the bitmap,
 * and the destructor undoes this in reverse.
 */
#include "platform/gdi/testing/Canvas.h"

#include <cstring>

namespace platform::gdi::testing {

BitmapInfo256 dibInfo(int width, int height, int bitCount) {
  BitmapInfo256 info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = BI_RGB;
  return info;
}

TestCanvas::TestCanvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  // The negative height puts the top row first, so pixel (x, y) is at y * width + x.
  BitmapInfo256 info = dibInfo(width, -height, 32);
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  pixels_ = static_cast<std::uint32_t*>(bits);
  dc_ = CreateCompatibleDC(nullptr);
  previous_ = SelectObject(dc_, bitmap_);
  this->fill(fill);
}

TestCanvas::~TestCanvas() {
  // The bitmap must leave the context before it can be deleted.
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

COLORREF TestCanvas::at(int x, int y) const {
  const std::uint32_t p = pixels_[y * width_ + x];
  // Pixels hold red in bits 16 to 23, COLORREF in its lowest byte.
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

void TestCanvas::fill(COLORREF color) {
  const std::uint32_t p = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  for (int i = 0; i < width_ * height_; ++i) pixels_[i] = p;
}

int TestCanvas::count(const RECT& rect, COLORREF color) const {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (at(x, y) == color) ++n;
  return n;
}

}  // namespace platform::gdi::testing
