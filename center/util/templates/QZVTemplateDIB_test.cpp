#include "center/util/templates/QZVTemplateDIB.h"

#include "center/testing/Pictures.h"
#include "center/util/imaging/testing/ImagingTesting.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The rendering's private steps, reached by the tests.
class QZVTemplateDIBSteps {
 public:
  static int normalized(int angle) {
    CQZVTemplateDIB renderer;
    renderer.NormalizeAngle(&angle);
    return angle;
  }
  static std::vector<POINT> corners(double angle, CQZVTemplateDIB::RectF r) {
    CQZVTemplateDIB renderer;
    POINT* points = renderer.RotateRect(angle, r);
    std::vector<POINT> out(points, points + 4);
    delete[] points;
    return out;
  }
};

namespace {

using center::testing::dibHeight;
using center::testing::dibPixel;
using center::testing::dibWidth;
using center::testing::makeDib;
using center::testing::writeBmp;
using center::util::testing::nearColour;
using center::util::testing::newTemplate;
using center::util::testing::setPath;
using center::util::testing::setPicture;
using center::util::testing::setText;
using center::util::testing::TemplateGuard;

constexpr DWORD kPageColour = 0x336699;  // 0xRRGGBB as dibPixel answers

// A page of 100 x 100 mm at 100 dots per inch (394 pixels) in kPageColour.
QZVTemplate* page(int frames) {
  QZVTemplate* t = newTemplate(100, 100, frames);
  t->rgbBkgnd = RGB(0x33, 0x66, 0x99);
  return t;
}

// A text frame of one blank: it draws only its background colour.
void colourFrame(TemplateItem& item, FRECT out, COLORREF colour, int z) {
  item.dwType = kTemplateItemText;
  setText(item, " ");
  item.outFRect = out;
  item.rgbBkgnd = colour;
  item.bkMode = 2;
  item.iZorder = z;
}

// A text frame of black bold text of `points` on white.
void textFrame(TemplateItem& item, const char* value, FRECT out, LONG points) {
  item.dwType = kTemplateItemText;
  setText(item, value);
  item.outFRect = out;
  item.cropFRect = out;
  item.rgbBkgnd = RGB(255, 255, 255);
  item.rgbFont = RGB(0, 0, 0);
  item.LogFont.lfHeight = points;
  item.LogFont.lfWeight = 700;
}

// Pixel (x, y) of a page rendered at 100 dots per inch, mm given.
DWORD at(HGLOBAL dib, float xmm, float ymm) {
  return dibPixel(dib, static_cast<int>(xmm * 100 * 0.0394), static_cast<int>(ymm * 100 * 0.0394));
}

class QZVTemplateDIBTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HGLOBAL dib : m_dibs) GlobalFree(dib);
  }
  HGLOBAL render(QZVTemplate* t) {
    HGLOBAL dib = m_renderer.CreateTemplateDIB(t);
    if (dib != nullptr) m_dibs.push_back(dib);
    return dib;
  }
  CQZVTemplateDIB m_renderer;
  std::vector<HGLOBAL> m_dibs;
};

TEST_F(QZVTemplateDIBTest, APageWithoutResolutionRendersAt200DotsPerInch) {
  TemplateGuard t{newTemplate(100, 150, 0)};
  t.t->iResolution = 0;
  HGLOBAL dib = render(t.t);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dibWidth(dib), 788);
  EXPECT_EQ(dibHeight(dib), 1182);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biBitCount, 24);
  EXPECT_EQ(header->biXPelsPerMeter, 7880);
  GlobalUnlock(dib);
  EXPECT_EQ(t.t->iResolution, 0) << "the caller's template is not changed";
}

