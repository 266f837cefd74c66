// BMP files (all header versions; 1, 4, 8, 16, 24 and 32 bits; BI_RGB,
// BI_BITFIELDS, BI_RLE8 and BI_RLE4) and the helpers every codec shares.
#include "platform/gdi/codecs.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::gdi::codecs {

// Turns BMP bytes into uncompressed, bottom-up DibImages and writes DibImages back as BMP bytes.
// decodeBmp checks the headers, has allocateImage set up a zeroed image, then fills the colour
// table and last the rows, through decodeRle or its own row loop. Top-down files are turned over
// on the way, with rowFromTop mapping a picture row to its place in storage. Errors travel as
// nonzero DWORD codes; fail stores the optional text and hands its code back, so a check can leave
// in one statement. A failed decode can leave the image partly filled.
DWORD fail(std::string* message, const std::string& text, DWORD error) {
  if (message) *message = text;
  return error;
}

// The sizes come as long long so that the checks see them before any narrowing. The width limit
// keeps width * 32 within an int, and a byte count past 32 bits is refused because biSizeImage is
// a DWORD.
DWORD allocateImage(long long width, long long height, int bitCount, DibImage* image, std::string* message) {
  if (width <= 0 || height <= 0 || width > INT_MAX / 32 || height > INT_MAX)
    return fail(message, "bad image size " + std::to_string(width) + " x " + std::to_string(height));
  // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives
  // 4 words, so 16 bytes hold 15 of pixels.
  const unsigned long long rowBytes = ((static_cast<unsigned long long>(width) * bitCount + 31) / 32) * 4;
  const unsigned long long bytes = rowBytes * static_cast<unsigned long long>(height);
  if (bytes > ImageByteLimit() || bytes > 0xFFFFFFFFull)
    return fail(message, "image of " + std::to_string(width) + " x " + std::to_string(height) + " is too large",
                ERROR_NOT_ENOUGH_MEMORY);
  image->header = BITMAPINFOHEADER{};
  image->header.biSize = sizeof(BITMAPINFOHEADER);
  image->header.biWidth = static_cast<LONG>(width);
  image->header.biHeight = static_cast<LONG>(height);
  image->header.biPlanes = 1;
  image->header.biBitCount = static_cast<WORD>(bitCount);
  image->header.biCompression = BI_RGB;
  image->header.biSizeImage = static_cast<DWORD>(bytes);
  // The table gets all 2^bitCount entries even when a file supplies fewer, so every index a pixel
  // of this depth can hold has a colour.
  image->colors.assign(bitCount <= 8 ? (1u << bitCount) : 0, RGBQUAD{0, 0, 0, 0});
  image->header.biClrUsed = static_cast<DWORD>(image->colors.size());
  try {
    image->bits.assign(static_cast<std::size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    return fail(message, "out of memory", ERROR_NOT_ENOUGH_MEMORY);
  }
  return ERROR_SUCCESS;
}

BYTE* rowFromTop(DibImage& image, int y) {
  // A negative height marks top-down storage, where picture row and stored row agree. Otherwise
  // the top row is stored last: with 10 rows, y = 0 gives stored row 9. y is not checked and must
  // lie in 0 to height - 1.
  const int stored = image.header.biHeight < 0 ? y : static_cast<int>(image.height()) - 1 - y;
  return image.bits.data() + static_cast<std::size_t>(stored) * image.rowBytes();
}

const BYTE* rowFromTop(const DibImage& image, int y) { return rowFromTop(const_cast<DibImage&>(image), y); }

bool consistent(const DibImage& image) {
  const BITMAPINFOHEADER& h = image.header;
  const int bits = h.biBitCount;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN || h.biCompression != BI_RGB) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // A table shorter than the depth allows passes, an empty or longer one does not, so code that
  // looks colours up still has to clamp its indices.
  if (bits <= 8 && (image.colors.empty() || image.colors.size() > (1u << bits))) return false;
  return image.bits.size() >= static_cast<std::size_t>(image.rowBytes()) * static_cast<std::size_t>(image.height());
}

// Spreads the entries evenly from 0 to 255: at 4 bits entry 5 is 5 * 255 / 15 = 85. bitCount must
// be at least 1, since n - 1 is the divisor.
std::vector<RGBQUAD> greyColors(int bitCount) {
  const unsigned n = 1u << bitCount;
  std::vector<RGBQUAD> colors(n);
  for (unsigned i = 0; i < n; ++i) {
    const BYTE v = static_cast<BYTE>(i * 255 / (n - 1));
    colors[i] = RGBQUAD{v, v, v, 0};
  }
  return colors;
}

