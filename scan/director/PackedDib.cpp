/*
 * Copies pictures between global memory blocks and DibImage values, and makes blank images.
 * Reading locks the block, takes a copy of its header, and proves that table and rows lie inside
 * the block before the image is touched. checkImageSize is the common gate for reading, making and
 * packing, and the later size arithmetic relies on it. Blocks and images that are read or made
 * hold their rows bottom-up, so a top-down source is flipped on the way. When readPackedDib or
 * makeImage returns an error, the caller's image is unchanged.
 */
#include "scan/director/PackedDib.h"

#include <cmath>
#include <cstring>

namespace scan {

namespace {

bool supportedDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// Unlocks a block on every way out.
class BlockLock {
 public:
  // If GlobalLock fails, data() is null: users must test it, and the destructor then skips the
  // unlock, which would have no matching lock.
  explicit BlockLock(HGLOBAL block) : block_(block), data_(static_cast<const BYTE*>(GlobalLock(block))) {}
  ~BlockLock() {
    if (data_) GlobalUnlock(block_);
  }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  const BYTE* data() const { return data_; }

 private:
  HGLOBAL block_;
  const BYTE* data_;
};

}  // namespace

DWORD checkImageSize(long long width, long long height, int bitCount) {
  if (width < 1 || height < 1 || !supportedDepth(bitCount)) return ERROR_INVALID_DATA;
  // Each factor is bounded before the product, so nothing overflows.
  const unsigned long long limit = platform::ImageByteLimit();
  if (static_cast<unsigned long long>(width) > limit || static_cast<unsigned long long>(height) > limit)
    return ERROR_NOT_ENOUGH_MEMORY;
  // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
  // units, so 32 bytes.
  const unsigned long long row = (static_cast<unsigned long long>(width) * bitCount + 31) / 32 * 4;
  // Dividing the limit gives the same verdict as multiplying row by height, without a product that
  // could overflow.
  if (row > limit / static_cast<unsigned long long>(height)) return ERROR_NOT_ENOUGH_MEMORY;
  return 0;
}

DWORD makeImage(long long width, long long height, int bitCount, platform::DibImage& image) {
  if (const DWORD error = checkImageSize(width, height, bitCount)) return error;
  // The reset waits until the size has passed, so a refused size costs the caller nothing.
  image = platform::DibImage{};
  BITMAPINFOHEADER& header = image.header;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(width);
  header.biHeight = static_cast<LONG>(height);
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biCompression = BI_RGB;
  if (bitCount <= 8) {
    const int colors = 1 << bitCount;
    image.colors.resize(static_cast<std::size_t>(colors));
    for (int i = 0; i < colors; ++i) {
      // Dividing by colors - 1 makes the ramp end exactly at 255: at 4 bits, entry 1 is 17 and
      // entry 15 is 255; at 8 bits each entry equals its index.
      const BYTE level = static_cast<BYTE>(i * 255 / (colors - 1));
      image.colors[static_cast<std::size_t>(i)] = RGBQUAD{level, level, level, 0};
    }
    header.biClrUsed = static_cast<DWORD>(colors);
  }
  // Width and depth must already be in the header when rowBytes() is asked.
  image.bits.assign(static_cast<std::size_t>(image.rowBytes()) * static_cast<std::size_t>(height), 0);
  header.biSizeImage = static_cast<DWORD>(image.bits.size());
  return 0;
}

DWORD readPackedDib(HGLOBAL block, platform::DibImage& image) {
  if (!block) return ERROR_INVALID_HANDLE;
  // GlobalSize may report more than was asked for at allocation, so the checks below demand enough
  // room and not an exact fit.
  const SIZE_T size = GlobalSize(block);
  if (size == 0) return ERROR_INVALID_HANDLE;
  BlockLock lock(block);
  if (!lock.data()) return ERROR_INVALID_HANDLE;
  if (size < sizeof(BITMAPINFOHEADER)) return ERROR_INVALID_DATA;
  BITMAPINFOHEADER header;
  // Copying the header out avoids any demand on its alignment and gives the checks and the result
  // one common source.
  std::memcpy(&header, lock.data(), sizeof header);
  // Longer headers are accepted. Their extra fields are dropped, but biSize still tells where the
  // colour table starts.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) return ERROR_INVALID_DATA;
  if (header.biPlanes != 1 || !supportedDepth(header.biBitCount)) return ERROR_INVALID_DATA;
  if (header.biCompression != BI_RGB) return ERROR_NOT_SUPPORTED;
  const long long width = header.biWidth;
  // The height's sign tells the row order; its size is the magnitude.
  const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
  if (const DWORD error = checkImageSize(width, height, header.biBitCount)) return error;
  unsigned long long colors = 0;
  if (header.biBitCount <= 8) {
    const unsigned long long most = 1ull << header.biBitCount;
    // Zero means a full table: 16 entries at 4 bits.
    colors = header.biClrUsed == 0 ? most : header.biClrUsed;
    if (colors > most) return ERROR_INVALID_DATA;
  }
  const unsigned long long rowBytes = dibRowBytes(header.biWidth, header.biBitCount);
  const unsigned long long tableAt = header.biSize;
  const unsigned long long rowsAt = tableAt + colors * sizeof(RGBQUAD);
  const unsigned long long rowsSize = rowBytes * static_cast<unsigned long long>(height);
  // The first test keeps the subtraction from wrapping below zero. An 8-bit picture of 10 x 2 with
  // a 40-byte header and full table has rowsAt = 40 + 1024 = 1064 and rowsSize = 24, so the block
  // needs 1088 bytes.
  if (rowsAt > size || rowsSize > size - rowsAt) return ERROR_INVALID_DATA;

  image = platform::DibImage{};
  image.header = header;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  // The positive height declares the rows bottom-up, which the copy below has to make true.
  image.header.biHeight = static_cast<LONG>(height);
  image.header.biSizeImage = static_cast<DWORD>(rowsSize);
  image.header.biClrUsed = static_cast<DWORD>(colors);
  image.colors.resize(static_cast<std::size_t>(colors));
  if (colors) std::memcpy(image.colors.data(), lock.data() + tableAt, static_cast<std::size_t>(colors) * 4);
  image.bits.resize(static_cast<std::size_t>(rowsSize));
  const BYTE* rows = lock.data() + rowsAt;
  if (header.biHeight > 0) {
    std::memcpy(image.bits.data(), rows, static_cast<std::size_t>(rowsSize));
  } else {
    // The first stored row is the top of the picture and goes last: with height 3, rows 0, 1, 2
    // land at 2, 1, 0.
    for (long long y = 0; y < height; ++y)
      std::memcpy(image.bits.data() + (height - 1 - y) * rowBytes, rows + y * rowBytes,
                  static_cast<std::size_t>(rowBytes));
  }
  return 0;
}

// The returned block is unlocked and belongs to the caller, who has to free it or pass it on.
HGLOBAL makePackedDib(const platform::DibImage& image) {
  const BITMAPINFOHEADER& header = image.header;
  const long long height = image.height();
  // The size test stands first because || stops there, so the product in the next test is taken
  // only for bounded sizes. A table shorter than the depth allows passes, but 24 and 32 bits must
  // have none.
  if (checkImageSize(header.biWidth, height, header.biBitCount) != 0 ||
      image.bits.size() < static_cast<std::size_t>(image.rowBytes()) * static_cast<std::size_t>(height) ||
      (header.biBitCount <= 8 && image.colors.size() > (1u << header.biBitCount)) ||
      (header.biBitCount > 8 && !image.colors.empty())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::size_t rowsSize = static_cast<std::size_t>(image.rowBytes()) * static_cast<std::size_t>(height);
  const std::size_t tableSize = image.colors.size() * sizeof(RGBQUAD);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + tableSize + rowsSize);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* data = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER out = header;
  out.biSize = sizeof(BITMAPINFOHEADER);
  out.biHeight = static_cast<LONG>(height);
  out.biCompression = BI_RGB;
  out.biSizeImage = static_cast<DWORD>(rowsSize);
  // The table's real length has to be stated, since a reader finds the rows by it: 5 colours put
  // them at 40 + 20 = 60.
  out.biClrUsed = static_cast<DWORD>(image.colors.size());
  std::memcpy(data, &out, sizeof out);
  if (tableSize) std::memcpy(data + sizeof out, image.colors.data(), tableSize);
  BYTE* rows = data + sizeof out + tableSize;
  // The sign is read from the source header, because `out` already carries the positive height.
  if (header.biHeight > 0) {
    std::memcpy(rows, image.bits.data(), rowsSize);
  } else {
    const std::size_t rowBytes = image.rowBytes();
    for (long long y = 0; y < height; ++y)
      std::memcpy(rows + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                  image.bits.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  }
  GlobalUnlock(block);
  return block;
}

int dotsPerInch(LONG perMeter) {
  if (perMeter <= 0) return 0;
  // Rounding matters: 11811 per metre is 299.9994 and has to give 300, where truncation would give
  // 299.
  return static_cast<int>(std::lround(perMeter * 0.0254));
}

LONG pixelsPerMeter(int dpi) {
  if (dpi <= 0) return 0;
  // 300 dpi is 11811.02 per metre, stored as 11811, which dotsPerInch turns back into 300.
  return static_cast<LONG>(std::lround(dpi / 0.0254));
}

}  // namespace scan