TEST_F(QZVTemplateDIBTest, FramesAreDrawnFromTheHighestZOrderToZOrderZero) {
  TemplateGuard t{page(3)};
  // Three overlapping squares listed with z-orders 2, 0, 1.
  colourFrame(t.t->lpTemplateItemArray[0], FRECT{10, 10, 50, 50}, RGB(255, 0, 0), 2);
  colourFrame(t.t->lpTemplateItemArray[1], FRECT{30, 30, 70, 70}, RGB(0, 255, 0), 0);
  colourFrame(t.t->lpTemplateItemArray[2], FRECT{20, 20, 60, 60}, RGB(0, 0, 255), 1);
  HGLOBAL dib = render(t.t);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(at(dib, 15, 15), 0xFF0000u) << "z 2 alone";
  EXPECT_EQ(at(dib, 25, 25), 0x0000FFu) << "z 1 over z 2";
  EXPECT_EQ(at(dib, 40, 40), 0x00FF00u) << "z 0 in front of both";
  EXPECT_EQ(at(dib, 80, 80), kPageColour);
}

TEST_F(QZVTemplateDIBTest, ACallersTemplateIsTheSameAfterRenderingAndRendersTheSameTwice) {
  TemplateGuard t{page(3)};
  colourFrame(t.t->lpTemplateItemArray[0], FRECT{10, 10, 50, 50}, RGB(255, 0, 0), 0);
  colourFrame(t.t->lpTemplateItemArray[1], FRECT{30, 30, 70, 70}, RGB(0, 255, 0), 2);
  colourFrame(t.t->lpTemplateItemArray[2], FRECT{20, 20, 60, 60}, RGB(0, 0, 255), 1);
  TemplateItem& text = t.t->lpTemplateItemArray[2];
  setText(text, "Hello");
  text.LogFont.lfHeight = 12;
  text.LogFont.lfOrientation = 900;
  text.bkMode = 7;
  t.t->iResolution = 0;
  QZVTemplate* before = nullptr;
  CQZVTemplate records;
  ASSERT_EQ(records.CopyQZVTemplate(before, t.t), 1);
  TemplateGuard saved{before};

  HGLOBAL first = render(t.t);
  HGLOBAL second = render(t.t);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(center::testing::dibBytes(first), center::testing::dibBytes(second));
  EXPECT_EQ(t.t->iResolution, 0);
  for (int i = 0; i < 3; ++i) {
    const TemplateItem& now = t.t->lpTemplateItemArray[i];
    const TemplateItem& was = before->lpTemplateItemArray[i];
    EXPECT_EQ(now.iZorder, was.iZorder) << i << ": the frames keep their order";
    EXPECT_EQ(std::memcmp(&now.outFRect, &was.outFRect, sizeof now.outFRect), 0) << i << ": still millimetres";
    EXPECT_EQ(now.iRotation, was.iRotation) << i;
    EXPECT_EQ(now.bkMode, was.bkMode) << i;
    EXPECT_EQ(now.LogFont.lfOrientation, was.LogFont.lfOrientation) << i;
  }
}

TEST_F(QZVTemplateDIBTest, AFrameWithoutContentLeavesThePageBackground) {
  ASSERT_TRUE(center::util::testing::writeBytes("C:\\not-a-picture.jpg", {'n', 'o', 'p', 'e'}));
  const struct {
    const char* what;
    DWORD type;
    const char* text;
    const char* path;
  } cases[] = {
      {"an empty text", kTemplateItemText, "", nullptr},
      {"a missing picture", kTemplateItemPicture, nullptr, "C:\\missing.jpg"},
      {"no picture path", kTemplateItemPicture, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    TemplateGuard t{page(1)};
    TemplateItem& item = t.t->lpTemplateItemArray[0];
    item.dwType = c.type;
    item.rgbBkgnd = RGB(255, 0, 0);
    item.cropFRect = FRECT{0, 0, 10, 10};
    item.outFRect = FRECT{10, 10, 90, 90};
    if (c.text != nullptr) setText(item, c.text);
    if (c.path != nullptr) setPath(item, c.path);
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr) << c.what;
    EXPECT_EQ(at(dib, 50, 50), kPageColour) << c.what;
  }
  // A file that is there but is no picture: the frame shows its own background.
  TemplateGuard t{page(1)};
  TemplateItem& item = t.t->lpTemplateItemArray[0];
  item.rgbBkgnd = RGB(255, 0, 0);
  item.cropFRect = FRECT{0, 0, 10, 10};
  item.outFRect = FRECT{10, 10, 90, 90};
  setPath(item, "C:\\not-a-picture.jpg");
  HGLOBAL dib = render(t.t);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(at(dib, 50, 50), 0xFF0000u);
}

