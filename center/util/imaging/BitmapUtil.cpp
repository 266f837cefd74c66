#include "center/util/imaging/BitmapUtil.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstring>
#include <limits>

CBitmapUtil::~CBitmapUtil() = default;

int CBitmapUtil::CopyHBmp(HBITMAP src, HBITMAP& dst, CDC* dc) {
  BITMAP info{};
  if (src == nullptr || ::GetObjectA(src, sizeof info, &info) == 0) return 0;
  if (dst != nullptr) ::DeleteObject(dst);
  dst = ::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, info.bmWidth, info.bmHeight);
  if (dst == nullptr) return 0;
  CDC from;
  CDC to;
  from.CreateCompatibleDC(dc);
  to.CreateCompatibleDC(dc);
  const HGDIOBJ oldFrom = from.SelectObject(src);
  const HGDIOBJ oldTo = to.SelectObject(dst);
  to.FillSolidRect(0, 0, info.bmWidth, info.bmHeight, RGB(255, 255, 255));
  const BOOL copied = to.BitBlt(0, 0, info.bmWidth, info.bmHeight, &from, 0, 0, SRCCOPY);
  from.SelectObject(oldFrom);
  to.SelectObject(oldTo);
  return copied ? 1 : 0;
}

HGLOBAL CBitmapUtil::CreateBitmapInfoStruct(HBITMAP bmp, int dpi, int asHandle) {
  BITMAP info{};
  if (bmp == nullptr || ::GetObjectA(bmp, sizeof info, &info) == 0) return nullptr;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = info.bmWidth;
  header.biHeight = info.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // The resolution may come from a template file: a product beyond a LONG
  // is held at its limit instead of overflowing.
  const double perMetre = std::clamp(dpi * 197.0 * 0.2, static_cast<double>(std::numeric_limits<LONG>::min()),
                                     static_cast<double>(std::numeric_limits<LONG>::max()));
  header.biXPelsPerMeter = header.biYPelsPerMeter = static_cast<LONG>(perMetre);

  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  const HPALETTE oldPalette =
      ::SelectPalette(screen, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), FALSE);
  ::RealizePalette(screen);
  HGLOBAL block = nullptr;
  bool done = false;
  if (::GetDIBits(screen, bmp, 0, static_cast<UINT>(header.biHeight), nullptr,
                  reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) != 0) {
    if (header.biSizeImage == 0) header.biSizeImage = dibRowBytes(header.biWidth, 24) * static_cast<DWORD>(header.biHeight);
    block = ::GlobalAlloc(GHND, sizeof header + header.biSizeImage);
    auto* bytes = block ? static_cast<BYTE*>(::GlobalLock(block)) : nullptr;
    if (bytes != nullptr) {
      std::memcpy(bytes, &header, sizeof header);
      done = ::GetDIBits(screen, bmp, 0, static_cast<UINT>(header.biHeight), bytes + sizeof header,
                         reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS) != 0;
      ::GlobalUnlock(block);
    }
  }
  if (oldPalette != nullptr) ::SelectPalette(screen, oldPalette, FALSE);
  ::ReleaseDC(nullptr, screen);
  if (!done) {
    if (block != nullptr) ::GlobalFree(block);
    return nullptr;
  }
  ::DeleteObject(bmp);
  // Blocks never move, so the address stays valid once unlocked.
  return asHandle ? block : static_cast<HGLOBAL>(::GlobalLock(block));
}

HGLOBAL CBitmapUtil::CreateHGlobalFromHBMP(HBITMAP src, int w, int h, int dpi, int asHandle) {
  if (w <= 0 || h <= 0 || dpi <= 0 || src == nullptr) return nullptr;
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  HBITMAP copy = ::CreateCompatibleBitmap(screen, w, h);
  HDC from = ::CreateCompatibleDC(screen);
  HDC to = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  BOOL copied = FALSE;
  if (copy != nullptr && from != nullptr && to != nullptr) {
    const HGDIOBJ oldFrom = ::SelectObject(from, src);
    const HGDIOBJ oldTo = ::SelectObject(to, copy);
    const RECT all{0, 0, w, h};
    ::FillRect(to, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    copied = ::StretchBlt(to, 0, 0, w, h, from, 0, 0, w, h, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
  }
  if (from != nullptr) ::DeleteDC(from);
  if (to != nullptr) ::DeleteDC(to);
  if (!copied) {
    if (copy != nullptr) ::DeleteObject(copy);
    return nullptr;
  }
  HGLOBAL dib = CreateBitmapInfoStruct(copy, dpi, asHandle);
  if (dib == nullptr) ::DeleteObject(copy);
  return dib;
}
