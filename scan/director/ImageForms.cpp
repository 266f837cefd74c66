/*
 * Brings a picture of any supported depth to the two forms an encoder takes here, 24-bit colour or
 * 8-bit grey. Both conversions make a new image with makeImage and fill it through pixelOf, which
 * hides the source's depth and colour table. Rows keep their stored order, so the source's
 * biHeight and resolution fields are carried over with them.
 */
#include "scan/director/ImageForms.h"

#include "scan/director/PackedDib.h"

namespace scan {

DWORD pixelOf(const platform::DibImage& image, const BYTE* row, int x) {
  unsigned index = 0;
  switch (image.header.biBitCount) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 7 - 2 = 5.
      index = (row[x >> 3] >> (7 - (x & 7))) & 1u;
      break;
    case 4:
      // Even pixels lie in the high half: x = 5 reads the low four bits of byte 2.
      index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
      break;
    case 8:
      index = row[x];
      break;
    case 24:
      // Stored bytes run blue, green, red, so the third one moves to the top.
      return (DWORD{row[x * 3 + 2]} << 16) | (DWORD{row[x * 3 + 1]} << 8) | row[x * 3];
    default:
      return (DWORD{row[x * 4 + 2]} << 16) | (DWORD{row[x * 4 + 1]} << 8) | row[x * 4];
  }
  // A table may be shorter than the depth allows; an index past its end reads as black.
  if (index >= image.colors.size()) return 0;
  const RGBQUAD& color = image.colors[index];
  return (DWORD{color.rgbRed} << 16) | (DWORD{color.rgbGreen} << 8) | color.rgbBlue;
}

platform::DibImage rgb24Of(const platform::DibImage& image) {
  if (image.header.biBitCount == 24) return image;
  platform::DibImage out;
  makeImage(image.width(), image.height(), 24, out);
  out.header.biXPelsPerMeter = image.header.biXPelsPerMeter;
  out.header.biYPelsPerMeter = image.header.biYPelsPerMeter;
  // makeImage stored a positive height. The source's sign must come back, since rows are copied in
  // stored order and a top-down picture would otherwise turn over.
  out.header.biHeight = image.header.biHeight;
  const int width = image.width();
  const std::size_t inRow = image.rowBytes();
  const std::size_t outRow = out.rowBytes();
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* row = image.bits.data() + static_cast<std::size_t>(y) * inRow;
    BYTE* target = out.bits.data() + static_cast<std::size_t>(y) * outRow;
    for (int x = 0; x < width; ++x) {
      const DWORD color = pixelOf(image, row, x);
      target[x * 3] = static_cast<BYTE>(color);
      target[x * 3 + 1] = static_cast<BYTE>(color >> 8);
      target[x * 3 + 2] = static_cast<BYTE>(color >> 16);
    }
  }
  return out;
}

bool hasGreyTable(const platform::DibImage& image) {
  // An indexed image without a table counts as not grey and takes the 24-bit way.
  if (image.header.biBitCount > 8 || image.colors.empty()) return false;
  for (const RGBQUAD& color : image.colors)
    if (color.rgbRed != color.rgbGreen || color.rgbGreen != color.rgbBlue) return false;
  return true;
}

platform::DibImage jpegReady(const platform::DibImage& image) {
  if (!hasGreyTable(image)) return rgb24Of(image);
  platform::DibImage out;
  makeImage(image.width(), image.height(), 8, out);
  out.header.biXPelsPerMeter = image.header.biXPelsPerMeter;
  out.header.biYPelsPerMeter = image.header.biYPelsPerMeter;
  out.header.biHeight = image.header.biHeight;
  const std::size_t inRow = image.rowBytes();
  const std::size_t outRow = out.rowBytes();
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* row = image.bits.data() + static_cast<std::size_t>(y) * inRow;
    BYTE* target = out.bits.data() + static_cast<std::size_t>(y) * outRow;
    // Red, green and blue are equal here, so the low byte is the level. Going through the table
    // matters: with a 1-bit table of white, black, index 0 becomes 255, which the new image's ramp
    // shows as white.
    for (int x = 0; x < image.width(); ++x) target[x] = static_cast<BYTE>(pixelOf(image, row, x));
  }
  return out;
}

double resolutionX(const platform::DibImage& image, double fallback) {
  const LONG perMeter = image.header.biXPelsPerMeter;
  // An inch is 0.0254 m: 11811 per metre gives 299.9994, left unrounded.
  return perMeter > 0 ? perMeter * 0.0254 : fallback;
}

double resolutionY(const platform::DibImage& image, double fallback) {
  // A missing vertical value takes the horizontal one before the fallback.
  const LONG perMeter = image.header.biYPelsPerMeter > 0 ? image.header.biYPelsPerMeter : image.header.biXPelsPerMeter;
  return perMeter > 0 ? perMeter * 0.0254 : fallback;
}

}  // namespace scan