// A picture of 16 x 12 pixels (pixel (x, y): red 128, green y * 16, blue
// x * 16) stretched over a frame, with and without a resolution of its own.
TEST_F(QZVTemplateDIBTest, APictureIsStretchedOverItsFrame) {
  for (int dpi : {72, 0}) {
    HGLOBAL picture = makeDib(16, 12, dpi);
    ASSERT_TRUE(writeBmp("C:\\photo.bmp", picture));
    GlobalFree(picture);
    TemplateGuard t{page(1)};
    setPicture(t.t->lpTemplateItemArray[0], "C:\\photo.bmp", 1, FRECT{0, 0, 16, 12}, FRECT{20, 20, 60, 50});
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr) << dpi;
    // The frame's centre shows the picture's centre, its corners the corners.
    EXPECT_TRUE(nearColour(at(dib, 40, 35), 0x806080u, 24)) << dpi << std::hex << " " << at(dib, 40, 35);
    EXPECT_TRUE(nearColour(at(dib, 21, 21), 0x800000u, 24)) << dpi << std::hex << " " << at(dib, 21, 21);
    EXPECT_TRUE(nearColour(at(dib, 59, 49), 0x80B0F0u, 24)) << dpi << std::hex << " " << at(dib, 59, 49);
    EXPECT_EQ(at(dib, 70, 70), kPageColour) << dpi;
  }
}

// A picture file of w x h pixels at 96 per inch, 24 bits, `paint` giving
// the colour of (x, y from the top).
void writePicture(const std::string& path, int w, int h, COLORREF (*paint)(int x, int y, int w, int h)) {
  const DWORD rowBytes = dibRowBytes(w, 24);
  std::vector<char> bytes(14 + 40 + rowBytes * h);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(bytes.size()), 0, 0, 54};
  BITMAPINFOHEADER info{40, w, h, 1, 24, BI_RGB, rowBytes * static_cast<DWORD>(h), 3780, 3780, 0, 0};
  std::memcpy(bytes.data(), &file, 14);
  std::memcpy(bytes.data() + 14, &info, 40);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF colour = paint(x, y, w, h);
      char* pixel = bytes.data() + 54 + rowBytes * (h - 1 - y) + 3 * x;
      pixel[0] = static_cast<char>(GetBValue(colour));
      pixel[1] = static_cast<char>(GetGValue(colour));
      pixel[2] = static_cast<char>(GetRValue(colour));
    }
  }
  ASSERT_TRUE(center::util::testing::writeBytes(path, bytes));
}

// Red top-left, green top-right, blue bottom-left, white bottom-right.
COLORREF quadrants(int x, int y, int w, int h) {
  if (y < h / 2) return x < w / 2 ? RGB(255, 0, 0) : RGB(0, 255, 0);
  return x < w / 2 ? RGB(0, 0, 255) : RGB(255, 255, 255);
}

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kYellow = 0xFFFF00;

// A picture frame over (20, 20)-(60, 60) mm on a yellow background.
TemplateItem& pictureFrame(QZVTemplate* t, int show, FRECT crop) {
  TemplateItem& item = t->lpTemplateItemArray[0];
  setPicture(item, "C:\\picture.bmp", show, crop, FRECT{20, 20, 60, 60});
  item.rgbBkgnd = RGB(255, 255, 0);
  return item;
}

