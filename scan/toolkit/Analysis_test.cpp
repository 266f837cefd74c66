// What the toolkit finds on scanned pages: a photo's rectangle on the white
// of the glass, the skew of a page of text, the separate photos of a page.
#include "scan/director/PackedDib.h"
#include "scan/director/testing/DirectorTesting.h"
#include "scan/toolkit/testing/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace scan::testing;

constexpr double kAnalysisPi = 3.14159265358979323846;

// A photo as a scanner sees it: a colour ramp with a darker frame, in
// inches, turned `degrees` about its middle.
struct Photo {
  double left, top, width, height;
  double red, green, blue;
  double degrees;
};

void drawPhoto(cairo_t* context, const Photo& photo) {
  cairo_save(context);
  cairo_translate(context, photo.left + photo.width / 2, photo.top + photo.height / 2);
  cairo_rotate(context, photo.degrees * kAnalysisPi / 180.0);
  cairo_translate(context, -photo.width / 2, -photo.height / 2);
  cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, photo.width, photo.height);
  cairo_pattern_add_color_stop_rgb(ramp, 0, photo.red, photo.green, photo.blue);
  cairo_pattern_add_color_stop_rgb(ramp, 1, photo.red * 0.5, photo.green * 0.5, photo.blue * 0.5);
  cairo_rectangle(context, 0, 0, photo.width, photo.height);
  cairo_set_source(context, ramp);
  cairo_fill(context);
  cairo_pattern_destroy(ramp);
  cairo_restore(context);
}

platform::DibImage glass(double width, double height, int dpi, const std::vector<Photo>& photos, bool dust) {
  return drawnPage(width, height, dpi, [&](cairo_t* context) {
    for (const Photo& photo : photos) drawPhoto(context, photo);
    if (dust) {
      // Specks of dust, smaller than the toolkit's 1/75 inch.
      cairo_set_source_rgb(context, 0.2, 0.2, 0.2);
      for (int i = 0; i < 12; ++i) {
        cairo_rectangle(context, 0.2 + 0.45 * i, 0.15 + 0.3 * (i % 3), 0.01, 0.01);
        cairo_fill(context);
      }
    }
  });
}

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(toolkit.get(), nullptr); }
  LoadedToolkit toolkit;
};

TEST_F(AnalysisTest, APhotoOnWhiteIsCroppedToItselfWhateverTheDust) {
  const int dpi = 100;
  const Photo photo{1.5, 1.2, 2.5, 1.75, 0.9, 0.6, 0.3, 0};
  ImageHandle page(makePackedDib(glass(6, 4, dpi, {photo}, true)));
  RECT rect{};
  ASSERT_EQ(toolkit->GetCropRect(page.dib, 20, &rect), IPTK_SUCCESS);
  EXPECT_NEAR(rect.left, 150, 2);
  EXPECT_NEAR(rect.top, 120, 2);
  EXPECT_NEAR(rect.right, 400, 2);
  EXPECT_NEAR(rect.bottom, 295, 2);
  ASSERT_EQ(toolkit->Crop(&page.dib, rect.left, rect.top, rect.right, rect.bottom), IPTK_SUCCESS);
  const platform::DibImage cropped = page.image();
  EXPECT_NEAR(cropped.width(), 250, 3);
  EXPECT_NEAR(cropped.height(), 175, 3);
  // Nothing of the white glass is left at the corners.
  EXPECT_NE(pixelAt(cropped, 1, 1), 0xFFFFFFu);
  EXPECT_NE(pixelAt(cropped, cropped.width() - 2, cropped.height() - 2), 0xFFFFFFu);

  ImageHandle white(makePackedDib(glass(3, 2, dpi, {}, true)));
  EXPECT_EQ(toolkit->GetCropRect(white.dib, 20, &rect), IPTK_ERROR_NOT_FOUND);
}

TEST_F(AnalysisTest, APageOfTextTurnedThreeDegreesIsTurnedStraight) {
  const std::vector<std::string> lines = {
      "The quick brown fox jumps over the lazy dog near the river bank.",
      "Scanned pages of text lie a little askew on the glass of a scanner.",
      "Every line of this page runs the same way across the whole page.",
      "Straight lines of text are what the recogniser reads best of all.",
      "Five lines of words are enough to find the angle of the page.",
  };
  for (double degrees : {3.0, -3.0}) {
    SCOPED_TRACE(degrees);
    ImageHandle page(makePackedDib(textPage(lines, 150, degrees)));
    const platform::DibImage before = page.image();
    float angle = 0;
    ASSERT_EQ(toolkit->Deskew(&page.dib, &angle), IPTK_SUCCESS);
    // The turn that straightened the page undoes the one it had.
    EXPECT_NEAR(angle, -degrees, 0.3);
    const platform::DibImage straight = page.image();
    EXPECT_EQ(straight.width(), before.width());
    EXPECT_EQ(straight.height(), before.height());
    float left = 10;
    ASSERT_EQ(toolkit->Deskew(&page.dib, &left), IPTK_SUCCESS);
    EXPECT_NEAR(left, 0, 0.3);
  }
}

