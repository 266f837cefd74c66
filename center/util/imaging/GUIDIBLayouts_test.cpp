/*
 * Checks the page layouts that CGUIDIB draws by looking at single pixels. A test builds
 * flat-coloured DIBs in memory, makes one the object's source with CreateHBMPFromDIB, sets the
 * paper, preview or selection it needs, and only then asks for a layout. Probes sit on both sides
 * of an expected edge, so a shift of a pixel or two fails. The test frees the DIB blocks it made,
 * while layout bitmaps stay with the image object and must be read while it lives; joined bitmaps
 * and DIBs are the test's own to release.
 */
#include "center/util/imaging/GUIDIB.h"
#include "center/util/imaging/testing/ImagingTesting.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace guidib_layouts {

using center::util::testing::pixelOf;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Pixels are compared for equality, so this has to match the shade DrawPaperSizeRep uses off the
// paper exactly.
constexpr COLORREF kGrey = RGB(194, 194, 194);

// A bottom-up DIB whose first `columns` columns are `left` and the others
// `right` (only 24-bit ones are painted).
HGLOBAL splitDib(int w, int h, int columns, COLORREF left, COLORREF right, WORD bits = 24) {
  // DIB rows are padded to a multiple of four bytes: 10 pixels of 24 bits need 30 bytes but take
  // 32.
  const DWORD rowBytes = dibRowBytes(w, bits);
  // Depths up to 8 bits carry a full colour table of four-byte entries, 1024 bytes at 8 bits,
  // between header and rows; 24 and 32 bits have none.
  const std::size_t table = bits <= 8 ? (std::size_t{1} << bits) * 4 : 0;
  // GHND gives zeroed, movable memory: unpainted depths keep zero rows, and the block must be
  // locked to get an address. The caller frees it.
  HGLOBAL block = GlobalAlloc(GHND, 40 + table + rowBytes * h);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  // The positive height marks the rows as bottom-up. Every painted row is the same, so the row
  // order does not affect the colours.
  BITMAPINFOHEADER header{40, w, h, 1, bits, BI_RGB, rowBytes * static_cast<DWORD>(h), 3780, 3780, 0, 0};
  std::memcpy(bytes, &header, 40);
  if (bits == 24) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF colour = x < columns ? left : right;
        // Rows begin right behind the 40-byte header because only 24-bit DIBs, which have no
        // table, get here. Each pixel is stored blue, green, red.
        BYTE* pixel = bytes + 40 + rowBytes * y + x * 3;
        pixel[0] = GetBValue(colour);
        pixel[1] = GetGValue(colour);
        pixel[2] = GetRValue(colour);
      }
    }
  }
  GlobalUnlock(block);
  return block;
}

// With zero left columns, x < 0 never holds and the whole picture takes the right colour.
HGLOBAL solidDib(int w, int h, COLORREF colour, WORD bits = 24) { return splitDib(w, h, 0, colour, colour, bits); }

// With PNQT_GALLERY set, a layout is kept there as a picture for a person
// to look at.
void keepForGallery(HBITMAP layout, const std::string& name) {
  const char* gallery = std::getenv("PNQT_GALLERY");
  if (gallery != nullptr) {
    EXPECT_EQ(platform::saveBitmapAsPng(layout, std::string(gallery) + "/" + name + ".png"), 0u);
  }
}

using GUIDIBLayoutTest = center::util::testing::ScreenDcTest;

