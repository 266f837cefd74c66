// DIB sections and the DIB calls: layouts and strides of every depth in
// both orientations, rows moved by GetDIBits, SetDIBits, StretchDIBits and
// SetDIBitsToDevice, and the headers that are refused.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/testing/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using platform::gdi::testing::BitmapInfo256;
using platform::gdi::testing::dibInfo;
using platform::gdi::testing::TestCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Section {
  HBITMAP bitmap = nullptr;
  BYTE* bits = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;
  Section(BitmapInfo256& info) {
    void* b = nullptr;
    bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &b, nullptr, 0);
    bits = static_cast<BYTE*>(b);
    dc = CreateCompatibleDC(nullptr);
    if (bitmap) previous = SelectObject(dc, bitmap);
  }
  ~Section() {
    if (previous) SelectObject(dc, previous);
    DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
};

// Red at (x, y) of a 13 x 5 section: where its bytes land for each depth
// and orientation, and what they are.
TEST(DibSection, LayoutAndStrideFollowDepthAndOrientation) {
  struct Case {
    int bits;
    LONG stride;  // bytes a row for width 13
  };
  const Case cases[] = {{1, 4}, {4, 8}, {8, 16}, {16, 28}, {24, 40}, {32, 52}};
  const int width = 13, height = 5, x = 9, y = 1;
  for (const Case& c : cases) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(c.bits) + (topDown ? " bits top-down" : " bits bottom-up"));
      BitmapInfo256 info = dibInfo(width, topDown ? -height : height, c.bits);
      if (c.bits <= 8) {
        info.colors[0] = RGBQUAD{255, 255, 255, 0};  // white
        info.colors[1] = RGBQUAD{0, 0, 255, 0};      // red
      }
      Section s(info);
      ASSERT_NE(s.bitmap, nullptr);
      DIBSECTION ds{};
      GetObjectA(s.bitmap, sizeof(ds), &ds);
      EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
      ASSERT_EQ(SetPixel(s.dc, x, y, kRed), kRed);
      const BYTE* row = s.bits + c.stride * (topDown ? y : height - 1 - y);
      switch (c.bits) {
        case 1: EXPECT_EQ(row[x / 8], 0x80 >> (x % 8)); break;
        case 4: EXPECT_EQ(row[x / 2], 0x01); break;  // odd pixel: low nibble
        case 8: EXPECT_EQ(row[x], 1); break;
        case 16: EXPECT_EQ(row[2 * x] | (row[2 * x + 1] << 8), 0x7C00); break;
        case 24:
          EXPECT_EQ(row[3 * x], 0);
          EXPECT_EQ(row[3 * x + 2], 255);
          break;
        case 32: {
          std::uint32_t v;
          std::memcpy(&v, row + 4 * x, 4);
          EXPECT_EQ(v, 0x00FF0000u);
          break;
        }
      }
      // Bits the caller writes between calls are what drawing reads.
      BYTE* other = s.bits + c.stride * (topDown ? 3 : height - 1 - 3);
      switch (c.bits) {
        case 1: other[0] = 0x80; break;
        case 4: other[0] = 0x10; break;
        case 8: other[0] = 1; break;
        case 16: other[0] = 0x00, other[1] = 0x7C; break;
        case 24: other[0] = 0, other[1] = 0, other[2] = 255; break;
        case 32: other[0] = 0, other[1] = 0, other[2] = 255, other[3] = 0; break;
      }
      EXPECT_EQ(GetPixel(s.dc, 0, 3), kRed);
      EXPECT_EQ(GetPixel(s.dc, 1, 3), c.bits <= 8 ? kWhite : kBlack);
    }
  }
}

// A 24-bit row read from any first pixel for any length (a copy to a
// 32-bit section reads the source's part of each row) gives every pixel its
// own three bytes, whatever part of a word they fall in.
TEST(DibSection, A24BitRowReadsEveryPixelFromItsOwnBytesFromAnyStartAndLength) {
  constexpr int kWidth = 13;
  BitmapInfo256 info = dibInfo(kWidth, -1, 24);
  Section source(info);
  ASSERT_NE(source.bitmap, nullptr);
  auto bytesOf = [](int x) { return std::uint32_t(0x10 + x) << 16 | std::uint32_t(0x40 + x) << 8 | (0x80 + x); };
  for (int x = 0; x < kWidth; ++x) {
    const std::uint32_t pixel = bytesOf(x);
    source.bits[3 * x] = static_cast<BYTE>(pixel);
    source.bits[3 * x + 1] = static_cast<BYTE>(pixel >> 8);
    source.bits[3 * x + 2] = static_cast<BYTE>(pixel >> 16);
  }
  BitmapInfo256 wide = dibInfo(kWidth, -1, 32);
  Section target(wide);
  ASSERT_NE(target.bitmap, nullptr);
  auto* out = reinterpret_cast<std::uint32_t*>(target.bits);
  for (int left = 0; left < kWidth; ++left)
    for (int right = left + 1; right <= kWidth; ++right) {
      SCOPED_TRACE(std::to_string(left) + ".." + std::to_string(right));
      std::memset(target.bits, 0, kWidth * 4);
      ASSERT_TRUE(BitBlt(target.dc, left, 0, right - left, 1, source.dc, left, 0, SRCCOPY));
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(out[x] & 0xFFFFFF, x >= left && x < right ? bytesOf(x) : 0u) << x;
    }
}