// Three photos, one a little turned, as the several-photos task lays them
// on the glass: each becomes a JPEG file of itself alone.
TEST_F(AnalysisTest, APageOfSeveralPhotosBecomesOneCroppedJpegEach) {
  const int dpi = 75;
  const std::vector<Photo> photos = {
      {0.8, 0.7, 3.0, 2.0, 0.9, 0.2, 0.2, 0},     // red, top left
      {4.5, 0.9, 3.2, 2.4, 0.2, 0.8, 0.2, 2.0},   // green, top right, turned
      {1.5, 4.5, 4.0, 3.0, 0.2, 0.3, 0.9, -1.0},  // blue, below
  };
  ImageHandle page(makePackedDib(glass(8.5, 11.7, dpi, photos, true)));
  RECT rects[6];
  for (RECT& rect : rects) rect = RECT{-7, -7, -7, -7};
  int count = 6;
  ASSERT_EQ(toolkit->FindPhotos(page.dib, &count, rects, 13, 245), IPTK_SUCCESS);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(rects[3].left, -7);             // nothing past the photos found
  const int expectedColour[] = {16, 8, 0};  // the channel that leads in each
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const Photo& photo = photos[static_cast<std::size_t>(i)];
    const double turn = std::abs(photo.degrees) * kAnalysisPi / 180.0;
    const double width = (photo.width * std::cos(turn) + photo.height * std::sin(turn)) * dpi;
    const double height = (photo.width * std::sin(turn) + photo.height * std::cos(turn)) * dpi;
    EXPECT_NEAR(rects[i].right - rects[i].left, width, 3);
    EXPECT_NEAR(rects[i].bottom - rects[i].top, height, 3);
    EXPECT_NEAR((rects[i].left + rects[i].right) / 2.0, (photo.left + photo.width / 2) * dpi, 2);

    ImageHandle piece(makePackedDib(page.image()));
    ASSERT_EQ(toolkit->Crop(&piece.dib, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom), IPTK_SUCCESS);
    const std::string path = "C:\\photo" + std::to_string(i + 1) + ".jpg";
    ASSERT_EQ(toolkit->SaveImageFile(piece.dib, path.c_str(), 2, 230), IPTK_SUCCESS);
    platform::DibImage file;
    ASSERT_TRUE(decodeFile(path, file));
    EXPECT_EQ(file.width(), rects[i].right - rects[i].left);
    const DWORD middle = pixelAt(file, file.width() / 2, file.height() / 2);
    for (int shift : {0, 8, 16}) {
      if (shift != expectedColour[i]) {
        EXPECT_GT(static_cast<int>((middle >> expectedColour[i]) & 0xFF),
                  static_cast<int>((middle >> shift) & 0xFF) + 40);
      }
    }
  }
}

// Room for two of three photos: two are filled, nothing past them.
TEST_F(AnalysisTest, PhotoSegmentationNeverFillsMoreRectanglesThanTheRoom) {
  const std::vector<Photo> photos = {{0.5, 0.5, 1.5, 1.0, 0.5, 0.5, 0.5, 0},
                                     {2.5, 0.5, 1.5, 1.0, 0.5, 0.5, 0.5, 0},
                                     {0.5, 2.5, 1.5, 1.0, 0.5, 0.5, 0.5, 0}};
  ImageHandle page(makePackedDib(glass(5, 4, 60, photos, false)));
  RECT rects[3];
  for (RECT& rect : rects) rect = RECT{-7, -7, -7, -7};
  int count = 2;
  ASSERT_EQ(toolkit->FindPhotos(page.dib, &count, rects, 13, 245), IPTK_SUCCESS);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rects[2].left, -7);
  EXPECT_LT(rects[0].left, rects[1].left);  // the top row, left to right
  count = 0;
  EXPECT_EQ(toolkit->FindPhotos(page.dib, &count, nullptr, 13, 245), IPTK_SUCCESS);
  EXPECT_EQ(count, 0);
  count = 3;
  ImageHandle white(makePackedDib(glass(5, 4, 60, {}, true)));
  EXPECT_EQ(toolkit->FindPhotos(white.dib, &count, rects, 13, 245), IPTK_ERROR_NOT_FOUND);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace scan
