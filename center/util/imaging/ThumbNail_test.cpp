/*
 * Runs the thumbnail class on files written to the C: drive. The cases cover the fit into a box,
 * sizes that cannot be fitted, a file that is no picture, and a picture GDI+ refuses so that the
 * toolkit has to deliver. A subclass opens the protected steps, which lets the arithmetic and the
 * two conversions be tried without a whole GetBitmap call. Tests that expect a toolkit bitmap must
 * pass a device context.
 */
#include "center/util/imaging/ThumbNail.h"

#include "center/testing/Pictures.h"
#include "center/util/imaging/testing/ImagingTesting.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ThumbNailTest, PicturesAreFittedIntoTheBoxKeepingTheirProportions) {
  // 50 x 40 is enlarged by min(100/40, 100/50) = 2 to 100 x 80. 300 x 600 in 120 x 90 is bound by
  // its height: 90/600 = 0.15 gives 45 x 90.
  const struct {
    int w, h;
    CSize box, thumb;
  } cases[] = {{1600, 1200, {100, 100}, {100, 75}}, {50, 40, {100, 100}, {100, 80}}, {300, 600, {120, 90}, {45, 90}}};
  HDC screen = GetDC(nullptr);
  CDC dc;
  dc.Attach(screen);
  for (const auto& c : cases) {
    const std::string path = "C:\\thumb" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp";
    HGLOBAL dib = center::testing::makeDib(c.w, c.h, 96);
    ASSERT_TRUE(center::testing::writeBmp(path, dib));
    // The file holds the pixels now, so the DIB can go before the thumbnail is made.
    GlobalFree(dib);
    CThumbNail thumbnail;
    CSize size(0, 0);
    HBITMAP bitmap = thumbnail.GetBitmap(CString(path.c_str()), size, c.box, &dc);
    ASSERT_NE(bitmap, nullptr) << path;
    EXPECT_EQ(size.cx, c.thumb.cx) << path;
    EXPECT_EQ(size.cy, c.thumb.cy) << path;
    // `size` is only what the class reports; the bitmap itself is measured as well, since the two
    // must agree.
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.thumb.cx) << path;
    EXPECT_EQ(info.bmHeight, c.thumb.cy) << path;
    DeleteObject(bitmap);
  }
  // Detached first, because the CDC would otherwise delete in its destructor a handle that
  // ReleaseDC has to give back.
  dc.Detach();
  ReleaseDC(nullptr, screen);
}

// The fitting step, reached through a subclass.
class FittedThumbNail : public CThumbNail {
 public:
  using CThumbNail::CalculateSize;
  using CThumbNail::GDIGetHBITMAP;
  using CThumbNail::IPTKGetHBITMAP;
};

TEST(ThumbNailTest, APictureWithoutHeightOrWidthGetsNoThumbnailSize) {
  // This file serves the cases that pass 0 x 0 together with its path; cases with a null path
  // never open a file.
  HGLOBAL dib = center::testing::makeDib(1600, 1200, 96);
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", dib));
  GlobalFree(dib);
  const struct {
    const char* what;
    CSize size, box;
    const char* path;
    int fitted;
    CSize thumb;
  } cases[] = {
      {"1600 x 1200", {1600, 1200}, {100, 100}, nullptr, 1, {100, 75}},
      {"a small picture is enlarged", {50, 40}, {100, 100}, nullptr, 1, {100, 80}},
      {"no height", {1600, 0}, {100, 100}, nullptr, 0, {}},
      {"a negative height", {1600, -5}, {100, 100}, nullptr, 0, {}},
      {"no width", {0, 1200}, {100, 100}, nullptr, 0, {}},
      {"a box without width", {1600, 1200}, {0, 100}, nullptr, 0, {}},
      {"0 x 0 reads the file's size", {0, 0}, {100, 100}, "C:\\photo.bmp", 1, {100, 75}},
      {"0 x 0 of a missing file", {0, 0}, {100, 100}, "C:\\missing.bmp", 0, {}},
  };
  for (const auto& c : cases) {
    FittedThumbNail thumbnail;
    CSize size = c.size;
    ASSERT_EQ(thumbnail.CalculateSize(size, c.box, c.path), c.fitted) << c.what;
    // A refused size is not compared; the expected size in those rows is a mere filler.
    if (!c.fitted) continue;
    EXPECT_EQ(size.cx, c.thumb.cx) << c.what;
    EXPECT_EQ(size.cy, c.thumb.cy) << c.what;
  }
  // The same for two sides and a square box.
  const struct {
    // In the case past a CSize, 3000000000 exceeds 2147483647, the largest LONG. In the last case
    // 1600 x 1200 comes from the file, and 120/1600 = 0.075 gives 120 x 90.
    const char* what;
    unsigned first, second, side;
    const char* path;
    int fitted;
    unsigned w, h;
  } sides[] = {
      {"1600 x 1200 in 100", 1600, 1200, 100, nullptr, 1, 100, 75},
      {"1200 x 1600 in 100", 1200, 1600, 100, nullptr, 1, 75, 100},
      {"no height", 1600, 0, 100, nullptr, 0, 0, 0},
      {"no box", 1600, 1200, 0, nullptr, 0, 0, 0},
      {"past a CSize", 3000000000u, 1200, 100, nullptr, 0, 0, 0},
      {"0 x 0 reads the file's size", 0, 0, 120, "C:\\photo.bmp", 1, 120, 90},
  };
  for (const auto& c : sides) {
    FittedThumbNail thumbnail;
    unsigned first = c.first, second = c.second;
    // The using-declaration brings in both overloads; the unsigned arguments select the one for a
    // square box.
    ASSERT_EQ(thumbnail.CalculateSize(first, second, c.side, c.path), c.fitted) << c.what;
    if (!c.fitted) continue;
    EXPECT_EQ(first, c.w) << c.what;
    EXPECT_EQ(second, c.h) << c.what;
  }
  // Nothing kept yet: neither conversion has a thumbnail to turn into a bitmap.
  FittedThumbNail thumbnail;
  // Both return before touching GDI+ or the toolkit, so nothing has to be started for these calls.
  EXPECT_EQ(thumbnail.GDIGetHBITMAP(), nullptr);
  EXPECT_EQ(thumbnail.IPTKGetHBITMAP(), nullptr);
}

