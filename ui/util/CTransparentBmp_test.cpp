/*
 * Checks CTransparentBmp from two sides: the region it derives from a picture, and the pixels it
 * leaves on a target. Small bitmaps built from rows of characters feed BitmapToRegion, after which
 * the test deletes both picture and region; the skin resource feeds LoadTransparent, whose region
 * stays with the object until DetachRgn hands it over. Drawing cases load first, give a clip or
 * background if they need one, then call TransBlt on a Surface and read pixels back. Objects that
 * load one picture may share it, so some cases load it repeatedly, in either mode or on two
 * threads, to meet a first load as well as a later one.
 */
#include "ui/util/CTransparentBmp.h"

#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace transparent_bmp_test {

namespace {

using ui::util::testing::Surface;

constexpr COLORREF kGreen = RGB(0, 255, 0);  // the skins' transparent colour
// A COLORREF keeps red in its low byte, so this is 0x0000FF, while red in a 32-bit DIB pixel is
// 0xFF0000. The two notations must not be mixed when a picture is written directly.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr UINT kSkin = 900;  // 32 x 16, see testing/util_test.rc

// A 32-bit picture from rows of '.' (transparent green) and '#' (red).
HBITMAP picture(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down, so row y of the strings is row y in
  // memory. 32-bit rows need no padding, which lets the index below be plain y * width + x.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = rows[y][x] == '.' ? 0x00FF00 : 0xFF0000;
  return bitmap;
}

// The region's rectangles, as GetRegionData lists them.
std::vector<RECT> rectangles(HRGN region) {
  // The first call, without a buffer, only answers the size needed; the second fills the buffer.
  // An empty region still has a header, with nCount 0, and so gives an empty vector.
  const DWORD size = ::GetRegionData(region, 0, nullptr);
  std::vector<BYTE> data(size);
  ::GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
  const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
  const auto* first = reinterpret_cast<const RECT*>(data.data() + sizeof(RGNDATAHEADER));
  return std::vector<RECT>(first, first + header->nCount);
}

// Every pixel of a width x height picture is in the region exactly when
// `opaque` says so.
template <typename Opaque>
void expectShape(HRGN region, int width, int height, Opaque opaque) {
  // The loops start at -1 and include width and height, so a ring one pixel wide around the
  // picture is tested too and must lie outside the region.
  for (int y = -1; y <= height; ++y)
    for (int x = -1; x <= width; ++x) {
      // The bounds come first because `opaque` may index the rows of the picture; for the outer
      // ring it is not called at all.
      const bool inside = x >= 0 && y >= 0 && x < width && y < height && opaque(x, y);
      ASSERT_EQ(::PtInRegion(region, x, y) != 0, inside) << x << "," << y;
    }
}

TEST(CTransparentBmpTest, RegionsFromPicturesHoldExactlyTheOpaquePixels) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::size_t runs;  // rectangles of the region (rows of equal runs may merge)
  };
  // The counts follow from GDI's bands: the hole gives one rectangle for the top row, two beside
  // the hole and one for the bottom row, 4 in all. Three full rows have equal runs and merge into
  // 1. With the corners cut, the runs differ from row to row, so 3 remain.
  const Case cases[] = {
      {"every pixel transparent", {"....", "...."}, 0},   {"no pixel transparent", {"####", "####", "####"}, 1},
      {"one opaque pixel", {"....", "..#.", "...."}, 1},  {"opaque, transparent, opaque in a row", {"##.#"}, 2},
      {"a hole in the middle", {"###", "#.#", "###"}, 4}, {"transparent corners", {".##.", "####", ".##."}, 3},
  };
  CTransparentBmp skin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = picture(c.rows);
    HRGN region = skin.BitmapToRegion(bitmap, kGreen, nullptr);
    // A picture with no opaque pixel must also answer a real, empty region; null is reserved for a
    // null bitmap, as checked after the loop.
    ASSERT_NE(region, nullptr);
    expectShape(region, static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()),
                [&](int x, int y) { return c.rows[y][x] == '#'; });
    EXPECT_EQ(rectangles(region).size(), c.runs);
    ::DeleteObject(region);
    ::DeleteObject(bitmap);
  }
  EXPECT_EQ(skin.BitmapToRegion(nullptr, kGreen, nullptr), nullptr);
}