// Only full tables of 2, 16 or 256 entries can match; a shorter grey table or one running from
// white to black answers false. The reserved byte is not compared.
bool isGreyRamp(const std::vector<RGBQUAD>& colors) {
  if (colors.size() < 2) return false;
  const int bits = colors.size() == 2 ? 1 : colors.size() == 16 ? 4 : colors.size() == 256 ? 8 : 0;
  if (!bits) return false;
  const auto ramp = greyColors(bits);
  for (std::size_t i = 0; i < colors.size(); ++i)
    if (colors[i].rgbRed != ramp[i].rgbRed || colors[i].rgbGreen != ramp[i].rgbGreen ||
        colors[i].rgbBlue != ramp[i].rgbBlue)
      return false;
  return true;
}

DibImage toRgb24(const DibImage& image) {
  DibImage out;
  if (allocateImage(image.width(), image.height(), 24, &out, nullptr)) return out;
  const int bits = image.header.biBitCount;
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* in = rowFromTop(image, y);
    BYTE* o = rowFromTop(out, y);
    for (int x = 0; x < image.width(); ++x) {
      RGBQUAD q{0, 0, 0, 0};
      switch (bits) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5. The
        // min sends an index past a short table to its last colour, which needs a table of at
        // least one entry.
        case 1: q = image.colors[std::min<std::size_t>((in[x >> 3] >> (7 - (x & 7))) & 1, image.colors.size() - 1)]; break;
        case 4: q = image.colors[std::min<std::size_t>((in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF, image.colors.size() - 1)]; break;
        case 8: q = image.colors[std::min<std::size_t>(in[x], image.colors.size() - 1)]; break;
        case 24: q = RGBQUAD{in[3 * x], in[3 * x + 1], in[3 * x + 2], 0}; break;
        case 32: q = RGBQUAD{in[4 * x], in[4 * x + 1], in[4 * x + 2], 0}; break;
      }
      o[3 * x] = q.rgbBlue;
      o[3 * x + 1] = q.rgbGreen;
      o[3 * x + 2] = q.rgbRed;
    }
  }
  out.header.biXPelsPerMeter = image.header.biXPelsPerMeter;
  out.header.biYPelsPerMeter = image.header.biYPelsPerMeter;
  return out;
}

namespace {

// The top byte is widened before its shift, because in a signed int it could reach the sign bit.
std::uint32_t le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t le16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Takes one channel out of a pixel and brings it to 8 bits. The lowest set bit of the mask gives
// the shift, the run of ones above it the width. A zero mask has to leave first, or the search for
// a set bit would run past bit 31.
unsigned field(std::uint32_t value, std::uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int width = 0;
  while (shift + width < 32 && ((mask >> (shift + width)) & 1)) ++width;
  const std::uint32_t v = (value & mask) >> shift;
  // Wide fields keep their top 8 bits; narrow ones are scaled with rounding so that a full field
  // reaches 255. In 5 bits, 31 gives 255 and 16 gives (16 * 255 + 15) / 31 = 132.
  if (width >= 8) return v >> (width - 8);
  const std::uint32_t max = (1u << width) - 1;
  return max ? (v * 255 + max / 2) / max : 0;
}

}  // namespace

// Reads byte pairs: a nonzero count repeats a value, a zero count makes the second byte a command.
// Rows are addressed from the start of the bits whatever the sign of biHeight, so the image must
// be stored bottom-up. Pixels drawn before a failure stay.
DWORD decodeRle(const BYTE* data, std::size_t size, int bits, DibImage* image, std::string* message) {
  const int width = image->width(), height = static_cast<int>(image->height());
  int x = 0, y = 0;  // y counted from the bottom
  std::size_t i = 0;
  // x never goes past `width`: a pixel there is dropped anyway, and long
  // runs or deltas would otherwise carry it round to a negative column.
  auto put = [&](unsigned index) {
    if (x >= width) return;
    if (y < height) {
      BYTE* row = image->bits.data() + static_cast<std::size_t>(y) * image->rowBytes();
      if (bits == 8) {
        row[x] = static_cast<BYTE>(index);
      } else {
        BYTE& b = row[x >> 1];
        b = (x & 1) ? static_cast<BYTE>((b & 0xF0) | (index & 0xF)) : static_cast<BYTE>((b & 0x0F) | (index << 4));
      }
    }
    ++x;
  };
  while (true) {
    if (i + 2 > size) return fail(message, "run-length data ends without its end mark");
    const unsigned count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      // A 4-bit run alternates the halves of its value, high half first: count 5 with value 0x12
      // draws 1, 2, 1, 2, 1.
      for (unsigned k = 0; k < count; ++k) put(bits == 8 ? value : ((k & 1) ? (value & 0xF) : (value >> 4)));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return ERROR_SUCCESS;
    } else if (value == 2) {  // delta
      if (i + 2 > size) return fail(message, "run-length delta cut short");
      x = std::min(x + data[i], width);
      y += data[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to 2 bytes
      const std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
      if (i + bytes > size) return fail(message, "run-length literal cut short");
      for (unsigned k = 0; k < value; ++k) put(bits == 8 ? data[i + k] : ((k & 1) ? (data[i + k / 2] & 0xF) : (data[i + k / 2] >> 4)));
      // Literals take an even number of bytes: 5 pixels at 4 bits use 3 and i moves by 4. If the
      // pad byte is absent at the end of the data, the next pass fails for want of an end mark.
      i += (bytes + 1) & ~std::size_t{1};
    }
    // Equality is allowed, since the last row may have its own end of line before the end of the
    // bitmap; pixels put there are dropped.
    if (y > height) return fail(message, "run-length data runs past the last row");
  }
}