// A picture turned by its frame's image angle, counter-clockwise: the
// frame's quarters, top-left, top-right, bottom-left, bottom-right, show
// what the turn brings there. A cut-out of a half turn is taken in the
// turned picture: the left half of the turned picture is the right half of
// the file's.
TEST_F(QZVTemplateDIBTest, APictureIsTurnedByItsFramesImageAngle) {
  writePicture("C:\\picture.bmp", 40, 40, quadrants);
  const struct {
    int angle;
    FRECT crop;
    DWORD topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {0, {0, 0, 40, 40}, kRed, kGreen, kBlue, kWhite},
      {90, {0, 0, 40, 40}, kGreen, kWhite, kRed, kBlue},
      {180, {0, 0, 40, 40}, kWhite, kBlue, kGreen, kRed},
      {270, {0, 0, 40, 40}, kBlue, kRed, kWhite, kGreen},
      {450, {0, 0, 40, 40}, kGreen, kWhite, kRed, kBlue},
      {180, {0, 0, 20, 40}, kWhite, kWhite, kGreen, kGreen},
  };
  for (const auto& c : cases) {
    TemplateGuard t{page(1)};
    pictureFrame(t.t, 1, c.crop).iRotationImageText = c.angle;
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr) << c.angle;
    const std::string what = std::to_string(c.angle) + (c.crop.right < 40 ? ", the left half" : "");
    EXPECT_TRUE(nearColour(at(dib, 30, 30), c.topLeft, 16)) << what << std::hex << " " << at(dib, 30, 30);
    EXPECT_TRUE(nearColour(at(dib, 50, 30), c.topRight, 16)) << what << std::hex << " " << at(dib, 50, 30);
    EXPECT_TRUE(nearColour(at(dib, 30, 50), c.bottomLeft, 16)) << what << std::hex << " " << at(dib, 30, 50);
    EXPECT_TRUE(nearColour(at(dib, 50, 50), c.bottomRight, 16)) << what << std::hex << " " << at(dib, 50, 50);
  }
}

// Show mode 0 fits the whole picture (whatever the cut-out) into the frame
// keeping its proportions; mode 2 shows it at its own size, centred, or
// the frame's size of its middle when it is larger.
TEST_F(QZVTemplateDIBTest, ShowModesFitOrCentreThePicture) {
  const double px = 100 * 0.0394;  // pixels a millimetre
  {
    // 40 x 20 into the 40 mm square: full width, 10 mm of background above and below.
    writePicture("C:\\picture.bmp", 40, 20, quadrants);
    TemplateGuard t{page(1)};
    pictureFrame(t.t, 0, FRECT{0, 0, 10, 10});
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(at(dib, 40, 25), kYellow) << "above the fitted picture";
    EXPECT_EQ(at(dib, 40, 56), kYellow) << "below it";
    EXPECT_TRUE(nearColour(at(dib, 21, 33), kRed, 16)) << std::hex << at(dib, 21, 33);
    EXPECT_TRUE(nearColour(at(dib, 59, 47), kWhite, 16)) << "the whole picture, not the cut-out " << std::hex << at(dib, 59, 47);
  }
  {
    // 40 x 20 pixels in a frame of 157: centred at its own size.
    TemplateGuard t{page(1)};
    pictureFrame(t.t, 2, FRECT{0, 0, 10, 10});
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr);
    const int cx = static_cast<int>(40 * px), cy = static_cast<int>(40 * px);
    const struct {
      int dx, dy;
      DWORD colour;
    } points[] = {{-15, -6, kRed}, {15, -6, kGreen}, {-15, 6, kBlue}, {15, 6, kWhite}, {-25, 0, kYellow},
                  {25, 0, kYellow}, {0, -15, kYellow}, {0, 15, kYellow}};
    for (const auto& point : points) {
      const DWORD got = center::testing::dibPixel(dib, cx + point.dx, cy + point.dy);
      EXPECT_TRUE(nearColour(got, point.colour, 16)) << point.dx << ", " << point.dy << std::hex << ": " << got;
    }
  }
  {
    // 400 x 300 with a black middle of 100 x 100 in a 20 mm frame (79
    // pixels): the frame shows the middle only.
    writePicture("C:\\picture.bmp", 400, 300, [](int x, int y, int, int) {
      return x >= 150 && x < 250 && y >= 100 && y < 200 ? RGB(0, 0, 0) : RGB(255, 0, 0);
    });
    TemplateGuard t{page(1)};
    pictureFrame(t.t, 2, FRECT{0, 0, 400, 300}).outFRect = FRECT{20, 20, 40, 40};
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr);
    for (const float mm : {21.0f, 30.0f, 39.0f}) {
      EXPECT_TRUE(nearColour(at(dib, mm, mm), 0, 16)) << mm << std::hex << ": " << at(dib, mm, mm);
      EXPECT_TRUE(nearColour(at(dib, mm, 21), 0, 16)) << mm << std::hex << ": " << at(dib, mm, 21);
    }
    EXPECT_EQ(at(dib, 45, 30), kPageColour);
  }
}