TEST(CTransparentBmpTest, AChequerboardOfManyRunsGivesTheUnionOfAllOfThem) {
  // 5000 single-pixel runs: more than one batch of rectangles.
  std::vector<std::string> rows(100, std::string(100, '.'));
  // Opaque pixels touch only at their corners, so no two runs can merge, neither along a row nor
  // from one row to the next: 50 in each of 100 rows stay 5000 rectangles.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x + y) % 2 == 0) rows[y][x] = '#';
  HBITMAP bitmap = picture(rows);
  CTransparentBmp skin;
  HRGN region = skin.BitmapToRegion(bitmap, kGreen, nullptr);
  expectShape(region, 100, 100, [](int x, int y) { return (x + y) % 2 == 0; });
  ::DeleteObject(region);
  ::DeleteObject(bitmap);
}

// An 8-bit picture of the same rows: '.' green, '#' red, '+' a green one
// step off the transparent one, '*' an index past the table (black).
HBITMAP palettePicture(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  // BITMAPINFO declares a single colour entry; this struct has the same layout with room for 256,
  // which is why it can be cast for CreateDIBSection.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  // The positive height stores the bottom row first. The 3 is the number of colours in use, so
  // index 7, written for '*', lies past the table.
  info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 8, BI_RGB, 0, 0, 0, 3, 0};
  // RGBQUAD lists blue, green, red, reserved, so {0, 0, 255, 0} is red and {0, 254, 0, 0} is the
  // green that is one step too dark.
  info.colors[0] = RGBQUAD{0, 255, 0, 0};
  info.colors[1] = RGBQUAD{0, 0, 255, 0};
  info.colors[2] = RGBQUAD{0, 254, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap =
      ::CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  // DIB rows are padded to a multiple of four bytes: a width of 6 gives (6 + 3) & ~3 = 8. Indexing
  // by width alone would shear every row after the first.
  const int stride = (width + 3) & ~3;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[y][x];
      // String row 0 goes to the last row in memory, height - 1, because the picture is stored
      // bottom-up.
      static_cast<BYTE*>(bits)[(height - 1 - y) * stride + x] = c == '.' ? 0 : c == '#' ? 1 : c == '+' ? 2 : 7;
    }
  return bitmap;
}

// A 24-bit picture of the same rows ('+' off-green), rows bottom-up.
HBITMAP rgbPicture(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Three bytes a pixel, rounded up to four: 3 pixels take 9 bytes and a stride of 12, and a
  // single pixel takes 3 bytes and a stride of 4.
  const int stride = (width * 3 + 3) & ~3;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[y][x];
      BYTE* pixel = static_cast<BYTE*>(bits) + (height - 1 - y) * stride + 3 * x;
      // The bytes lie blue, green, red, so '#' is blue here rather than red, and '*' becomes
      // black. For the shape only the difference from the see-through green counts, so both are
      // opaque.
      pixel[0] = c == '#' ? 255 : 0;
      pixel[1] = c == '.' ? 255 : c == '+' ? 254 : 0;
      pixel[2] = 0;
    }
  return bitmap;
}

// The 32-bit picture's pixels in a device bitmap ('+' red).
HBITMAP devicePicture(const std::vector<std::string>& rows) {
  HBITMAP section = picture(rows);
  BITMAP size{};
  ::GetObjectA(section, sizeof size, &size);
  // CreateBitmap makes a device-dependent bitmap without directly addressable bits, unlike the DIB
  // sections of the other helpers, so its pixels have to arrive by BitBlt and the region code has
  // to fetch them another way.
  HBITMAP bitmap = ::CreateBitmap(size.bmWidth, size.bmHeight, 1, 32, nullptr);
  HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
  // The previous bitmaps are kept and selected back before the contexts go: a bitmap still
  // selected into a context cannot be deleted, and the caller needs this one free to select into a
  // context of its own.
  HGDIOBJ a = ::SelectObject(from, section), b = ::SelectObject(to, bitmap);
  ::BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
  ::SelectObject(from, a);
  ::SelectObject(to, b);
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::DeleteObject(section);
  return bitmap;
}

