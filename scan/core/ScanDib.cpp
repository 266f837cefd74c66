#include "scan/core/ScanDib.h"

#include <cmath>
#include <cstring>

namespace scan {

namespace {

LONG pixelsPerMeter(int dpi) { return static_cast<LONG>(std::lround(dpi / 0.0254)); }

}  // namespace

HGLOBAL makeScanDib(const DeviceScan& scan, long long first, long long count, int& code) {
  const ScanSettings& s = scan.settings();
  const int bits = s.bitsPerPixel();
  const std::size_t colours = bits == 1 ? 2 : bits == 8 ? 256 : 0;
  const std::size_t width = static_cast<std::size_t>(s.width());
  const std::size_t dibRow = static_cast<std::size_t>(s.dibRowBytes());
  const std::size_t deviceRow = static_cast<std::size_t>(s.deviceRowBytes());
  const std::size_t offset = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
  const std::size_t size = offset + dibRow * static_cast<std::size_t>(count);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    code = SC_ERROR_PHYSICAL_MEMORY;
    return nullptr;
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = static_cast<LONG>(width);
  header.biHeight = static_cast<LONG>(count);
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(dibRow * static_cast<std::size_t>(count));
  header.biXPelsPerMeter = pixelsPerMeter(s.xDpi);
  header.biYPelsPerMeter = pixelsPerMeter(s.yDpi);
  header.biClrUsed = static_cast<DWORD>(colours);
  std::memcpy(bytes, &header, sizeof header);
  auto* table = reinterpret_cast<RGBQUAD*>(bytes + sizeof header);
  for (std::size_t i = 0; i < colours; ++i) {
    const BYTE level = colours == 2 ? static_cast<BYTE>(i * 255) : static_cast<BYTE>(i);
    table[i] = RGBQUAD{level, level, level, 0};
  }
  for (long long y = 0; y < count; ++y) {
    const std::uint8_t* from = scan.row(first + y);
    BYTE* to = bytes + offset + dibRow * static_cast<std::size_t>(count - 1 - y);
    switch (bits) {
      case 24:
        for (std::size_t x = 0; x < width; ++x) {
          to[x * 3] = from[x * 3 + 2];
          to[x * 3 + 1] = from[x * 3 + 1];
          to[x * 3 + 2] = from[x * 3];
        }
        break;
      case 8: std::memcpy(to, from, width); break;
      default:
        // The device's set bit is black, the table's entry 0.
        for (std::size_t i = 0; i < deviceRow; ++i) to[i] = static_cast<BYTE>(~from[i]);
        break;
    }
  }
  GlobalUnlock(block);
  code = SC_OK;
  return block;
}

}  // namespace scan