TEST(ThumbNailTest, AFileThatIsNoPictureGivesNothing) {
  // The name ends in .bmp but the content is text, so a check of the extension alone would let it
  // through.
  HANDLE file = CreateFileA("C:\\notes.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "not a picture", 13, &written, nullptr);
  CloseHandle(file);
  CThumbNail thumbnail;
  CSize size(0, 0);
  EXPECT_EQ(thumbnail.GetBitmap("C:\\notes.bmp", size, CSize(100, 100)), nullptr);
  // The same object is asked again, so one refused file must not upset the next call.
  EXPECT_EQ(thumbnail.GetBitmap("C:\\missing.bmp", size, CSize(100, 100)), nullptr);
}

// A picture wider than any GDI+ bitmap may be (32767 pixels), blue on its
// left half and red on its right: GDI+ refuses it, the imaging toolkit
// reads it (shrunk as it decodes).
void writePanorama(const char* path) {
  platform::DibImage image;
  image.header.biSize = sizeof image.header;
  image.header.biWidth = 33000;
  image.header.biHeight = 400;
  image.header.biPlanes = 1;
  image.header.biBitCount = 24;
  image.header.biCompression = BI_RGB;
  // The new bytes are all 0, so the loop has to write just one colour channel per pixel.
  image.bits.resize(static_cast<std::size_t>(image.rowBytes()) * 400);
  for (int y = 0; y < 400; ++y) {
    BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
    // A 24-bit pixel is stored as blue, green, red: offset 0 sets blue for x below 16500, offset 2
    // sets red from there on.
    for (int x = 0; x < 33000; ++x) row[3 * x + (x < 16500 ? 0 : 2)] = 200;
  }
  std::string host;
  // A failed ASSERT leaves only this function; the test that called it goes on.
  ASSERT_EQ(platform::toHostPath(path, host), 0u);
  ASSERT_EQ(platform::writeImageFile(host, platform::ImageFormat::Jpeg, image, 90), 0u);
}

// The fixture supplies m_dc, without which the toolkit route returns no bitmap.
class ThumbNailFallbackTest : public center::util::testing::ScreenDcTest {};

TEST_F(ThumbNailFallbackTest, WhatGdiplusCannotReadComesFromTheToolkit) {
  writePanorama("C:\\panorama.jpg");
  // The test starts GDI+ itself, because its direct call below comes before a CThumbNail has done
  // so.
  ULONG_PTR token = 0;
  const Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  Gdiplus::GpBitmap* refused = nullptr;
  // This secures the premise: if GDI+ could open the file, the bitmap below would say nothing
  // about the fallback.
  EXPECT_NE(Gdiplus::GdipCreateBitmapFromFile(u"C:\\panorama.jpg", &refused), Gdiplus::Ok) << "GDI+ cannot hold it";
  if (refused != nullptr) Gdiplus::GdipDisposeImage(refused);
  Gdiplus::GdiplusShutdown(token);

  CThumbNail thumbnail;
  CSize size(0, 0);
  HBITMAP bitmap = thumbnail.GetBitmap("C:\\panorama.jpg", size, CSize(100, 100), &m_dc);
  ASSERT_NE(bitmap, nullptr);
  // The smaller ratio is 100/33000; 400 times that is about 1.21, cut to 1.
  EXPECT_EQ(size.cx, 100);
  EXPECT_EQ(size.cy, 1);
  // The toolkit fits the picture into that box its own way: as wide as it
  // keeps the proportions at a height of one pixel.
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_GE(info.bmWidth, 50);
  EXPECT_LE(info.bmWidth, 100);
  EXPECT_EQ(info.bmHeight, 1);
  // The samples lie a tenth of the width in from each end, away from the middle, where shrinking
  // may mix the two colours.
  const COLORREF left = center::util::testing::pixelOf(bitmap, info.bmWidth / 10, 0);
  const COLORREF right = center::util::testing::pixelOf(bitmap, info.bmWidth - 1 - info.bmWidth / 10, 0);
  // The limits are loose around the written 200 and 0, since JPEG and the shrinking alter the
  // values.
  EXPECT_GT(GetBValue(left), 150) << std::hex << left;
  EXPECT_LT(GetRValue(left), 50) << std::hex << left;
  EXPECT_GT(GetRValue(right), 150) << std::hex << right;
  EXPECT_LT(GetBValue(right), 50) << std::hex << right;
  DeleteObject(bitmap);
}

TEST(ThumbNailTest, AToolkitThumbnailWithoutADeviceContextGivesNothing) {
  writePanorama("C:\\panorama.jpg");
  // This constructor leaves the device context null. GDI+ refuses the file, and IPTKGetHBITMAP
  // then stops although the toolkit can read it.
  CThumbNail thumbnail;
  CSize size(0, 0);
  EXPECT_EQ(thumbnail.GetBitmap("C:\\panorama.jpg", size, CSize(100, 100)), nullptr);
}

}  // namespace