// The first test covers the 14-byte file header and the smallest info header, so the fields read
// before the header size is known lie inside the input. The image is not touched until size, depth
// and compression have passed.
DWORD decodeBmp(const BYTE* data, std::size_t size, DibImage* image, std::string* message) {
  if (size < 14 + 12) return fail(message, "BMP file too short for its headers");
  if (data[0] != 'B' || data[1] != 'M') return fail(message, "no BMP signature");
  const std::uint32_t offBits = le32(data + 10);
  const BYTE* info = data + 14;
  const std::uint32_t headerSize = le32(info);
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 && headerSize != 108 &&
      headerSize != 124)
    return fail(message, "unknown BMP header size " + std::to_string(headerSize));
  if (14 + static_cast<std::size_t>(headerSize) > size) return fail(message, "BMP header cut short");
  long long width, height;
  int bits;
  std::uint32_t compression = BI_RGB, colorsUsed = 0;
  LONG xPels = 0, yPels = 0;
  // The 12-byte header has unsigned 16-bit sizes and no compression, resolution or colour count,
  // so the defaults above stand and such a file is never top-down.
  if (core) {
    width = le16(info + 4);
    height = le16(info + 6);
    bits = le16(info + 10);
  } else {
    width = static_cast<std::int32_t>(le32(info + 4));
    height = static_cast<std::int32_t>(le32(info + 8));
    bits = le16(info + 14);
    compression = le32(info + 16);
    xPels = static_cast<LONG>(le32(info + 24));
    yPels = static_cast<LONG>(le32(info + 28));
    colorsUsed = le32(info + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return fail(message, "bad BMP size");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(message, "unsupported BMP depth " + std::to_string(bits));
  if (compression == BI_JPEG || compression == BI_PNG)
    return fail(message, "BMP with embedded JPEG or PNG data", ERROR_NOT_SUPPORTED);
  const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
  // Top-down is refused here because decodeRle fills rows from the bottom.
  if (rle && (topDown || (compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4)))
    return fail(message, "bad run-length BMP");
  if (compression != BI_RGB && compression != BI_BITFIELDS && !rle)
    return fail(message, "unsupported BMP compression " + std::to_string(compression));
  if (compression == BI_BITFIELDS && bits != 16 && bits != 32) return fail(message, "bit fields need 16 or 32 bits");

  // Bit masks: inside version 2+ headers, else after the 40-byte header.
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::size_t tableStart = 14 + headerSize;
  if (compression == BI_BITFIELDS) {
    if (headerSize >= 52) {
      for (int k = 0; k < 3; ++k) masks[k] = le32(info + 40 + 4 * k);
      if (headerSize >= 56) masks[3] = le32(info + 52);
    } else {
      if (tableStart + 12 > size) return fail(message, "BMP bit masks cut short");
      for (int k = 0; k < 3; ++k) masks[k] = le32(data + tableStart + 4 * k);
      tableStart += 12;
    }
    if (!masks[0] || !masks[1] || !masks[2]) return fail(message, "BMP bit mask is zero");
  } else if (bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }

  // Output depth: indexed and 24-bit stay; 16 bits become 24; 32 bits stay
  // 32 (bit fields are normalised, an alpha mask kept in the top byte).
  const int outBits = bits == 16 ? 24 : bits;
  if (DWORD error = allocateImage(width, height, outBits, image, message)) return error;
  image->header.biXPelsPerMeter = xPels;
  image->header.biYPelsPerMeter = yPels;

  if (bits <= 8) {
    const unsigned maxColors = 1u << bits;
    if (colorsUsed > maxColors) return fail(message, "BMP colour count larger than its depth allows");
    // A count of zero means a full table. A shorter table fills the first entries and the rest
    // stay black from allocateImage.
    const unsigned count = colorsUsed ? colorsUsed : maxColors;
    const std::size_t entry = core ? 3 : 4;
    if (tableStart + count * entry > size) return fail(message, "BMP colour table cut short");
    for (unsigned k = 0; k < count; ++k) {
      const BYTE* q = data + tableStart + k * entry;
      image->colors[k] = RGBQUAD{q[0], q[1], q[2], 0};
    }
  }
  // Pixels are placed by the file's own offset, not by where the table ended, so a gap between the
  // two is accepted.
  if (offBits < 14 + headerSize || offBits > size) return fail(message, "BMP pixel offset outside the file");
  const BYTE* pixels = data + offBits;
  const std::size_t available = size - offBits;
  if (rle) return decodeRle(pixels, available, bits, image, message);

  const std::size_t rowBytes = dibRowBytes(static_cast<LONG>(width), static_cast<WORD>(bits));
  // The last row need not carry its padding.
  const std::size_t needed = rowBytes * static_cast<std::size_t>(height - 1) + (static_cast<std::size_t>(width) * bits + 7) / 8;
  // For 5 x 2 pixels at 24 bits a row is 16 bytes, so 16 + 15 = 31 bytes are enough.
  if (available < needed) return fail(message, "BMP pixel data cut short");
  for (long long row = 0; row < height; ++row) {
    const BYTE* in = pixels + rowBytes * static_cast<std::size_t>(row);
    // Stored row `row` is the picture's row from the bottom (or from the top).
    const int fromTop = topDown ? static_cast<int>(row) : static_cast<int>(height - 1 - row);
    BYTE* out = rowFromTop(*image, fromTop);
    // File and memory share one layout here, so the row is copied whole, up to the bytes left when
    // the last row lacks its padding. 32-bit pixels with bit fields take the loop below, as their
    // masks may order the channels differently.
    if (bits == outBits && compression == BI_RGB) {
      std::memcpy(out, in, std::min<std::size_t>(image->rowBytes(), std::min(rowBytes, available - rowBytes * static_cast<std::size_t>(row))));
      continue;
    }
    for (long long x = 0; x < width; ++x) {
      std::uint32_t v = bits == 16 ? le16(in + 2 * x) : le32(in + 4 * x);
      const BYTE r = static_cast<BYTE>(field(v, masks[0])), g = static_cast<BYTE>(field(v, masks[1])),
                 b = static_cast<BYTE>(field(v, masks[2]));
      if (outBits == 24) {
        out[3 * x] = b;
        out[3 * x + 1] = g;
        out[3 * x + 2] = r;
      } else {
        out[4 * x] = b;
        out[4 * x + 1] = g;
        out[4 * x + 2] = r;
        out[4 * x + 3] = static_cast<BYTE>(masks[3] ? field(v, masks[3]) : 0);
      }
    }
  }
  return ERROR_SUCCESS;
}

// Writes the rows in stored order and keeps the sign of biHeight, so a top-down image becomes a
// top-down file. The rows are copied without a check that they are all there, so consistent must
// hold for the image. With 256 colours the pixels begin at 14 + 40 + 1024 = 1078.
DWORD encodeBmp(const DibImage& image, std::vector<BYTE>* out) {
  const std::size_t tableBytes = image.header.biBitCount <= 8 ? image.colors.size() * 4 : 0;
  const std::size_t pixelBytes = static_cast<std::size_t>(image.rowBytes()) * image.height();
  const std::size_t offset = 14 + 40 + tableBytes;
  if (offset + pixelBytes > 0xFFFFFFFFull) return ERROR_INVALID_PARAMETER;
  out->resize(offset + pixelBytes);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfSize = static_cast<DWORD>(offset + pixelBytes);
  file.bfOffBits = static_cast<DWORD>(offset);
  std::memcpy(out->data(), &file, 14);
  BITMAPINFOHEADER header = image.header;
  header.biSize = 40;
  header.biSizeImage = static_cast<DWORD>(pixelBytes);
  header.biClrUsed = static_cast<DWORD>(image.header.biBitCount <= 8 ? image.colors.size() : 0);
  std::memcpy(out->data() + 14, &header, 40);
  if (tableBytes) std::memcpy(out->data() + 54, image.colors.data(), tableBytes);
  std::memcpy(out->data() + offset, image.bits.data(), pixelBytes);
  return ERROR_SUCCESS;
}

}  // namespace platform::gdi::codecs