// A text turned by its frame's image angle, counter-clockwise like a
// picture: "W...." has its ink at the start of the line, so the ink's middle
// lies before the middle of its bounds along the line.
TEST_F(QZVTemplateDIBTest, ATextIsTurnedByItsFramesImageAngle) {
  const struct {
    int angle;
    bool upright;  // the line runs up or down the page
    int sx, sy;    // the side of its bounds' middle where the ink's middle lies
  } cases[] = {{0, false, -1, 0}, {90, true, 0, 1}, {180, false, 1, 0}, {270, true, 0, -1}};
  for (const auto& c : cases) {
    TemplateGuard t{page(1)};
    TemplateItem& item = t.t->lpTemplateItemArray[0];
    textFrame(item, "W....", FRECT{10, 10, 90, 90}, 40);
    item.iRotationImageText = c.angle;
    HGLOBAL dib = render(t.t);
    ASSERT_NE(dib, nullptr) << c.angle;
    long long sumX = 0, sumY = 0, count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    // The 24-bit rows, bottom row first, read once.
    const std::vector<BYTE> bytes = center::testing::dibBytes(dib);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
    const int w = header->biWidth, h = header->biHeight;
    const std::size_t stride = dibRowBytes(w, 24);
    for (int y = 0; y < h; ++y) {
      const BYTE* row = bytes.data() + header->biSize + stride * static_cast<std::size_t>(h - 1 - y);
      for (int x = 0; x < w; ++x) {
        if (row[3 * x] > 96 || row[3 * x + 1] > 96 || row[3 * x + 2] > 96) continue;
        sumX += x;
        sumY += y;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GT(count, 50) << c.angle;
    const std::string what = std::to_string(c.angle);
    EXPECT_EQ(bottom - top > right - left, c.upright) << what << ": " << right - left << " x " << bottom - top;
    const double dx = static_cast<double>(sumX) / count - (left + right) / 2.0;
    const double dy = static_cast<double>(sumY) / count - (top + bottom) / 2.0;
    const double along = c.sx != 0 ? dx * c.sx : dy * c.sy;
    EXPECT_GT(along, 5) << what << ": the ink's middle " << dx << ", " << dy << " from the middle";
  }
}

TEST_F(QZVTemplateDIBTest, ATextIsDrawnInItsColourInsideItsFrame) {
  TemplateGuard t{page(1)};
  textFrame(t.t->lpTemplateItemArray[0], "WWWW", FRECT{10, 10, 90, 40}, 36);
  HGLOBAL dib = render(t.t);
  ASSERT_NE(dib, nullptr);
  // Black pixels of the 24-bit rows (bottom row first), inside and outside the frame.
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  const auto* rows = reinterpret_cast<const BYTE*>(header) + header->biSize;
  const int stride = static_cast<int>(dibRowBytes(header->biWidth, 24));
  int dark = 0, outside = 0;
  for (int y = 0; y < header->biHeight; ++y) {
    const BYTE* row = rows + stride * (header->biHeight - 1 - y);
    for (int x = 0; x < header->biWidth; ++x) {
      if (row[3 * x] != 0 || row[3 * x + 1] != 0 || row[3 * x + 2] != 0) continue;
      const bool inFrame = x >= 10 * 3.94 && x < 90 * 3.94 && y >= 10 * 3.94 && y < 40 * 3.94;
      (inFrame ? dark : outside)++;
    }
  }
  GlobalUnlock(dib);
  EXPECT_GT(dark, 20) << "the text's strokes";
  EXPECT_EQ(outside, 0);
}

TEST_F(QZVTemplateDIBTest, APageNoBitmapCanHoldIsRefused) {
  const struct {
    const char* what;
    float w, h;
    int dpi;
  } cases[] = {
      {"a kilometre wide", 1e6f, 100, 200},
      {"a resolution of a million", 100, 100, 1000000},
      {"no width", 0, 100, 200},
      {"a negative height", 100, -5, 200},
      {"not a number", std::nanf(""), 100, 200},
  };
  for (const auto& c : cases) {
    TemplateGuard t{newTemplate(c.w, c.h, 0)};
    t.t->iResolution = c.dpi;
    EXPECT_EQ(render(t.t), nullptr) << c.what;
  }
  // A frame far off the page is left out, not turned into integers.
  TemplateGuard t{page(1)};
  colourFrame(t.t->lpTemplateItemArray[0], FRECT{-1e30f, 0, 1e30f, 50}, RGB(255, 0, 0), 0);
  HGLOBAL dib = render(t.t);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(at(dib, 50, 25), kPageColour);
}

// Numbers a damaged file may hold: the page renders, the frames draw what
// they can, and nothing overflows.
TEST_F(QZVTemplateDIBTest, FramesWithExtremeNumbersRenderWithoutHarm) {
  const struct {
    const char* what;
    void (*set)(TemplateItem&);
  } cases[] = {
      {"the largest turn and the font's own", [](TemplateItem& i) { i.iRotation = 2147483647; i.LogFont.lfOrientation = 2147483647; }},
      {"the smallest turn", [](TemplateItem& i) { i.iRotation = -2147483647 - 1; }},
      {"a border wider than the page", [](TemplateItem& i) { i.bBorder = 1; i.iBorderWidth = 2147483647; }},
      {"a negative border", [](TemplateItem& i) { i.bBorder = 1; i.iBorderWidth = -2147483647 - 1; }},
      {"a turn of the text by the largest angle", [](TemplateItem& i) { i.iRotationImageText = 2147483647; }},
      {"a frame turned inside out", [](TemplateItem& i) { i.outFRect = FRECT{90, 90, 10, 10}; }},
  };
  for (const auto& c : cases) {
    TemplateGuard t{page(1)};
    colourFrame(t.t->lpTemplateItemArray[0], FRECT{10, 10, 90, 90}, RGB(255, 0, 0), 0);
    c.set(t.t->lpTemplateItemArray[0]);
    EXPECT_NE(render(t.t), nullptr) << c.what;
  }
}

TEST(QZVTemplateDIBStepsTest, AnglesBecomeQuarterTurns) {
  const struct {
    int angle, expected;
  } cases[] = {{45, 0}, {450, 90}, {270, 270}, {89, 0}, {90, 90}, {360, 0}, {-90, 0}, {725, 0}};
  for (const auto& c : cases) EXPECT_EQ(QZVTemplateDIBSteps::normalized(c.angle), c.expected) << c.angle;
}

TEST(QZVTemplateDIBStepsTest, ARotatedRectanglesCornersTurnAboutItsFirstCorner) {
  const std::vector<POINT> square = QZVTemplateDIBSteps::corners(0, {10, 20, 30, 40});
  EXPECT_EQ(square[0].x, 10);
  EXPECT_EQ(square[1].x, 40);
  EXPECT_EQ(square[2].y, 60);
  EXPECT_EQ(square[3].x, 10);
  const std::vector<POINT> turned = QZVTemplateDIBSteps::corners(90, {10, 20, 30, 40});
  EXPECT_EQ(turned[1].y, -10) << "the top side goes up";
  EXPECT_EQ(turned[3].x, 50) << "the left side goes right";
  EXPECT_EQ(turned[3].y, 20);
}

// A DIB whose rows follow a short colour table, or BITFIELDS masks, is
// drawn from the right place.
TEST_F(QZVTemplateDIBTest, RowsAreFoundAfterAShortColourTableAndAfterMasks) {
  // 8 bits with two colours: red (0) and blue (1), a 4 x 2 picture whose
  // top row is blue and bottom row red.
  std::vector<BYTE> paletted(sizeof(BITMAPINFOHEADER) + 2 * 4 + 2 * 4);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(paletted.data());
  *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RGB, 8, 0, 0, 2, 0};
  const BYTE table[8] = {0, 0, 255, 0, 255, 0, 0, 0};
  std::memcpy(paletted.data() + 40, table, sizeof table);
  std::memset(paletted.data() + 48, 0, 4);  // bottom row: colour 0
  std::memset(paletted.data() + 52, 1, 4);  // top row: colour 1
  // 16 bits 5-6-5 with masks: a 2 x 1 picture, green then white.
  std::vector<BYTE> masked(sizeof(BITMAPINFOHEADER) + 12 + 4);
  header = reinterpret_cast<BITMAPINFOHEADER*>(masked.data());
  *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 16, BI_BITFIELDS, 4, 0, 0, 0, 0};
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(masked.data() + 40, masks, sizeof masks);
  const WORD pixels[2] = {0x07E0, 0xFFFF};
  std::memcpy(masked.data() + 52, pixels, sizeof pixels);
  const struct {
    const char* what;
    std::vector<BYTE>& bytes;
    int x, y;
    COLORREF expected;
  } cases[] = {
      {"short table, top row", paletted, 1, 0, RGB(0, 0, 255)},
      {"short table, bottom row", paletted, 2, 1, RGB(255, 0, 0)},
      {"masks, first pixel", masked, 0, 0, RGB(0, 255, 0)},
      {"masks, second pixel", masked, 1, 0, RGB(255, 255, 255)},
  };
  for (const auto& c : cases) {
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, c.bytes.size());
    std::memcpy(GlobalLock(dib), c.bytes.data(), c.bytes.size());
    GlobalUnlock(dib);
    HBITMAP bitmap = m_renderer.DIB2DDB(dib);
    ASSERT_NE(bitmap, nullptr) << c.what;
    EXPECT_EQ(center::util::testing::pixelOf(bitmap, c.x, c.y), c.expected) << c.what;
    DeleteObject(bitmap);
    GlobalFree(dib);
  }
}

TEST_F(QZVTemplateDIBTest, ATemplateBecomesABmpFileAt96DotsPerInch) {
  TemplateGuard t{page(1)};
  colourFrame(t.t->lpTemplateItemArray[0], FRECT{0, 0, 50, 100}, RGB(255, 0, 0), 0);
  ASSERT_EQ(m_renderer.QZVTemplateToImage(const_cast<char*>("C:\\page.bmp"), t.t), 1);
  HGLOBAL dib = center::testing::readBmp("C:\\page.bmp");
  ASSERT_NE(dib, nullptr);
  m_dibs.push_back(dib);
  EXPECT_EQ(dibWidth(dib), 394);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biXPelsPerMeter, 3782);
  GlobalUnlock(dib);
  EXPECT_EQ(dibPixel(dib, 10, 10), 0xFF0000u);
  EXPECT_EQ(dibPixel(dib, 300, 10), kPageColour);
  EXPECT_EQ(m_renderer.QZVTemplateToImage(const_cast<char*>("C:\\none.bmp"), nullptr), 0);
}

}  // namespace
