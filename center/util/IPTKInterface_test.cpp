// The imaging toolkit binding with the system's toolkit beside the center
// utilities, on real image files.
#include "center/util/IPTKInterface.h"

#include "center/testing/Pictures.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::testing::dibHeight;
using center::testing::dibPixel;
using center::testing::dibWidth;

// An image the test owns and frees.
struct Picture {
  // Takes over the block: whatever handle the member holds at the end is freed by the destructor,
  // including one the toolkit put there.
  explicit Picture(void* block) : dib(block) {}
  ~Picture() { GlobalFree(static_cast<HGLOBAL>(dib)); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  // Reads the member on each call, so after a crop it gives the new block and not the one passed
  // to the constructor.
  HGLOBAL block() const { return static_cast<HGLOBAL>(dib); }
  void* dib;
};

TEST(ToolkitTest, AQualityOutside2To255LoadsNothingAnd125SavesAFileTheToolkitReadsBack) {
  Picture picture(center::testing::makeDib(4, 4, 0));
  // A new object per quality, as one that already had its toolkit would not show whether the
  // refusal came before loading.
  for (const int quality : {1, 256}) {
    CIPTKInterface toolkit;
    EXPECT_EQ(toolkit.SaveDIBToFile(picture.dib, CString("C:\\out.png"), 0, quality), 0) << quality;
    EXPECT_EQ(GetModuleHandleA("iptk.dll"), nullptr) << quality;
  }
  // Error 2 is "file not found": neither refused save left a file behind.
  EXPECT_EQ(platform::testing::readText("C:\\out.png"), "<error 2>");
  CIPTKInterface toolkit;
  ASSERT_EQ(toolkit.SaveDIBToFile(picture.dib, CString("C:\\out.png"), 0, 125), 1);
  CString saved("C:\\out.png");
  EXPECT_NE(toolkit.IsValidImageFile(saved), 0);
  Picture loaded(toolkit.LoadDIBFromFile(saved));
  // Stops the test here on a failed load, before the helpers below read through a null handle.
  ASSERT_NE(loaded.dib, nullptr);
  ASSERT_EQ(dibWidth(loaded.block()), 4);
  ASSERT_EQ(dibHeight(loaded.block()), 4);
  // Compares pixel by pixel, so the test depends on the picture surviving the PNG file and not on
  // equal header fields.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dibPixel(loaded.block(), x, y), dibPixel(picture.block(), x, y)) << x << "," << y;
  ASSERT_TRUE(platform::testing::writeText("C:\\notes.txt", "not a picture"));
  EXPECT_EQ(toolkit.LoadDIBFromFile(CString("C:\\notes.txt")), nullptr);
}

TEST(ToolkitTest, AnEmptyTrimLeavesTheImageAndACropKeepsTheRectangle) {
  Picture picture(center::testing::makeDib(4, 4, 300));
  const std::vector<BYTE> before = center::testing::dibBytes(picture.block());
  CIPTKInterface toolkit;
  void* kept = picture.dib;
  EXPECT_EQ(toolkit.TrimImage(picture.dib, CRect()), 0);
  EXPECT_EQ(picture.dib, kept);
  EXPECT_EQ(center::testing::dibBytes(picture.block()), before);
  // The same rectangle as with the double, now cut by the real toolkit: columns 1 and 2, rows 1 to
  // 3, so 2 by 3 pixels.
  ASSERT_EQ(toolkit.TrimImage(picture.dib, CRect(1, 1, 3, 4)), 1);
  EXPECT_EQ(dibWidth(picture.block()), 2);
  EXPECT_EQ(dibHeight(picture.block()), 3);
  EXPECT_EQ(dibPixel(picture.block(), 0, 0), 0x801010u) << "the pixel (1, 1) of the original";
}

TEST(ToolkitTest, AFileWithoutResolutionHasNoDimensions) {
  Picture plain(center::testing::makeDib(600, 300, 0));
  Picture scanned(center::testing::makeDib(600, 300, 300));
  CIPTKInterface toolkit;
  ASSERT_EQ(toolkit.SaveDIBToFile(plain.dib, CString("C:\\plain.png"), 0, 125), 1);
  ASSERT_TRUE(center::testing::writeBmp("C:\\scanned.bmp", scanned.block()));
  // Impossible values, to show that the failed call below writes none of its outputs.
  float width = -1, height = -1;
  int x = -1, y = -1;
  char plainPath[] = "C:\\plain.png";
  EXPECT_EQ(toolkit.GetImageFileDimensions(plainPath, width, height, x, y), 0);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(x, -1);
  char scannedPath[] = "C:\\scanned.bmp";
  ASSERT_EQ(toolkit.GetImageFileDimensions(scannedPath, width, height, x, y), 1);
  // 600 / 300 = 2 inches wide and 300 / 300 = 1 inch high.
  EXPECT_FLOAT_EQ(width, 2.0f);
  EXPECT_FLOAT_EQ(height, 1.0f);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 300);
  // A new resolution is kept in the file saved after it.
  ASSERT_EQ(toolkit.ChangeResolution(scanned.dib, 150, 150), 1);
  ASSERT_EQ(toolkit.SaveDIBToFile(scanned.dib, CString("C:\\half.bmp"), 0, 125), 1);
  char halfPath[] = "C:\\half.bmp";
  ASSERT_EQ(toolkit.GetImageFileDimensions(halfPath, width, height, x, y), 1);
  EXPECT_EQ(x, 150);
  // Still 2 inches at 150 dots per inch means 300 pixels across, so the toolkit resamples the
  // image; had it changed only the header, 600 pixels would give 4 inches.
  EXPECT_FLOAT_EQ(width, 2.0f) << "the same size in inches";
}

}  // namespace
