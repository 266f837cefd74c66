#include "scan/core/ScanDib.h"

#include "scan/director/PackedDib.h"

#include <cstring>

namespace scan {

int scanImage(const DeviceScan& scan, long long top, long long rows, long long left, long long columns,
              platform::DibImage& image) {
  const ScanSettings& s = scan.settings();
  const int bits = s.bitsPerPixel();
  if (makeImage(columns, rows, bits, image) != ERROR_SUCCESS) return SC_ERROR_IMAGE_BOUND;
  image.header.biXPelsPerMeter = pixelsPerMeter(s.xDpi);
  image.header.biYPelsPerMeter = pixelsPerMeter(s.yDpi);
  const std::size_t row = image.rowBytes();
  const auto width = static_cast<std::size_t>(columns);
  for (long long y = 0; y < rows; ++y) {
    const std::uint8_t* from = scan.row(top + y);
    BYTE* to = image.bits.data() + row * static_cast<std::size_t>(rows - 1 - y);
    switch (bits) {
      case 24:
        from += left * 3;
        for (std::size_t x = 0; x < width; ++x) {
          to[x * 3] = from[x * 3 + 2];
          to[x * 3 + 1] = from[x * 3 + 1];
          to[x * 3 + 2] = from[x * 3];
        }
        break;
      case 8:
        std::memcpy(to, from + left, width);
        break;
      default:
        // The device's set bit is black, the table's entry 0.
        if (left == 0) {
          for (std::size_t i = 0; i < (width + 7) / 8; ++i) to[i] = static_cast<BYTE>(~from[i]);
        } else {
          for (std::size_t x = 0; x < width; ++x) {
            const std::size_t column = static_cast<std::size_t>(left) + x;
            if (!((from[column / 8] >> (7 - column % 8)) & 1)) to[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
          }
        }
        break;
    }
  }
  return SC_OK;
}

HGLOBAL makeScanDib(const DeviceScan& scan, long long first, long long count, int& code) {
  const ScanSettings& s = scan.settings();
  const long long width = s.width();
  const int bits = s.bitsPerPixel();
  if (checkImageSize(width, count, bits) != ERROR_SUCCESS) {
    code = SC_ERROR_IMAGE_BOUND;
    return nullptr;
  }
  // The header and colours of an image of that size (without its rows),
  // then the rows written straight into the block: a page is tens of
  // megabytes, made once.
  platform::DibImage shape;
  if (makeImage(width, 1, bits, shape) != ERROR_SUCCESS) {
    code = SC_ERROR_IMAGE_BOUND;
    return nullptr;
  }
  const std::size_t row = shape.rowBytes();
  shape.header.biHeight = static_cast<LONG>(count);
  shape.header.biSizeImage = static_cast<DWORD>(row * static_cast<std::size_t>(count));
  shape.header.biXPelsPerMeter = pixelsPerMeter(s.xDpi);
  shape.header.biYPelsPerMeter = pixelsPerMeter(s.yDpi);
  const std::size_t offset = sizeof(BITMAPINFOHEADER) + shape.colors.size() * sizeof(RGBQUAD);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, offset + row * static_cast<std::size_t>(count));
  auto* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    code = SC_ERROR_PHYSICAL_MEMORY;
    return nullptr;
  }
  std::memcpy(bytes, &shape.header, sizeof shape.header);
  if (!shape.colors.empty())
    std::memcpy(bytes + sizeof shape.header, shape.colors.data(), shape.colors.size() * sizeof(RGBQUAD));
  const auto pixels = static_cast<std::size_t>(width);
  const std::size_t used = static_cast<std::size_t>(s.deviceRowBytes());  // of each DIB row as well
  for (long long y = 0; y < count; ++y) {
    const std::uint8_t* from = scan.row(first + y);
    BYTE* to = bytes + offset + row * static_cast<std::size_t>(count - 1 - y);
    if (bits == 24) {
      for (std::size_t x = 0; x < pixels; ++x) {
        to[x * 3] = from[x * 3 + 2];
        to[x * 3 + 1] = from[x * 3 + 1];
        to[x * 3 + 2] = from[x * 3];
      }
    } else if (bits == 8) {
      std::memcpy(to, from, pixels);
    } else {
      // The device's set bit is black, the table's entry 0.
      for (std::size_t i = 0; i < used; ++i) to[i] = static_cast<BYTE>(~from[i]);
    }
    std::memset(to + used, 0, row - used);
  }
  GlobalUnlock(block);
  code = SC_OK;
  return block;
}

}  // namespace scan