// The region the picture's opaque pixels make one by one.
HRGN pixelByPixel(const std::vector<std::string>& rows) {
  // CombineRgn needs an existing region as its destination, so the union starts from an empty one;
  // for a picture of '.' alone it stays that way.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      if (rows[y][x] == '.') continue;
      // The right and bottom edges of a region rectangle are exclusive, so x + 1 and y + 1 enclose
      // exactly one pixel.
      HRGN pixel = ::CreateRectRgn(x, y, x + 1, y + 1);
      ::CombineRgn(region, region, pixel, RGN_OR);
      ::DeleteObject(pixel);
    }
  return region;
}

TEST(CTransparentBmpTest, ARegionFromRunsEqualsTheRegionOfItsPixelsOneByOne) {
  std::vector<std::string> chequer(70, std::string(70, '.'));  // 2450 runs: past one batch
  // Starting at y % 2 shifts every other row by one: each of the 70 rows holds 35 single pixels,
  // 70 * 35 = 2450.
  for (int y = 0; y < 70; ++y)
    for (int x = y % 2; x < 70; x += 2) chequer[y][x] = '#';
  struct Case {
    const char* name;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"see-through runs at both edges", {"..###..", ".#####.", "..###.."}},
      {"one-pixel runs", {"#.#.#.#", ".#.#.#.", "#.#.#.#"}},
      {"whole see-through rows at the top, middle and bottom", {"......", "##..##", "......", ".####.", "......"}},
      {"a one-pixel picture", {"#"}},
      {"an opaque column at each edge", {"#....#", "#....#", "#....#"}},
      {"a colour one step off the see-through one is opaque", {".+.", "+++", ".+."}},
      {"an index past the table is opaque", {".*.", "*#*"}},
      {"a chequerboard", chequer},
  };
  CTransparentBmp skin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built once per case and compared with the region of all four bitmap formats, so the formats
    // are also held equal to one another.
    HRGN expected = pixelByPixel(c.rows);
    // '+' is red in the 32-bit pictures and off-green in the 8- and 24-bit
    // ones: opaque in all.
    for (HBITMAP bitmap : {picture(c.rows), palettePicture(c.rows), rgbPicture(c.rows), devicePicture(c.rows)}) {
      HRGN region = skin.BitmapToRegion(bitmap, kGreen, nullptr);
      ASSERT_NE(region, nullptr);
      // EqualRgn compares the area covered, not the way it was put together, so a union of batches
      // may equal one built pixel by pixel.
      EXPECT_TRUE(::EqualRgn(region, expected));
      ::DeleteObject(region);
      ::DeleteObject(bitmap);
    }
    ::DeleteObject(expected);
  }
}

TEST(CTransparentBmpTest, TheAlphaByteOfAPixelDoesNotMakeItOpaque) {
  HBITMAP bitmap = picture({"..#", "#.."});
  BITMAP info{};
  ::GetObjectA(bitmap, sizeof info, &info);
  auto* pixels = static_cast<DWORD*>(info.bmBits);
  // The 3 x 2 picture has 6 pixels without padding. Green turns from 0x0000FF00 into 0xFF00FF00,
  // which must still match the see-through colour although the whole DWORD differs.
  for (int i = 0; i < 6; ++i) pixels[i] |= 0xFF000000u;
  CTransparentBmp skin;
  HRGN region = skin.BitmapToRegion(bitmap, kGreen, nullptr);
  expectShape(region, 3, 2, [](int x, int y) { return (x == 2 && y == 0) || (x == 0 && y == 1); });
  ::DeleteObject(region);
  ::DeleteObject(bitmap);
}