TEST_F(GUIDIBLayoutTest, PostersShowWholeWhiteCutsBetweenBrokenBlackOnes) {
  // Cuts are expected at whole-number multiples of the side over the tile count: 100 pixels in 3
  // tiles give 33 and 66. The picture has the poster's own size, so red reaches everywhere but the
  // lines.
  const struct {
    int tiles, cx, cy;
    std::vector<int> columns, rows;
  } cases[] = {{2, 200, 300, {100}, {150}}, {3, 100, 100, {33, 66}, {33, 66}}, {4, 100, 100, {25, 50, 75}, {25, 50, 75}}};
  for (const auto& c : cases) {
    HGLOBAL dib = solidDib(c.cx, c.cy, kRed);
    CGUIDIB image;
    ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
    HBITMAP poster = image.CreatePosterHBMP(c.tiles, c.cx, c.cy, 0);
    ASSERT_NE(poster, nullptr);
    const std::string what = std::to_string(c.tiles) + " x " + std::to_string(c.tiles);
    // Half the first cut stays inside the first row of sheets, clear of the horizontal cuts; with
    // cuts at 33 and 66 the probe row is 16.
    const int midRow = c.rows[0] / 2;
    const int midColumn = c.columns[0] / 2;
    for (int v : c.columns) {
      EXPECT_EQ(pixelOf(poster, v - 1, midRow), kBlack) << what << " column " << v;
      EXPECT_EQ(pixelOf(poster, v, midRow), kWhite) << what << " column " << v;
      EXPECT_EQ(pixelOf(poster, v + 1, midRow), kBlack) << what << " column " << v;
      EXPECT_EQ(pixelOf(poster, v + 2, midRow), kRed) << what << " column " << v;
    }
    for (int h : c.rows) {
      EXPECT_EQ(pixelOf(poster, midColumn, h - 1), kBlack) << what << " row " << h;
      EXPECT_EQ(pixelOf(poster, midColumn, h), kWhite) << what << " row " << h;
      EXPECT_EQ(pixelOf(poster, midColumn, h + 1), kBlack) << what << " row " << h;
      const int v = c.columns[0];
      // The white horizontal cut runs whole; the black ones stop at the white vertical cut.
      EXPECT_EQ(pixelOf(poster, v - 1, h), kWhite) << what;
      // Rows h - 1 and h + 1 hold the black horizontal cuts, and only the white vertical cut can
      // make column v white there.
      EXPECT_EQ(pixelOf(poster, v, h - 1), kWhite) << what;
      EXPECT_EQ(pixelOf(poster, v, h + 1), kWhite) << what;
    }
    EXPECT_EQ(pixelOf(poster, 0, midRow), kBlack) << what << " border";
    EXPECT_EQ(pixelOf(poster, c.cx - 1, midRow), kBlack) << what << " border";
    keepForGallery(poster, "center-poster-" + std::to_string(c.tiles) + "x" + std::to_string(c.tiles));
    GlobalFree(dib);
  }
}

TEST_F(GUIDIBLayoutTest, APosterOfAnotherAspectLeavesWhiteBelowInsideTheBorder) {
  HGLOBAL dib = solidDib(200, 100, kRed);
  CGUIDIB image;
  ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
  // Angles count half turns, so 2.0 is a full turn and must look like 0. The 200 x 100 picture
  // then fills rows 0 to 99 only. Turned a quarter it would fit as 150 x 300, and the probe at 50,
  // 200 would be red.
  for (float angle : {0.0f, 2.0f}) {
    // Each call refills the same slot, so the poster of the previous angle must not be used after
    // this.
    HBITMAP poster = image.CreatePosterHBMP(1, 200, 300, angle);
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(pixelOf(poster, 50, 50), kRed) << angle;
    EXPECT_EQ(pixelOf(poster, 50, 200), kWhite) << angle << ": not turned";
    EXPECT_EQ(pixelOf(poster, 0, 200), kBlack) << angle;
  }
  GlobalFree(dib);
}

