#include "center/util/imaging/DibLayout.h"

#include "platform/user/user.h"

bool readDibLayout(const BITMAPINFOHEADER& header, std::size_t blockBytes, DibLayout& layout) {
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > 1024) return false;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == std::numeric_limits<LONG>::min()) return false;
  std::size_t colours = 0;
  switch (header.biBitCount) {
    case 1:
    case 4:
    case 8:
      colours = header.biClrUsed != 0 ? header.biClrUsed : (std::size_t{1} << header.biBitCount);
      if (colours > (std::size_t{1} << header.biBitCount)) return false;
      break;
    case 16:
    case 24:
    case 32:
      // A table may follow for display on palette devices; it is skipped.
      if (header.biClrUsed > 256) return false;
      colours = header.biClrUsed;
      break;
    default:
      return false;
  }
  std::size_t offset = header.biSize + colours * sizeof(RGBQUAD);
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) offset += 3 * sizeof(DWORD);
  const std::size_t rows = static_cast<std::size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
  const std::size_t image = rows * dibRowBytes(header.biWidth, header.biBitCount);
  if (blockBytes != 0 && (blockBytes < offset || blockBytes - offset < image)) return false;
  layout.bitsOffset = offset;
  layout.imageBytes = image;
  return true;
}

HBITMAP screenBitmapFromDib(HGLOBAL dib) {
  if (dib == nullptr) return nullptr;
  const LockedDib locked(dib);
  if (!locked.valid()) return nullptr;
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  HBITMAP bitmap = ::CreateDIBitmap(screen, locked.header(), CBM_INIT, locked.bits(),
                                    reinterpret_cast<const BITMAPINFO*>(locked.header()), DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}
