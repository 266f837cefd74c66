#include "center/util/imaging/BitmapUtil.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// A screen-compatible bitmap of w x h: white, with a red top-left pixel and
// a blue bottom-right one.
HBITMAP markedBitmap(int w, int h) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, w, h, WHITENESS);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SetPixel(dc, w - 1, h - 1, RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// The colour of pixel (x, y), counted from the top, of a packed 24-bit DIB.
COLORREF dibPixel(const BYTE* dib, int x, int y) {
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
  const BYTE* row = dib + header->biSize + dibRowBytes(header->biWidth, 24) * (header->biHeight - 1 - y);
  return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
}

TEST(BitmapUtilTest, ATenByTenBitmapAt96DpiBecomesA24BitDibOf32ByteRowsAndTheItsPixels) {
  HBITMAP bitmap = markedBitmap(10, 10);
  HGLOBAL block = CBitmapUtil::CreateBitmapInfoStruct(bitmap, 96, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap is deleted on success";
  const auto* dib = static_cast<const BYTE*>(GlobalLock(block));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
  EXPECT_EQ(header->biSize, 40u);
  EXPECT_EQ(header->biBitCount, 24);
  EXPECT_EQ(header->biCompression, BI_RGB);
  EXPECT_EQ(header->biSizeImage, 320u);
  EXPECT_EQ(header->biXPelsPerMeter, 3782);
  EXPECT_EQ(header->biYPelsPerMeter, 3782);
  EXPECT_EQ(GlobalSize(block), 40u + 320u);
  EXPECT_EQ(dibPixel(dib, 0, 0), RGB(255, 0, 0)) << "bottom row first: the top-left pixel is in the last row";
  EXPECT_EQ(dibPixel(dib, 9, 9), RGB(0, 0, 255));
  EXPECT_EQ(dibPixel(dib, 5, 5), RGB(255, 255, 255));
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(BitmapUtilTest, PixelsPerMetreFollowTheResolutionAndAResolutionBeyondTheirRangeIsHeldAtItsLimit) {
  const struct {
    int dpi;
    LONG perMetre;
  } cases[] = {
      {96, 3782},
      {300, 11820},
      {909522486, std::numeric_limits<LONG>::max()},
      {std::numeric_limits<int>::max(), std::numeric_limits<LONG>::max()},
      {-909522486, std::numeric_limits<LONG>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    HGLOBAL block = CBitmapUtil::CreateBitmapInfoStruct(markedBitmap(4, 4), c.dpi, 1);
    ASSERT_NE(block, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
    EXPECT_EQ(header->biXPelsPerMeter, c.perMetre);
    EXPECT_EQ(header->biYPelsPerMeter, c.perMetre);
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

TEST(BitmapUtilTest, ARegionOfABitmapBecomesADibAndTheSourceStaysWithTheCaller) {
  HBITMAP bitmap = markedBitmap(20, 30);
  HGLOBAL block = CBitmapUtil::CreateHGlobalFromHBMP(bitmap, 10, 12, 300, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_NE(GetObjectType(bitmap), 0u);
  const auto* dib = static_cast<const BYTE*>(GlobalLock(block));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
  EXPECT_EQ(header->biWidth, 10);
  EXPECT_EQ(header->biHeight, 12);
  EXPECT_EQ(header->biXPelsPerMeter, static_cast<LONG>(300 * 197 * 0.2));
  EXPECT_EQ(dibPixel(dib, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dibPixel(dib, 9, 11), RGB(255, 255, 255));
  GlobalUnlock(block);
  GlobalFree(block);
  DeleteObject(bitmap);
}

TEST(BitmapUtilTest, ADibOfNothingIsRefused) {
  HBITMAP bitmap = markedBitmap(4, 4);
  struct Case {
    HBITMAP source;
    int w, h, dpi;
  } cases[] = {{nullptr, 4, 4, 96}, {bitmap, 0, 4, 96}, {bitmap, 4, -1, 96}, {bitmap, 4, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CBitmapUtil::CreateHGlobalFromHBMP(c.source, c.w, c.h, c.dpi, 1), nullptr) << c.w << "x" << c.h << " at " << c.dpi;
  }
  EXPECT_EQ(CBitmapUtil::CreateBitmapInfoStruct(nullptr, 96, 1), nullptr);
  DeleteObject(bitmap);
}

TEST(BitmapUtilTest, ACopyReplacesTheOldBitmapAndHoldsTheSourcePixels) {
  HBITMAP source = markedBitmap(8, 6);
  HBITMAP copy = markedBitmap(2, 2);
  const HBITMAP old = copy;
  HDC screen = GetDC(nullptr);
  CDC dc;
  dc.Attach(screen);
  ASSERT_EQ(CBitmapUtil::CopyHBmp(source, copy, &dc), 1);
  dc.Detach();
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(GetObjectType(old), 0u) << "the old copy is deleted";
  BITMAP info{};
  ASSERT_NE(GetObjectA(copy, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 6);
  HDC mem = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(mem, copy);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 7, 5), RGB(0, 0, 255));
  SelectObject(mem, previous);
  DeleteDC(mem);
  HBITMAP untouched = nullptr;
  EXPECT_EQ(CBitmapUtil::CopyHBmp(nullptr, untouched, nullptr), 0);
  DeleteObject(copy);
  DeleteObject(source);
}

}  // namespace