TEST(CTransparentBmpTest, ARectangleStretchesThePictureBeforeItsRegionIsTaken) {
  HBITMAP bitmap = picture({"#.", ".#"});
  CTransparentBmp skin;
  CRect size(50, 50, 54, 54);  // only the size counts
  HRGN region = skin.BitmapToRegion(bitmap, kGreen, &size);
  // Each source pixel becomes a 2 x 2 block, so the opaque ones at (0, 0) and (1, 1) fill the
  // top-left and bottom-right quarters: (3, 3) is inside, (3, 0) is not.
  expectShape(region, 4, 4, [](int x, int y) { return (x < 2) == (y < 2); });
  ::DeleteObject(region);
  ::DeleteObject(bitmap);
}

TEST(CTransparentBmpTest, LoadingGivesTheSizeAndTheRegionOfTheSkin) {
  CTransparentBmp natural;
  // The object owns this region and uses it for drawing, so the test only looks at it and never
  // deletes it.
  HRGN region = natural.LoadTransparent(kSkin, kGreen, nullptr);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(natural.ReturnWidth(), 32);
  EXPECT_EQ(natural.ReturnHeight(), 16);
  expectShape(region, 32, 16, [](int x, int y) {
    // The skin's see-through pixels are a 4 x 4 square in each corner and the single pixel (16,
    // 8); later cases choose their coordinates from this layout.
    const bool corner = (x < 4 || x >= 28) && (y < 4 || y >= 12);
    return !corner && !(x == 16 && y == 8);
  });

  CTransparentBmp stretched;
  CRect rect(0, 0, 40, 20);
  HRGN larger = stretched.LoadTransparent(kSkin, kGreen, &rect);
  EXPECT_EQ(stretched.ReturnWidth(), 40);
  EXPECT_EQ(stretched.ReturnHeight(), 20);
  RECT box{};
  // The cut corners keep the region from being a plain rectangle, while its bounding box still
  // reaches the full 40 x 20. At this scale of 1.25, (20, 2) falls on the opaque top edge between
  // two corners.
  EXPECT_EQ(::GetRgnBox(larger, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.bottom, 20);
  EXPECT_FALSE(::PtInRegion(larger, 0, 0));
  EXPECT_TRUE(::PtInRegion(larger, 20, 2));

  // A missing picture: no region, so the control never reacts to the mouse.
  CTransparentBmp missing;
  EXPECT_EQ(missing.LoadTransparent(4321, kGreen, nullptr), nullptr);
  Surface parent(40, 20, kWhite);
  // Drawing after a failed load must be harmless: the call returns and the target keeps its white.
  missing.TransBlt(parent.dc(), 0, 0, 0, 0);
  EXPECT_EQ(parent.at(10, 10), kWhite);
}

TEST(CTransparentBmpTest, APictureLoadedAgainHasTheSameShapeSizeAndLook) {
  CRect larger(0, 0, 40, 20), smaller(5, 5, 22, 14);
  // Normal and save mode, each after either: the second load takes what the
  // first kept.
  const BOOL modes[][2] = {{FALSE, FALSE}, {TRUE, TRUE}, {FALSE, TRUE}, {TRUE, FALSE}};
  for (const auto& mode : modes)
    for (CRect* rect : {static_cast<CRect*>(nullptr), &larger, &smaller}) {
      SCOPED_TRACE(testing::Message() << (rect ? rect->Width() : 0) << " save " << mode[0] << mode[1]);
      CTransparentBmp first, again;
      HRGN shape = first.LoadTransparent(kSkin, kGreen, mode[0], rect);
      HRGN shapeAgain = again.LoadTransparent(kSkin, kGreen, mode[1], rect);
      ASSERT_NE(shape, nullptr);
      ASSERT_NE(shapeAgain, nullptr);
      // Equal shapes are not enough: each object deletes its own region, so a shared handle would
      // be deleted twice.
      EXPECT_NE(shape, shapeAgain);  // each its own
      EXPECT_TRUE(::EqualRgn(shape, shapeAgain));
      EXPECT_EQ(again.ReturnWidth(), first.ReturnWidth());
      EXPECT_EQ(again.ReturnHeight(), first.ReturnHeight());
      // The largest picture, 40 x 20 drawn at (3, 2), ends at (43, 22), so 50 x 30 holds it whole
      // with a margin that is compared as well.
      Surface one(50, 30, kWhite), other(50, 30, kWhite);
      first.TransBlt(one.dc(), 3, 2, 0, 0);
      again.TransBlt(other.dc(), 3, 2, 0, 0);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(other.at(x, y), one.at(x, y)) << x << "," << y;
      // A window taking one region as its shape leaves the other's alone.
      ::DeleteObject(first.DetachRgn());
      // (12, 2) lies on the opaque top edge at all three sizes, 32 x 16, 40 x 20 and 17 x 9, so
      // one point serves every case.
      EXPECT_TRUE(::PtInRegion(shapeAgain, 12, 2));
    }
  // Another see-through colour is another shape: red leaves the blue part.
  CTransparentBmp green, red;
  HRGN greenShape = green.LoadTransparent(kSkin, kGreen, nullptr);
  HRGN redShape = red.LoadTransparent(kSkin, kRed, nullptr);
  EXPECT_FALSE(::EqualRgn(greenShape, redShape));
  EXPECT_TRUE(::PtInRegion(redShape, 0, 0));  // a green corner is opaque now
}

TEST(CTransparentBmpTest, ObjectsOfOnePictureDrawItWholeOnThreadsAtOnce) {
  Surface reference(32, 16, kWhite);
  {
    CTransparentBmp first;  // its picture is kept for the others
    first.LoadTransparent(kSkin, kGreen, nullptr);
    first.TransBlt(reference.dc(), 0, 0, 0, 0);
  }
  std::atomic<int> ready{0};
  std::atomic<int> wrong{0};
  auto drawMany = [&] {
    CTransparentBmp skin;
    skin.LoadTransparent(kSkin, kGreen, nullptr);
    Surface own(32, 16, kWhite);
    // Each thread reports once its picture is loaded and then waits for the other, so the drawing
    // loops overlap. The 2 must match the number of threads started below, or the wait would not
    // end.
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
    for (int round = 0; round < 200; ++round) {
      // Painting the surface white again before each draw keeps a missing or partial draw from
      // being hidden by the pixels of the round before.
      own.dc()->FillSolidRect(0, 0, 32, 16, kWhite);
      skin.TransBlt(own.dc(), 0, 0, 0, 0);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
          if (own.at(x, y) != reference.at(x, y)) wrong.fetch_add(1);
    }
  };
  std::thread one(drawMany), other(drawMany);
  one.join();
  other.join();
  EXPECT_EQ(wrong.load(), 0);
  // Guards the comparison itself: if nothing had been drawn, a blank reference would equal blank
  // surfaces and the count would still be 0.
  EXPECT_EQ(reference.at(14, 0), kRed);
}

TEST(CTransparentBmpTest, AnotherModulesPictureOfTheSameNumberSizeAndTableHasItsOwnShape) {
  HMODULE other = ::LoadLibraryA("util_test_otherskin.dll");
  ASSERT_NE(other, nullptr);
  // The second round of a mode loads both after their regions were kept.
  for (const BOOL save : {FALSE, TRUE})
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << round << " save " << save);
      // Both objects end with each round, so none that loaded from the other module is alive when
      // FreeLibrary is called.
      CTransparentBmp own, others;
      // The mode is set through SetSaveBmp because the overload that takes a module has no bSave
      // parameter.
      own.SetSaveBmp(save);
      others.SetSaveBmp(save);
      HRGN ownShape = own.LoadTransparent(kSkin, kGreen, nullptr);
      HRGN otherShape = others.LoadTransparent(other, kSkin, kGreen, nullptr);
      ASSERT_NE(ownShape, nullptr);
      ASSERT_NE(otherShape, nullptr);
      EXPECT_TRUE(::PtInRegion(ownShape, 20, 2));
      EXPECT_FALSE(::PtInRegion(otherShape, 20, 2));  // its see-through quarter
      EXPECT_TRUE(::PtInRegion(otherShape, 8, 8));
      Surface parent(40, 20, kWhite);
      others.TransBlt(parent.dc(), 0, 0, 0, 0);
      EXPECT_EQ(parent.at(20, 2), kWhite);
      EXPECT_EQ(parent.at(8, 8) == kWhite, false);
    }
  ::FreeLibrary(other);
}

