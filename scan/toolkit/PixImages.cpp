/*
 * Carries pictures between DIBs and Leptonica's PIX one pixel at a time, and makes the grey copies
 * that image analysis needs. pixFromDib picks the PIX depth from the colour table; dibFromPix goes
 * the other way and first brings other depths and colour maps to 1, 8 or 32 bits. Two conventions
 * must hold on both ways: black is 1 in a one-bit PIX but 0 in the DIB written here, and a 32-bit
 * PIX word has red in its top byte.
 */
#include "scan/toolkit/PixImages.h"

#include "scan/director/ImageForms.h"
#include "scan/director/PackedDib.h"

namespace scan::toolkit {

namespace {

BYTE luminanceOf(DWORD color) {
  const unsigned red = (color >> 16) & 0xFF;
  const unsigned green = (color >> 8) & 0xFF;
  const unsigned blue = color & 0xFF;
  // The weights add up to 1000 and the 500 rounds to nearest, so white stays exactly 255: (255000
  // + 500) / 1000.
  return static_cast<BYTE>((red * 299 + green * 587 + blue * 114 + 500) / 1000);
}

const BYTE* storedRow(const platform::DibImage& image, int y) {
  // A positive biHeight means bottom-up storage: in an image 10 rows high, y 0 is stored row 9.
  const int stored = image.header.biHeight > 0 ? image.height() - 1 - y : y;
  return image.bits.data() + static_cast<std::size_t>(stored) * image.rowBytes();
}

}  // namespace

Pix pixFromDib(const platform::DibImage& image) {
  const int width = image.width();
  const int height = image.height();
  const bool grey = hasGreyTable(image);
  const int depth = grey ? (image.header.biBitCount == 1 ? 1 : 8) : 32;
  Pix pix(pixCreate(width, height, depth));
  if (!pix) return nullptr;
  pixSetResolution(pix.get(), dotsPerInch(image.header.biXPelsPerMeter), dotsPerInch(image.header.biYPelsPerMeter));
  l_uint32* data = pixGetData(pix.get());
  const int words = pixGetWpl(pix.get());
  for (int y = 0; y < height; ++y) {
    const BYTE* row = storedRow(image, y);
    l_uint32* line = data + static_cast<std::size_t>(y) * words;
    for (int x = 0; x < width; ++x) {
      const DWORD color = pixelOf(image, row, x);
      if (depth == 1) {
        // Only dark pixels are written: pixCreate gives zeroed data, and 0 is white in a one-bit
        // PIX.
        if (luminanceOf(color) < 128) SET_DATA_BIT(line, x);
      } else if (depth == 8) {
        SET_DATA_BYTE(line, x, luminanceOf(color));
      } else {
        line[x] = (((color >> 16) & 0xFF) << 24) | (((color >> 8) & 0xFF) << 16) | ((color & 0xFF) << 8);
      }
    }
  }
  return pix;
}

bool dibFromPix(PIX* source, platform::DibImage& image) {
  if (!source) return false;
  Pix converted;
  PIX* pix = source;
  const int depth = pixGetDepth(source);
  if (pixGetColormap(source) || (depth != 1 && depth != 8 && depth != 32)) {
    converted.reset(pixGetColormap(source) ? pixRemoveColormap(source, REMOVE_CMAP_BASED_ON_SRC)
                                           : pixConvertTo8(source, 0));
    if (!converted) return false;
    pix = converted.get();
    if (pixGetDepth(pix) != 1 && pixGetDepth(pix) != 8 && pixGetDepth(pix) != 32) {
      // The conversion finishes before reset releases the picture it reads from.
      converted.reset(pixConvertTo32(pix));
      if (!converted) return false;
      pix = converted.get();
    }
  }
  const int width = pixGetWidth(pix);
  const int height = pixGetHeight(pix);
  const int outDepth = pixGetDepth(pix) == 32 ? 24 : pixGetDepth(pix);
  if (makeImage(width, height, outDepth, image) != 0) return false;
  image.header.biXPelsPerMeter = pixelsPerMeter(pixGetXRes(pix));
  image.header.biYPelsPerMeter = pixelsPerMeter(pixGetYRes(pix));
  const l_uint32* data = pixGetData(pix);
  const int words = pixGetWpl(pix);
  const std::size_t rowBytes = image.rowBytes();
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = data + static_cast<std::size_t>(y) * words;
    BYTE* row = image.bits.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      switch (outDepth) {
        // Bits are only ORed in, so this relies on the rows being zero after makeImage.
        case 1:
          // The table holds black at 0 and white at 1.
          if (!GET_DATA_BIT(line, x)) row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
          break;
        case 8:
          row[x] = static_cast<BYTE>(GET_DATA_BYTE(line, x));
          break;
        default: {
          const l_uint32 word = line[x];
          // DIB bytes run blue, green, red: the word 0x11223300 becomes 33 22 11.
          row[x * 3] = static_cast<BYTE>(word >> 8);
          row[x * 3 + 1] = static_cast<BYTE>(word >> 16);
          row[x * 3 + 2] = static_cast<BYTE>(word >> 24);
        }
      }
    }
  }
  return true;
}

Pix greyOf(PIX* pix) {
  if (!pix) return nullptr;
  // Both branches give a picture of the caller's own; the source is left as it was.
  if (pixGetDepth(pix) == 32) return Pix(pixConvertRGBToLuminance(pix));
  return Pix(pixConvertTo8(pix, 0));
}

}  // namespace scan::toolkit