TEST_F(GUIDIBLayoutTest, ThePaperRepresentationGreysOffThePaperAndWhitensTheMargins) {
  // The preview has 50 pixels to the inch (425 / 8.5 and 585 / 11.7). A bottom of 550 is thus 11
  // inches, while 584 and 413 are 11.69 and 8.27 inches cut to whole pixels. Both values name the
  // first row or column off the paper.
  const struct {
    unsigned long paper;
    int bottom, right;
  } cases[] = {{1, 550, 425}, {9, 584, 413}};
  for (const auto& c : cases) {
    HGLOBAL dib = solidDib(40, 40, kRed);
    CGUIDIB image;
    ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
    image.SetPaperSize(c.paper);
    image.SetPreviewWidth(425);
    image.SetPreviewHeight(585);
    HBITMAP scaled = image.ScaleHBMP(300, 300, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(scaled, nullptr);
    HBITMAP rep = image.DrawPaperSizeRep(scaled, 0, 1, 1, 1, 0);
    ASSERT_NE(rep, nullptr);
    ASSERT_NE(rep, scaled) << "300 x 300 is not the preview's size: drawn on a new bitmap";
    const std::string what = "paper " + std::to_string(c.paper);
    EXPECT_EQ(pixelOf(rep, 100, c.bottom - 1), kWhite) << what << ": bottom margin";
    EXPECT_EQ(pixelOf(rep, 100, c.bottom), kGrey) << what;
    // A paper as wide as the preview leaves no grey strip, and column 425 would lie outside the
    // bitmap.
    if (c.right < 425) {
      EXPECT_EQ(pixelOf(rep, c.right - 1, 10), kWhite) << what;
      EXPECT_EQ(pixelOf(rep, c.right, 10), kGrey) << what;
    }
    EXPECT_EQ(pixelOf(rep, 150, 150), kRed) << what << ": the picture";
    EXPECT_EQ(pixelOf(rep, 1, 150), kWhite) << what << ": left margin";
    GlobalFree(dib);
  }
}

TEST_F(GUIDIBLayoutTest, APaperRepresentationIsDrawnInPlaceWhenOneSideIsThePreviews) {
  HGLOBAL dib = solidDib(40, 40, kRed);
  CGUIDIB image;
  ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
  image.SetPaperSize(1);
  image.SetPreviewWidth(425);
  image.SetPreviewHeight(585);
  HBITMAP scaled = image.ScaleHBMP(425, 300, 0, 0, 0, 0, 0, 0, 0);
  // The arguments equal those of the 300 x 300 case, so the size decides: the width of 425 matches
  // the preview although the height of 300 does not, and the same handle comes back.
  EXPECT_EQ(image.DrawPaperSizeRep(scaled, 0, 1, 1, 1, 0), scaled);
  EXPECT_EQ(pixelOf(scaled, 1, 150), kWhite) << "its margin whitened in place";
  GlobalFree(dib);
}

TEST_F(GUIDIBLayoutTest, ClonesSitWhereTheLayoutPutsThem) {
  // A 425 x 585 sheet; tiles of 60 x 40 unturned (tile rotation set).
  const int cx = 425, cy = 585;
  // The layout's reference lengths in pixels, cut to whole numbers before they are divided among
  // the copies: y1 is 497, y2 487, x4 375 and x8 318. Keeping that order matters, since cutting
  // later could move a corner by a pixel.
  const int y1 = static_cast<int>(cy * 9.95 / 11.7);
  const int y2 = static_cast<int>(cy * 9.75 / 11.7);
  const int x4 = static_cast<int>(cx * 7.5 / 8.5);
  const int x8 = static_cast<int>(cx * 6.375 / 8.5);
  const int tw = 60, th = 40;
  const struct {
    int copies;
    std::vector<POINT> corners;
  } cases[] = {
      {2, {{cx - tw - 30, 0}, {cx - tw - 30, static_cast<int>(y1 * 0.5) + 8}}},
      {3, {{cx - tw - 75, 0}, {cx - tw - 75, static_cast<int>(y1 / 3.0) + 4}, {cx - tw - 75, static_cast<int>(2 * y1 / 3.0) + 8}}},
      {8, {{cx - tw - 30, static_cast<int>(y2 * 0.25) + 4}, {static_cast<int>(x8 * 0.5) - tw + 35, static_cast<int>(y2 * 0.5) + 8}}},
  };
  for (const auto& c : cases) {
    HGLOBAL dib = solidDib(tw, th, kRed);
    CGUIDIB image;
    ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
    image.SetPreviewWidth(cx);
    image.SetPreviewHeight(cy);
    HBITMAP clone = image.CreateCloneHBMP(c.copies, tw, th, cx, cy, 1, 0);
    ASSERT_NE(clone, nullptr) << c.copies;
    for (const POINT& corner : c.corners) {
      const std::string what = std::to_string(c.copies) + " copies at " + std::to_string(corner.x) + ", " +
                               std::to_string(corner.y);
      EXPECT_EQ(pixelOf(clone, corner.x + 1, corner.y + 5), kRed) << what << " (the top margin is white)";
      EXPECT_EQ(pixelOf(clone, corner.x + tw - 2, corner.y + th - 2), kRed) << what;
      EXPECT_NE(pixelOf(clone, corner.x - 1, corner.y + 5), kRed) << what;
    }
    keepForGallery(clone, "center-clones-" + std::to_string(c.copies));
    GlobalFree(dib);
  }
  // Four copies: the tile turned a quarter (40 x 60) when the tile rotation is set.
  HGLOBAL dib = solidDib(tw, th, kRed);
  CGUIDIB image;
  ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
  image.SetPreviewWidth(cx);
  image.SetPreviewHeight(cy);
  HBITMAP clone = image.CreateCloneHBMP(4, tw, th, cx, cy, 1, 0);
  ASSERT_NE(clone, nullptr);
  const POINT corners[] = {{8, 0}, {static_cast<int>(x4 * 0.5) + 24, static_cast<int>(y2 * 0.5) + 8}};
  for (const POINT& corner : corners) {
    // Width and height swap places here: the turned tile ends at x + 40 and y + 60. An unturned
    // one would still be red at x + 41 and fail the next check.
    EXPECT_EQ(pixelOf(clone, corner.x + th - 2, corner.y + tw - 2), kRed) << corner.x << ", " << corner.y;
    EXPECT_NE(pixelOf(clone, corner.x + th + 1, corner.y + 5), kRed) << corner.x << ", " << corner.y;
  }
  keepForGallery(clone, "center-clones-4");
  GlobalFree(dib);
}

// Tiles of the selection's size, each copy cut to its place's limits. The
// picture is the 425 x 585 sheet, its first 75 columns blue and the rest
// red; the selection its top-left 400 x 500. A tile turned a quarter
// clockwise has the blue on top. Copies keep the tile's right part, four
// copies its left part. Tile rotation 0 turns two, three and eight copies,
// 1 only four.
TEST_F(GUIDIBLayoutTest, ClonesOfTheSelectionsSizeAreCutToTheirPlaces) {
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  const int cx = 425, cy = 585;
  // Widths and heights are the places' limits, such as 318 / 2 = 159 and 487 / 4 = 121 for eight
  // copies. Two unturned copies keep the right 325 of 400 columns, which drops exactly the 75 blue
  // ones, so no blue is expected.
  const struct {
    int copies, tileRotation;
    std::vector<int> xs, ys;
    int w, h;     // each copy's size
    int blueRows;  // the turned tile's blue on top of each copy
    int blueColumns;  // the unturned tile's blue on the left
  } cases[] = {
      {2, 1, {70}, {0, 256}, 325, 248, 0, 0},
      {2, 0, {70}, {0, 256}, 325, 248, 75, 0},
      {3, 0, {133}, {0, 169, 339}, 217, 165, 75, 0},
      {4, 0, {8, 211}, {0, 251}, 187, 243, 0, 75},
      {8, 0, {236, 35}, {0, 125, 251, 377}, 159, 121, 75, 0},
  };
  for (const auto& c : cases) {
    HGLOBAL dib = splitDib(cx, cy, 75, kBlue, kRed);
    CGUIDIB image;
    ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
    image.SetPreviewWidth(cx);
    image.SetPreviewHeight(cy);
    image.ApplySelectionAreaToBmp(0, 0, 400, 500);
    // The 100 x 100 tile size passed here is overridden by the last argument, which takes the
    // selection's size instead.
    HBITMAP clone = image.CreateCloneHBMP(c.copies, 100, 100, cx, cy, c.tileRotation, 1);
    ASSERT_NE(clone, nullptr);
    // The output size stays that of the unturned selection, also in the cases that turn the tile.
    EXPECT_EQ(image.GetOutputWidth(), 400) << "the tile is the selection";
    EXPECT_EQ(image.GetOutputHeight(), 500);
    for (int x : c.xs) {
      for (int y : c.ys) {
        const std::string what = std::to_string(c.copies) + " copies, rotation " + std::to_string(c.tileRotation) +
                                 ", the copy at " + std::to_string(x) + ", " + std::to_string(y);
        const int top = std::max(y, 5);  // below the white top margin
        // The probe row must lie below the blue band. For eight copies half the height is 60,
        // still blue, so 75 + 10 = 85 is used, within the 121 rows.
        const int middle = y + std::max(c.blueRows + 10, c.h / 2);
        EXPECT_EQ(pixelOf(clone, x + 1, middle), c.blueColumns ? kBlue : kRed) << what;
        EXPECT_EQ(pixelOf(clone, x + c.w - 2, middle), kRed) << what;
        // Without the cut the tile, 400 or 500 wide, would run on past this column.
        EXPECT_EQ(pixelOf(clone, x + c.w + 1, middle), kWhite) << what << ": its right edge";
        EXPECT_EQ(pixelOf(clone, x + c.w / 2, y + c.h + 1), kWhite) << what << ": its bottom edge";
        if (c.blueRows) {
          EXPECT_EQ(pixelOf(clone, x + c.w / 2, top + 2), kBlue) << what;
        }
        if (c.blueColumns) {
          EXPECT_EQ(pixelOf(clone, x + c.blueColumns + 2, middle), kRed) << what;
        }
      }
    }
    GlobalFree(dib);
  }
}

TEST_F(GUIDIBLayoutTest, JoinedDibsPutTheSecondOnTopAndRefuseUnequalRows) {
  HGLOBAL first = solidDib(10, 4, kRed);
  HGLOBAL second = solidDib(10, 6, kWhite);
  CGUIDIB image;
  HGLOBAL joined = image.AppendDIB(first, second);
  ASSERT_NE(joined, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(joined));
  EXPECT_EQ(header->biHeight, 10);
  // Heights may differ, only width and depth must agree: 4 + 6 rows of 32 bytes make 320.
  EXPECT_EQ(header->biSizeImage, dibRowBytes(10, 24) * 10);
  GlobalUnlock(joined);
  HBITMAP bitmap = image.CreateHBMPFromDIB(joined, &m_dc);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(pixelOf(bitmap, 5, 1), kWhite) << "the second on top";
  EXPECT_EQ(pixelOf(bitmap, 5, 8), kRed);
  GlobalFree(joined);

  // A null handle marks the case that builds its own pair. Both DIBs must be 32-bit there, because
  // pairing one with the 24-bit DIB would be refused for unequal depth and prove nothing about 32
  // bits.
  const struct {
    const char* what;
    HGLOBAL other;
  } refused[] = {{"another width", solidDib(11, 6, kWhite)}, {"another depth", solidDib(10, 6, kWhite, 8)},
                 {"a 32-bit pair", nullptr}};
  for (const auto& r : refused) {
    if (r.other == nullptr) {
      HGLOBAL a = solidDib(10, 4, kRed, 32);
      HGLOBAL b = solidDib(10, 4, kRed, 32);
      EXPECT_EQ(image.AppendDIB(a, b), nullptr) << r.what;
      GlobalFree(a);
      GlobalFree(b);
      continue;
    }
    // The first DIB is used again after the successful join, since AppendDIB leaves its inputs to
    // the caller.
    EXPECT_EQ(image.AppendDIB(first, r.other), nullptr) << r.what;
    GlobalFree(r.other);
  }
  GlobalFree(first);
  GlobalFree(second);
}

TEST_F(GUIDIBLayoutTest, AppendedBitmapsStackTopOverBottom) {
  CBitmap top, bottom;
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // give monochrome ones.
  top.Attach(CreateCompatibleBitmap(m_screen, 8, 3));
  bottom.Attach(CreateCompatibleBitmap(m_screen, 8, 5));
  HDC dc = CreateCompatibleDC(m_screen);
  HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(top));
  PatBlt(dc, 0, 0, 8, 3, WHITENESS);
  // A bitmap can be selected into only one DC at a time, so it is released here before AppendBMP
  // gets it.
  SelectObject(dc, old);
  DeleteDC(dc);
  CGUIDIB image;
  HBITMAP joined = image.AppendBMP(&m_dc, &top, &bottom);
  ASSERT_NE(joined, nullptr);
  BITMAP info{};
  GetObjectA(joined, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 8);
  // Row 2 is the last of the top bitmap and row 3 the first of the bottom one, which pins the
  // seam.
  EXPECT_EQ(pixelOf(joined, 4, 2), kWhite);
  EXPECT_EQ(pixelOf(joined, 4, 3), kBlack);
  DeleteObject(joined);
}

}  // namespace guidib_layouts
