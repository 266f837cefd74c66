// A 32-bit memory surface for the drawing tests: a context with a DIB
// section selected, filled with one colour.
#pragma once

#include "platform/classlib/classlib.h"

#include <cstdlib>
#include <vector>

namespace ui::util::testing {

class Surface {
 public:
  Surface(int width, int height, COLORREF fill) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc.Attach(::CreateCompatibleDC(nullptr));
    m_previous = ::SelectObject(m_dc, m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, fill);
  }
  ~Surface() {
    ::SelectObject(m_dc, m_previous);
    m_dc.DeleteDC();
    ::DeleteObject(m_bitmap);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  CDC* dc() { return &m_dc; }
  // The window as it shows, from the surface's top-left corner.
  void print(HWND window) { ::PrintWindow(window, m_dc, 0); }
  COLORREF at(int x, int y) const { return m_dc.GetPixel(x, y); }

 private:
  CDC m_dc;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
};

// A pixel of a window as it shows, in its window coordinates (a control
// without frame: its client coordinates).
inline COLORREF windowPixel(HWND window, int x, int y) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  Surface picture(rect.right - rect.left, rect.bottom - rect.top, RGB(1, 2, 3));
  picture.print(window);
  return picture.at(x, y);
}

// The pixels of a bitmap of a library, as 32-bit rows; empty when the
// library has no such bitmap.
inline std::vector<BYTE> picturePixels(HMODULE library, UINT id) {
  HBITMAP picture = ::LoadBitmapA(library, MAKEINTRESOURCEA(id));
  if (!picture) return {};
  HDC dc = ::CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  std::vector<BYTE> pixels;
  if (::GetDIBits(dc, picture, 0, 0, nullptr, &info, DIB_RGB_COLORS) > 0) {
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const LONG height = std::abs(info.bmiHeader.biHeight);
    pixels.assign(static_cast<size_t>(info.bmiHeader.biWidth) * height * 4, 0);
    if (::GetDIBits(dc, picture, 0, height, pixels.data(), &info, DIB_RGB_COLORS) != height) pixels.clear();
  }
  ::DeleteDC(dc);
  ::DeleteObject(picture);
  return pixels;
}

// The skin picture of the tests (testing/util_test.rc): 32 x 16, red, with
// 4 x 4 corners and the pixel (16, 8) in the transparent green.
inline constexpr UINT kSkin = 900;
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace ui::util::testing