// Large pixel blocks are kept for the next bitmap of their size: one made
// where another was just deleted still starts black, and its bits are its own.
TEST(DibSection, ALargeSectionMadeAfterOneOfItsSizeWentStartsBlack) {
  const int sides[][2] = {{300, 220}, {558, 426}};
  for (const auto& side : sides) {
    for (int bits : {24, 32}) {
      SCOPED_TRACE(std::to_string(side[0]) + " x " + std::to_string(side[1]) + " x " + std::to_string(bits));
      BitmapInfo256 info = dibInfo(side[0], -side[1], bits);
      const std::size_t bytes = static_cast<std::size_t>(((side[0] * bits + 31) / 32) * 4) * side[1];
      {
        Section first(info);
        ASSERT_NE(first.bitmap, nullptr);
        std::memset(first.bits, 0xA5, bytes);
      }
      Section second(info);
      ASSERT_NE(second.bitmap, nullptr);
      const std::vector<BYTE> black(bytes, 0);
      EXPECT_EQ(std::memcmp(second.bits, black.data(), bytes), 0);
      EXPECT_EQ(GetPixel(second.dc, side[0] - 1, side[1] - 1), kBlack);
      // Two bitmaps alive at once never share a block.
      Section third(info);
      ASSERT_NE(third.bitmap, nullptr);
      EXPECT_NE(third.bits, second.bits);
      std::memset(third.bits, 0xFF, bytes);
      EXPECT_EQ(std::memcmp(second.bits, black.data(), bytes), 0);
    }
  }
  // A device bitmap of a window's size made after one went starts black too.
  for (int round = 0; round < 2; ++round) {
    HBITMAP bitmap = CreateBitmap(564, 451, 1, 32, nullptr);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 563, 450), kBlack) << "round " << round;
    EXPECT_EQ(GetPixel(dc, 100, 100), kBlack) << "round " << round;
    RECT all{0, 0, 564, 451};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &all, white);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(DibSection, BitfieldsPlaceTheChannels) {
  struct BitfieldsInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } info{};
  info.header = dibInfo(4, -1, 16).header;
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = 0xF800;
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetPixel(dc, 0, 0, kRed);
  SetPixel(dc, 1, 0, kGreen);
  const WORD* px = static_cast<WORD*>(bits);
  EXPECT_EQ(px[0], 0xF800);
  EXPECT_EQ(px[1], 0x07E0);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(DibSection, BadHeadersAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(BITMAPINFOHEADER&);
    DWORD error;
  };
  const Case cases[] = {
      {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }, ERROR_INVALID_PARAMETER},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, ERROR_INVALID_PARAMETER},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }, ERROR_INVALID_PARAMETER},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }, ERROR_INVALID_PARAMETER},
      {"odd depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }, ERROR_INVALID_PARAMETER},
      {"run-length", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }, ERROR_INVALID_PARAMETER},
      {"bit fields at 24 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }, ERROR_INVALID_PARAMETER},
      {"too large",
       [](BITMAPINFOHEADER& h) {
         h.biWidth = 100000;
         h.biHeight = 100000;
       },
       ERROR_NOT_ENOUGH_MEMORY},
      {"row past 4 GiB",
       [](BITMAPINFOHEADER& h) {
         h.biWidth = 0x40000001;
         h.biBitCount = 32;
       },
       ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapInfo256 info = dibInfo(4, 4, 24);
    c.spoil(info.header);
    void* bits = reinterpret_cast<void*>(1);
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
              nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(bits, nullptr);
  }
  BitmapInfo256 info = dibInfo(4, 4, 24);
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                             reinterpret_cast<HANDLE>(8), 0),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(DibSection, DrawingKeepsTheIndicesOfRepeatedColours) {
  // Two table entries hold black: drawing elsewhere must not turn index 1
  // into index 0.
  BitmapInfo256 info = dibInfo(8, 1, 8);
  info.header.biClrUsed = 3;
  info.colors[0] = RGBQUAD{0, 0, 0, 0};
  info.colors[1] = RGBQUAD{0, 0, 0, 0};
  info.colors[2] = RGBQUAD{0, 0, 255, 0};
  Section s(info);
  std::memset(s.bits, 1, 8);
  SetPixel(s.dc, 3, 0, kRed);
  const RECT r{5, 0, 6, 1};
  FillRect(s.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(s.bits[0], 1);
  EXPECT_EQ(s.bits[3], 2);
  EXPECT_EQ(s.bits[7], 1);
}

TEST(DibSection, AColourDrawnIntoATableTakesItsFirstIndexElseTheNearest) {
  // A full table in no order: greys from light to dark, one of them again
  // at the end, and red.
  BitmapInfo256 info = dibInfo(8, 1, 8);
  info.header.biClrUsed = 256;
  for (int i = 0; i < 254; ++i) info.colors[i] = RGBQUAD{BYTE(253 - i), BYTE(253 - i), BYTE(253 - i), 0};
  info.colors[254] = RGBQUAD{0, 0, 255, 0};
  info.colors[255] = RGBQUAD{200, 200, 200, 0};  // also entry 53
  Section s(info);
  struct Case {
    COLORREF colour;
    BYTE index;
  };
  const Case cases[] = {
      {RGB(253, 253, 253), 0}, {RGB(0, 0, 0), 253},     {RGB(200, 200, 200), 53},
      {RGB(255, 0, 0), 254},   {RGB(255, 255, 255), 0},  // nearest: the lightest grey
      {RGB(250, 10, 10), 254},                           // nearest: red
  };
  for (int x = 0; x < 6; ++x) SetPixel(s.dc, x, 0, cases[x].colour);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(s.bits[x], cases[x].index) << x;

  // A replaced entry is found by its new colour, and its old one no more.
  const RGBQUAD blue{255, 0, 0, 0};
  ASSERT_EQ(SetDIBColorTable(s.dc, 53, 1, &blue), 1u);
  SetPixel(s.dc, 6, 0, kBlue);
  SetPixel(s.dc, 7, 0, RGB(200, 200, 200));
  EXPECT_EQ(s.bits[6], 53);
  EXPECT_EQ(s.bits[7], 255);
}

TEST(DibCalls, ColourTableOfTheSelectedSectionIsReadAndReplaced) {
  BitmapInfo256 info = dibInfo(4, 1, 4);
  info.header.biClrUsed = 16;
  for (int i = 0; i < 16; ++i) info.colors[i] = RGBQUAD{BYTE(i), BYTE(2 * i), BYTE(3 * i), 0};
  Section s(info);
  std::memset(s.bits, 0x55, 2);  // every pixel index 5

  RGBQUAD table[256] = {};
  EXPECT_EQ(GetDIBColorTable(s.dc, 0, 256, table), 16u);  // the table's own length
  EXPECT_EQ(table[15].rgbRed, 45);
  EXPECT_EQ(GetDIBColorTable(s.dc, 14, 256, table), 2u);
  EXPECT_EQ(table[0].rgbGreen, 28);
  EXPECT_EQ(GetDIBColorTable(s.dc, 16, 1, table), 0u);

  const RGBQUAD red{0, 0, 255, 0};
  EXPECT_EQ(SetDIBColorTable(s.dc, 5, 1, &red), 1u);
  EXPECT_EQ(GetPixel(s.dc, 2, 0), kRed);  // drawing reads the new entry

  // A 32-bit section and a context without a section have no table.
  BitmapInfo256 deep = dibInfo(2, 1, 32);
  Section t(deep);
  EXPECT_EQ(GetDIBColorTable(t.dc, 0, 1, table), 0u);
  HDC empty = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBColorTable(empty, 0, 1, table), 0u);
  DeleteDC(empty);
}