TEST(CTransparentBmpTest, DrawingLeavesTheParentVisibleThroughTransparentPixels) {
  for (const BOOL save : {FALSE, TRUE}) {
    SCOPED_TRACE(save ? "save mode" : "normal mode");
    Surface parent(60, 40, kWhite);
    CTransparentBmp skin;
    skin.LoadTransparent(kSkin, kGreen, save, nullptr);
    // Drawn at (10, 20), the picture covers x 10 to 41 and y 20 to 35. Target (26, 28) is
    // therefore its hole at (16, 8), (14, 20) the first pixel right of the corner, (20, 25) its
    // blue (10, 5), and x = 42 the first column beyond it.
    skin.TransBlt(parent.dc(), 10, 20, 0, 0);
    EXPECT_EQ(parent.at(10, 20), kWhite);  // a transparent corner
    EXPECT_EQ(parent.at(26, 28), kWhite);  // the hole
    EXPECT_EQ(parent.at(14, 20), kRed);
    EXPECT_EQ(parent.at(20, 25), kBlue);
    EXPECT_EQ(parent.at(9, 25), kWhite);  // outside the picture
    EXPECT_EQ(parent.at(42, 25), kWhite);
  }
}

TEST(CTransparentBmpTest, ADrawChangesOnlyThePicturesPixelsInsideTheTargetsClipAndLeavesItsSettingsAsTheyWere) {
  Surface reference(32, 16, kWhite);  // the picture as it shows with nothing set
  CTransparentBmp plain;
  const HRGN shape = plain.LoadTransparent(kSkin, kGreen, nullptr);
  plain.TransBlt(reference.dc(), 0, 0, 0, 0);
  struct Case {
    const char* name;
    POINT origin;  // the target's window origin
    RECT clip;     // the target's clip, in its device pixels; empty: none
    int cx, cy;
  };
  const Case cases[] = {
      {"nothing set", {0, 0}, {}, 0, 0},
      {"a window origin", {-7, -3}, {}, 0, 0},
      {"a clip of the target", {0, 0}, {0, 0, 30, 30}, 0, 0},
      {"an origin and a clip", {5, 4}, {12, 18, 40, 30}, 0, 0},
      {"stretched past its block", {0, 0}, {}, 64, 32},
  };
  for (const BOOL save : {FALSE, TRUE})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", save mode" : ", normal mode"));
      Surface target(60, 40, kBlack);
      HDC dc = *target.dc();
      ::SetWindowOrgEx(dc, c.origin.x, c.origin.y, nullptr);
      HRGN clip = ::CreateRectRgnIndirect(&c.clip);
      // SelectClipRgn works on a copy, so `clip` stays the test's own and can be compared with the
      // clip found after the draw. An empty rectangle leaves the target without a clip.
      if (!::IsRectEmpty(&c.clip)) ::SelectClipRgn(dc, clip);
      ::SetStretchBltMode(dc, HALFTONE);
      CTransparentBmp skin;
      skin.LoadTransparent(kSkin, kGreen, save, nullptr);
      skin.TransBlt(target.dc(), 10, 20, c.cx, c.cy);

      POINT origin{};
      ::GetWindowOrgEx(dc, &origin);
      EXPECT_EQ(origin.x, c.origin.x);
      EXPECT_EQ(origin.y, c.origin.y);
      EXPECT_EQ(::GetStretchBltMode(dc), HALFTONE);
      HRGN after = ::CreateRectRgn(0, 0, 0, 0);
      // GetClipRgn answers 0 when the context has no clip and 1 when it has one. TransBlt must
      // therefore bring back the absence of a clip as well, not leave one that covers everything.
      if (::IsRectEmpty(&c.clip)) EXPECT_EQ(::GetClipRgn(dc, after), 0);
      else EXPECT_TRUE(::GetClipRgn(dc, after) == 1 && ::EqualRgn(after, clip));
      ::DeleteObject(after);
      ::DeleteObject(clip);

      ::SetWindowOrgEx(dc, 0, 0, nullptr);
      ::SelectClipRgn(dc, nullptr);
      const int scale = c.cx ? 2 : 1;
      // A device pixel is the logical position minus the window origin: with origin (5, 4) the
      // picture drawn at (10, 20) lands at (5, 16), with (-7, -3) at (17, 23).
      const POINT at{10 - c.origin.x, 20 - c.origin.y};  // where the picture's corner lands
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
          const int px = x - at.x, py = y - at.y;
          const bool inClip = ::IsRectEmpty(&c.clip) || ::PtInRect(&c.clip, POINT{x, y});
          // The shape is tested at the picture's own size even when it is stretched: TransBlt
          // enlarges the picture but neither the region nor the 32 x 16 block.
          const bool drawn = inClip && px >= 0 && py >= 0 && px < 32 && py < 16 && ::PtInRegion(shape, px, py);
          if (!drawn) {
            ASSERT_EQ(target.at(x, y), kBlack) << x << "," << y;
          } else if (::PtInRegion(shape, px / scale, py / scale)) {
            ASSERT_EQ(target.at(x, y), reference.at(px / scale, py / scale)) << x << "," << y;
          }
        }
    }
}

