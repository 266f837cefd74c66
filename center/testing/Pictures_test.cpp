#include "center/testing/Pictures.h"

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using center::testing::dibPixel;
using center::testing::writeBmp;

// A packed DIB of width x height at `bits` whose colour table has `colors`
// entries (the value of biClrUsed; 0 with a full table up to 8 bits). Pixel
// (x, y from the top) holds index (x + y) % table size, or at 24 bits the
// colour of makeDib; table entry i is (i * 40, 255 - i * 40, i * 7).
HGLOBAL tableDib(int width, int height, int bits, int colors) {
  const int entries = colors != 0 ? colors : bits <= 8 ? 1 << bits : 0;
  const std::size_t rowBytes = dibRowBytes(width, static_cast<WORD>(bits));
  const std::size_t offset = sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD);
  HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, offset + rowBytes * height);
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  auto* info = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  info->biSize = sizeof(BITMAPINFOHEADER);
  info->biWidth = width;
  info->biHeight = height;
  info->biPlanes = 1;
  info->biBitCount = static_cast<WORD>(bits);
  info->biCompression = BI_RGB;
  info->biClrUsed = static_cast<DWORD>(colors);
  auto* table = reinterpret_cast<RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER));
  for (int i = 0; i < entries; ++i)
    table[i] = RGBQUAD{static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i * 40), static_cast<BYTE>(i * 40), 0};
  for (int y = 0; y < height; ++y) {
    BYTE* row = bytes + offset + rowBytes * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      if (bits == 24) {
        row[x * 3] = static_cast<BYTE>(x * 16);
        row[x * 3 + 1] = static_cast<BYTE>(y * 16);
        row[x * 3 + 2] = 128;
      } else {
        const int index = (x + y) % entries;
        if (bits == 8) row[x] = static_cast<BYTE>(index);
        else row[x / 2] |= static_cast<BYTE>(x % 2 ? index : index << 4);
      }
    }
  }
  GlobalUnlock(dib);
  return dib;
}

// The pixel (x, y from the top) that tableDib put there, as 0xRRGGBB.
DWORD expectedPixel(int bits, int colors, int x, int y) {
  if (bits == 24) return 128u << 16 | static_cast<DWORD>(y * 16) << 8 | static_cast<DWORD>(x * 16);
  const int entries = colors != 0 ? colors : 1 << bits;
  const int i = (x + y) % entries;
  return static_cast<DWORD>(i * 40 & 0xFF) << 16 | static_cast<DWORD>((255 - i * 40) & 0xFF) << 8 |
         static_cast<DWORD>(i * 7 & 0xFF);
}

struct TableCase {
  int bits;
  int colors;  // biClrUsed
};

class WriteBmpTable : public ::testing::TestWithParam<TableCase> {};

// The layer's reader finds the rows where the file header says they start:
// after the colour table, however long it is.
TEST_P(WriteBmpTable, TheFileReadsBackWithItsColourTable) {
  const TableCase c = GetParam();
  constexpr int kWidth = 9, kHeight = 5;
  HGLOBAL dib = tableDib(kWidth, kHeight, c.bits, c.colors);
  ASSERT_TRUE(writeBmp("C:\\table.bmp", dib));
  GlobalFree(dib);
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\table.bmp", host), 0u);
  platform::DibImage image;
  ASSERT_EQ(platform::readImageFile(host, &image), 0u);
  ASSERT_EQ(image.width(), kWidth);
  ASSERT_EQ(image.height(), kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int stored = image.header.biHeight > 0 ? kHeight - 1 - y : y;
      const BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * stored;
      RGBQUAD q{};
      if (image.header.biBitCount == 24) q = RGBQUAD{row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0};
      else if (image.header.biBitCount == 8) q = image.colors.at(row[x]);
      else q = image.colors.at(x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4);
      const DWORD got = static_cast<DWORD>(q.rgbRed) << 16 | static_cast<DWORD>(q.rgbGreen) << 8 | q.rgbBlue;
      EXPECT_EQ(got, expectedPixel(c.bits, c.colors, x, y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, WriteBmpTable,
                         ::testing::Values(TableCase{8, 0}, TableCase{8, 3}, TableCase{4, 0}, TableCase{4, 5},
                                           TableCase{24, 0}, TableCase{24, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.bits) + "Bits" + std::to_string(info.param.colors) +
                                  "Colours";
                         });

// A 24-bit DIB may carry a table of colours it would like shown; its rows
// still start after it.
TEST(DibPixel, ReadsTheRowsAfterAColourTable) {
  HGLOBAL dib = tableDib(6, 4, 24, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dibPixel(dib, x, y), expectedPixel(24, 3, x, y)) << x << "," << y;
  GlobalFree(dib);
}

TEST(DibPixel, APointOutsideThePictureHasNoColour) {
  HGLOBAL dib = center::testing::makeDib(6, 4, 0);
  for (const POINT point : {POINT{-1, 0}, POINT{6, 0}, POINT{0, -1}, POINT{0, 4}})
    EXPECT_EQ(dibPixel(dib, point.x, point.y), 0xFFFFFFFFu) << point.x << "," << point.y;
  EXPECT_EQ(dibPixel(dib, 5, 3), 128u << 16 | 48u << 8 | 80u);
  GlobalFree(dib);
  EXPECT_EQ(dibPixel(nullptr, 0, 0), 0xFFFFFFFFu);
}

// Reading every pixel of a page-sized DIB is what the renderer's tests do:
// each call reads the block where it lies.
TEST(DibPixel, EveryPixelOfAPageIsReadInPlace) {
  constexpr int kWidth = 1275, kHeight = 1650;  // letter at 150 dpi
  HGLOBAL dib = center::testing::makeDib(kWidth, kHeight, 150);
  unsigned long long sum = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) sum += dibPixel(dib, x, y) & 0xFF;
  unsigned long long expected = 0;
  for (int x = 0; x < kWidth; ++x) expected += static_cast<BYTE>(x * 16);
  EXPECT_EQ(sum, expected * kHeight);
  GlobalFree(dib);
}

}  // namespace