TEST(DibCalls, GetDIBitsCompletesTheHeaderThenCopiesRows) {
  TestCanvas canvas(3, 2);
  SetPixel(canvas.dc(), 0, 0, kRed);    // top left
  SetPixel(canvas.dc(), 2, 1, kBlue);   // bottom right
  HBITMAP ddb = CreateBitmap(3, 2, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ddb);
  BitBlt(dc, 0, 0, 3, 2, canvas.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, old);

  BitmapInfo256 info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_EQ(GetDIBits(dc, ddb, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  EXPECT_EQ(info.header.biWidth, 3);
  EXPECT_EQ(info.header.biHeight, 2);
  EXPECT_EQ(info.header.biBitCount, 32);
  EXPECT_EQ(info.header.biSizeImage, 24u);

  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    info.header.biBitCount = 24;
    info.header.biHeight = topDown ? -2 : 2;
    std::vector<BYTE> rows(2 * 12, 0xEE);
    ASSERT_EQ(GetDIBits(dc, ddb, 0, 2, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.header.biSizeImage, 24u);
    const BYTE* top = rows.data() + (topDown ? 0 : 12);
    const BYTE* bottom = rows.data() + (topDown ? 12 : 0);
    EXPECT_EQ(top[2], 255);      // red of (0, 0)
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(bottom[6], 255);   // blue of (2, 1)
    EXPECT_EQ(bottom[8], 0);
  }
  // A start past the last scan line is refused.
  std::vector<BYTE> rows(24);
  EXPECT_EQ(GetDIBits(dc, ddb, 5, 1, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 0);
  DeleteDC(dc);
  DeleteObject(ddb);
}

TEST(DibCalls, SetDIBitsWritesRowsFromTheBottom) {
  HBITMAP ddb = CreateBitmap(2, 2, 1, 32, nullptr);
  BitmapInfo256 info = dibInfo(2, 2, 8);
  info.colors[1] = RGBQUAD{0, 255, 0, 0};  // green
  info.colors[2] = RGBQUAD{255, 0, 0, 0};  // blue
  const BYTE rows[8] = {1, 2, 0, 0, 2, 1, 0, 0};  // bottom row first
  ASSERT_EQ(SetDIBits(nullptr, ddb, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ddb);
  EXPECT_EQ(GetPixel(dc, 0, 1), kGreen);
  EXPECT_EQ(GetPixel(dc, 1, 1), kBlue);
  EXPECT_EQ(GetPixel(dc, 0, 0), kBlue);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(ddb);
}

// A 2 x 4 bottom-up 24-bit DIB whose rows from the top are red, green,
// blue, white.
struct Stripes {
  BitmapInfo256 info = dibInfo(2, 4, 24);
  std::vector<BYTE> bits = std::vector<BYTE>(4 * 8, 0);
  Stripes() {
    const COLORREF fromTop[4] = {kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 2; ++x) {
        BYTE* p = bits.data() + (3 - y) * 8 + 3 * x;
        p[0] = GetBValue(fromTop[y]);
        p[1] = GetGValue(fromTop[y]);
        p[2] = GetRValue(fromTop[y]);
      }
  }
  const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(&info); }
};

TEST(DibCalls, StretchDIBitsCountsSourceRowsFromTheBottom) {
  Stripes dib;
  TestCanvas canvas(4, 8, kBlack);
  SetStretchBltMode(canvas.dc(), COLORONCOLOR);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 8, 0, 0, 2, 4, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY), 4);
  EXPECT_EQ(canvas.at(0, 0), kRed);
  EXPECT_EQ(canvas.at(3, 3), kGreen);
  EXPECT_EQ(canvas.at(3, 7), kWhite);
  // Source y 1, height 1 of a bottom-up DIB is the second row from the bottom.
  canvas.fill(kBlack);
  StretchDIBits(canvas.dc(), 0, 0, 1, 1, 0, 1, 1, 1, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.at(0, 0), kBlue);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 1, 1, 0, 0, 1, 1, nullptr, dib.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(DibCalls, SetDIBitsToDeviceDrawsBandByBand) {
  Stripes dib;
  TestCanvas canvas(2, 4, kBlack);
  // Two bands of two scan lines, the bottom band first, each from its own
  // buffer.
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 4, 0, 0, 0, 2, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(canvas.at(0, 3), kWhite);
  EXPECT_EQ(canvas.at(0, 2), kBlue);
  EXPECT_EQ(canvas.at(0, 1), kBlack);  // not drawn yet
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 4, 0, 0, 2, 2, dib.bits.data() + 16, dib.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(canvas.at(1, 1), kGreen);
  EXPECT_EQ(canvas.at(1, 0), kRed);
}

TEST(DibCalls, PngOfAnyBitmapShowsItsPixels) {
  TestCanvas canvas(6, 4);
  SetPixel(canvas.dc(), 5, 3, kBlue);
  const std::string path = platform::rootPath() + "/canvas.png";
  ASSERT_EQ(platform::saveBitmapAsPng(canvas.bitmap(), path), ERROR_SUCCESS);
  platform::DibImage image;
  ASSERT_EQ(platform::readImageFile(path, &image), ERROR_SUCCESS);
  EXPECT_EQ(image.header.biBitCount, 24);  // drawing leaves no alpha: saved opaque
  EXPECT_EQ(image.width(), 6);
  const BYTE* bottomRow = image.bits.data();
  EXPECT_EQ(bottomRow[3 * 5], 255);
  EXPECT_EQ(bottomRow[3 * 5 + 2], 0);
  EXPECT_EQ(platform::saveBitmapAsPng(reinterpret_cast<HBITMAP>(0x99), path), ERROR_INVALID_HANDLE);
}

}  // namespace