TEST(CTransparentBmpTest, SaveModeRepeatsItsFirstCompositionUntilOverlapIsSet) {
  Surface parent(40, 20, kWhite);
  CTransparentBmp skin;
  skin.LoadTransparent(kSkin, kGreen, TRUE, nullptr);
  skin.TransBlt(parent.dc(), 0, 0, 0, 0);
  parent.dc()->FillSolidRect(0, 0, 40, 20, kBlack);
  skin.TransBlt(parent.dc(), 0, 0, 0, 0);
  EXPECT_EQ(parent.at(0, 0), kWhite);  // the first background, kept
  EXPECT_EQ(parent.at(8, 8), kRed);

  // The repeated block copy has just put the white corner back on the black surface. The next draw
  // thus composes over white and looks the same; only after another black fill can a fresh
  // composition be told from the kept one.
  skin.SetOverlap(TRUE);
  skin.TransBlt(parent.dc(), 0, 0, 0, 0);
  EXPECT_EQ(parent.at(0, 0), kWhite);  // composed again over what is there now
  parent.dc()->FillSolidRect(0, 0, 40, 20, kBlack);
  skin.TransBlt(parent.dc(), 0, 0, 0, 0);
  EXPECT_EQ(parent.at(0, 0), kBlack);
}

TEST(CTransparentBmpTest, AGivenBackgroundReplacesWhatIsUnderThePicture) {
  Surface source(40, 30, kBlue);
  Surface parent(40, 30, kWhite);
  CTransparentBmp skin;
  skin.LoadTransparent(kSkin, kGreen, TRUE, nullptr);
  CRect place(5, 10, 37, 26);
  // The background is given after the load and before the first draw, because save mode composes
  // once and would repeat a picture made without it. `place` is 32 x 16, so it covers the whole
  // picture.
  skin.SetBkgnd(source.dc(), &place);
  skin.TransBlt(parent.dc(), 5, 10, 0, 0);
  EXPECT_EQ(parent.at(5, 10), kBlue);  // a corner shows the given background
  EXPECT_EQ(parent.at(12, 12), kRed);

  CTransparentBmp normal;  // without save mode a background is not kept
  normal.LoadTransparent(kSkin, kGreen, nullptr);
  normal.SetBkgnd(source.dc(), &place);
  normal.TransBlt(parent.dc(), 0, 0, 0, 0);
  EXPECT_EQ(parent.at(0, 0), kWhite);
}

