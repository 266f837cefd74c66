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
      case 8: std::memcpy(to, from + left, width); break;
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
  platform::DibImage image;
  code = scanImage(scan, first, count, 0, scan.settings().width(), image);
  if (code != SC_OK) return nullptr;
  HGLOBAL block = makePackedDib(image);
  if (!block) code = SC_ERROR_PHYSICAL_MEMORY;
  return block;
}

}  // namespace scan