// The background given for the picture's left part only: under the rest's
// see-through pixels the picture itself shows, whether or not another
// object kept the picture before.
TEST(CTransparentBmpTest, ABackgroundGivenForPartOfThePictureLeavesThePictureUnderTheRest) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Surface source(40, 30, kBlue);
    Surface parent(40, 30, kWhite);
    CTransparentBmp skin;
    skin.LoadTransparent(kSkin, kGreen, TRUE, nullptr);
    // Only columns 0 to 9 get a background. (30, 1) lies in the top right corner, beyond it, while
    // (12, 12) is also beyond it but opaque and so red in any case.
    CRect place(0, 0, 10, 16);
    skin.SetBkgnd(source.dc(), &place);
    skin.TransBlt(parent.dc(), 0, 0, 0, 0);
    EXPECT_EQ(parent.at(1, 1), kBlue);    // a corner inside the given part
    EXPECT_EQ(parent.at(30, 1), kGreen);  // a corner outside it: the picture's own pixel
    EXPECT_EQ(parent.at(12, 12), kRed);
  }
}

TEST(CTransparentBmpTest, AStretchAndAClipRegionShapeWhatIsDrawn) {
  Surface parent(40, 20, kWhite);
  CTransparentBmp skin;
  skin.LoadTransparent(kSkin, kGreen, nullptr);
  HRGN leftHalf = ::CreateRectRgn(0, 0, 16, 16);
  // The clip is in the picture's own coordinates and is combined with the shape. (20, 8) is opaque
  // in the skin, so its staying white below comes from the clip alone.
  skin.SetClipRgn(leftHalf);
  ::DeleteObject(leftHalf);  // the object keeps its own combination
  skin.TransBlt(parent.dc(), 0, 0, 0, 0);
  EXPECT_EQ(parent.at(8, 8), kRed);
  EXPECT_EQ(parent.at(20, 8), kWhite);

  Surface small(40, 20, kWhite);
  CTransparentBmp half;
  half.LoadTransparent(kSkin, kGreen, nullptr);
  // The region keeps its 32 x 16 size, so (20, 8) is not clipped away; it stays white because the
  // block was composed from the target's pixels there, outside the 16 x 8 stretch.
  half.TransBlt(small.dc(), 0, 0, 16, 8);  // stretched to half size inside the 32 x 16 block
  EXPECT_EQ(small.at(6, 6), kRed);         // (12, 12) of the picture
  EXPECT_EQ(small.at(20, 8), kWhite);      // the rest of the block shows what was there
}

TEST(CTransparentBmpTest, PaletteModeDrawsTheSamePixelsAndGivesTheContextItsPaletteBack) {
  for (const char* bits : {"32", "8"}) {
    SCOPED_TRACE(bits);
    platform::setRootSetting("displaybits", bits);
    Surface parent(40, 20, kWhite);
    // The handle is only remembered for comparison and still belongs to the context. Finding the
    // same one after the draw shows that no palette of the object stayed selected.
    const HGDIOBJ before = ::GetCurrentObject(*parent.dc(), OBJ_PAL);
    CTransparentBmp skin;
    skin.LoadTransparent(kSkin, kGreen, nullptr);
    skin.TransBlt(parent.dc(), 0, 0, 0, 0);
    EXPECT_EQ(parent.at(0, 0), kWhite);
    EXPECT_EQ(parent.at(8, 8), kRed);
    EXPECT_EQ(parent.at(10, 5), kBlue);
    EXPECT_EQ(::GetCurrentObject(*parent.dc(), OBJ_PAL), before);
  }
}

TEST(CTransparentBmpTest, ADetachedRegionOutlivesThePictureForItsNewOwner) {
  // Declared outside the block so that the handle is still at hand once the object's destructor
  // has run.
  HRGN region = nullptr;
  {
    CTransparentBmp skin;
    HRGN shown = skin.LoadTransparent(kSkin, kGreen, nullptr);
    region = skin.DetachRgn();
    // DetachRgn passes on the very handle that LoadTransparent answered, not a copy, so hit tests
    // and window shape refer to one region.
    EXPECT_EQ(region, shown);
  }
  EXPECT_FALSE(::PtInRegion(region, 0, 0));
  EXPECT_TRUE(::PtInRegion(region, 8, 8));
  // DeleteObject succeeds only on a valid handle, so this also shows that the destructor had left
  // the detached region alone.
  EXPECT_TRUE(::DeleteObject(region));  // deleted once, by its new owner
}

}  // namespace

}  // namespace transparent_bmp_test
