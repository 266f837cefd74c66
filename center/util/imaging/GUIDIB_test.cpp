/*
 * Tests how CGUIDIB turns packed DIBs into bitmaps, scales, rotates and centres them, and reports
 * sizes in pixels, inches and bytes. A test describes a picture as a function from x and y to a
 * colour, makeDib writes it into a global block, and CGUIDIB turns that block into bitmaps, which
 * are checked by size and by sampled pixels. The samples sit away from colour edges or allow a
 * tolerance where scaling may blend neighbours. The fixture provides the device context and screen
 * used for drawing, and puts the layer's image byte limit back after each of its tests. The
 * geometry tests need no DIB and use the plain TEST macro. Each test frees the blocks it makes.
 */
#include "center/util/imaging/GUIDIB.h"
#include "center/util/imaging/testing/ImagingTesting.h"

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using center::util::testing::pixelOf;

using Painter = std::function<COLORREF(int x, int y)>;

// A packed DIB in a global block: header, `table` entries (biClrUsed says
// how many when `clrUsed`), the masks for BI_BITFIELDS, then the rows.
// Pixels come from `paint` (x, y from the top) through `encode`, which
// writes one pixel of the depth into its row.
struct DibShape {
  int width;
  int height;  // negative: top-down
  WORD bits;
  DWORD compression = BI_RGB;
  // Doubles as the palette for encodePixel, which finds an index by matching the colour. At 24
  // bits the entries only take up room before the rows.
  std::vector<RGBQUAD> table;
  // When false, biClrUsed is written as 0, which in a DIB means a full table for the depth. An
  // indexed shape must then supply all its entries, two for 1 bit.
  bool clrUsed = false;
  // 3780 per metre is about 96 per inch (3780 * 0.0254 = 96.01). Zero stands for a DIB that
  // records no resolution.
  LONG pelsPerMeter = 3780;
};

// Indexed pixels are merged into their byte with OR, so the row must start zeroed and each pixel
// may be written only once. A colour that is not in the table falls back to index 0, and of
// duplicate entries the last one wins.
void encodePixel(BYTE* row, int x, WORD bits, const std::vector<RGBQUAD>& table, COLORREF colour) {
  const BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  if (bits <= 8) {
    int index = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].rgbRed == r && table[i].rgbGreen == g && table[i].rgbBlue == b) index = static_cast<int>(i);
    }
    const int perByte = 8 / bits;
    // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 shifts by 4 and x =
    // 1 by 0; at 1 bit, x = 0 shifts by 7.
    const int shift = (perByte - 1 - x % perByte) * bits;
    row[x / perByte] = static_cast<BYTE>(row[x / perByte] | (index << shift));
  } else if (bits == 24) {
    // A 24-bit DIB stores its pixels as blue, green, red, the reverse of the order in the RGB
    // macro.
    row[x * 3] = b;
    row[x * 3 + 1] = g;
    row[x * 3 + 2] = r;
  } else if (bits == 32) {
    // Masks red 0x00FF0000, green 0x0000FF00, blue 0x000000FF.
    const DWORD value = (DWORD{r} << 16) | (DWORD{g} << 8) | b;
    std::memcpy(row + x * 4, &value, 4);
  } else if (bits == 16) {
    // 5-6-5 masks.
    const WORD value = static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    // The test colours lose nothing in the narrowing, since 0 and 255 map to the two ends of each
    // field: full red becomes 0xF800 and full green 0x07E0.
    std::memcpy(row + x * 2, &value, 2);
  }
}

DibShape rgb(int width, int height) { return {width, height, 24, BI_RGB, {}, false, 3780}; }

// The block comes back unlocked and belongs to the caller, who must release it with GlobalFree.
HGLOBAL makeDib(const DibShape& shape, const Painter& paint) {
  const int rows = std::abs(shape.height);
  // DIB rows end on a 4-byte boundary: 30 pixels at 24 bits take 92 bytes, not 90.
  const DWORD rowBytes = dibRowBytes(shape.width, shape.bits);
  const std::size_t masks = shape.compression == BI_BITFIELDS ? 12 : 0;
  // Four 8-bit colours put the rows at 40 + 16 = 56; a 32-bit shape with masks and no table puts
  // them at 40 + 12 = 52.
  const std::size_t offset = 40 + shape.table.size() * 4 + masks;
  // GHND zeroes the memory, which the OR in encodePixel depends on and which keeps the row padding
  // at zero.
  HGLOBAL block = GlobalAlloc(GHND, offset + rowBytes * rows);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = shape.width;
  header.biHeight = shape.height;
  header.biPlanes = 1;
  header.biBitCount = shape.bits;
  header.biCompression = shape.compression;
  header.biSizeImage = rowBytes * rows;
  header.biXPelsPerMeter = header.biYPelsPerMeter = shape.pelsPerMeter;
  header.biClrUsed = shape.clrUsed ? static_cast<DWORD>(shape.table.size()) : 0;
  std::memcpy(bytes, &header, 40);
  if (!shape.table.empty()) std::memcpy(bytes + 40, shape.table.data(), shape.table.size() * 4);
  if (masks != 0) {
    const DWORD values32[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const DWORD values16[3] = {0xF800, 0x07E0, 0x001F};
    // Three DWORD masks are written for 16 bits as well as 32. The mask shapes here have an empty
    // table, so the masks directly follow the 40-byte header.
    std::memcpy(bytes + 40 + shape.table.size() * 4, shape.bits == 16 ? values16 : values32, 12);
  }
  for (int y = 0; y < rows; ++y) {
    // A positive height means bottom-up storage: with 10 rows, y = 0 goes to stored row 9. The
    // painter counts y from the top either way, so the same picture can be used for both orders.
    BYTE* row = bytes + offset + rowBytes * (shape.height > 0 ? rows - 1 - y : y);
    for (int x = 0; x < shape.width; ++x) encodePixel(row, x, shape.bits, shape.table, paint(x, y));
  }
  GlobalUnlock(block);
  return block;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Red top-left, green top-right, blue bottom-left, white bottom-right.
Painter quadrants(int w, int h) {
  // The sizes are captured by value because the returned painter outlives this call.
  return [w, h](int x, int y) {
    if (y < h / 2) return x < w / 2 ? kRed : kGreen;
    return x < w / 2 ? kBlue : kWhite;
  };
}

struct Size {
  int w, h;
};

// A null or unreadable bitmap gives 0 x 0, so the caller sees a size mismatch.
Size bitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

// The tolerance applies to each channel separately and includes its limit: with 8, a channel of
// 247 still matches 255.
bool near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// COLORREF keeps red in its lowest byte, so the digits read blue, green, red: pure red prints as
// 0000FF.
std::string hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour));
  return text;
}

// The four quadrants, sampled away from their edges.
void expectQuadrants(HBITMAP bitmap, Size size, const std::string& what) {
  // On a 100 x 100 bitmap the points are the quadrant centres (25, 25), (75, 25), (25, 75) and
  // (75, 75), then (1, 1) and (98, 98). The last two show that the picture reaches the corners and
  // has no border or offset.
  const struct {
    int x, y;
    COLORREF colour;
  } points[] = {{size.w / 4, size.h / 4, kRed},
                {size.w * 3 / 4, size.h / 4, kGreen},
                {size.w / 4, size.h * 3 / 4, kBlue},
                {size.w * 3 / 4, size.h * 3 / 4, kWhite},
                {1, 1, kRed},
                {size.w - 2, size.h - 2, kWhite}};
  for (const auto& point : points) {
    const COLORREF got = pixelOf(bitmap, point.x, point.y);
    EXPECT_TRUE(near(got, point.colour, 8))
        << what << " at (" << point.x << ", " << point.y << "): " << hex(got) << " instead of " << hex(point.colour);
  }
}

// The byte limit set through the platform layer outlives the test that lowers it. TearDown also
// runs after a failed ASSERT, so restoring it here keeps a small limit from reaching later tests.
class GUIDIBTest : public center::util::testing::ScreenDcTest {
 protected:
  void TearDown() override {
    ScreenDcTest::TearDown();
    platform::setImageByteLimit(std::size_t{1} << 30);
  }
};

// The limit is on the product of the sides, and exactly 1,000,000 already counts as large: 1000 x
// 1000 and 2000 x 500 are reduced, while 999 x 1000 = 999,000 stays whole.
TEST_F(GUIDIBTest, AMillionPixelsLoadAtATenthAndFewerWhole) {
  const struct {
    int w, h;
    Size loaded;
    float scale;
  } cases[] = {{1000, 1000, {100, 100}, 0.1f}, {999, 1000, {999, 1000}, 1.0f}, {2000, 500, {200, 50}, 0.1f},
               {40, 30, {40, 30}, 1.0f}};
  for (const auto& c : cases) {
    HGLOBAL dib = makeDib(rgb(c.w, c.h), quadrants(c.w, c.h));
    CGUIDIB image;
    HBITMAP bitmap = image.CreateHBMPFromDIB(dib, &m_dc);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    ASSERT_NE(bitmap, nullptr) << what;
    const Size size = bitmapSize(bitmap);
    EXPECT_EQ(size.w, c.loaded.w) << what;
    EXPECT_EQ(size.h, c.loaded.h) << what;
    EXPECT_EQ(image.GetBitmapWidth(), c.loaded.w) << what;
    EXPECT_EQ(image.GetHeightPixels(), c.loaded.h) << what;
    EXPECT_FLOAT_EQ(image.GetLoadScale(), c.scale) << what;
    // The file size is that of the unreduced DIB as a 24-bit BMP file: its rows plus a 14-byte
    // file header and a 40-byte info header. For 40 x 30 that is 120 * 30 + 54 = 3654.
    EXPECT_EQ(image.GetFileSize(), static_cast<int>(dibRowBytes(c.w, 24)) * c.h + 54) << what;
    expectQuadrants(bitmap, size, what);
    GlobalFree(dib);
  }
}

// Rows are found after the header's own size, a short colour table and
// the masks, not at a place fixed by the depth.
TEST_F(GUIDIBTest, RowsFollowTheHeaderTheColourTableAndTheMasks) {
  // RGBQUAD lists blue first, so {0, 0, 255, 0} is red. The entries are red, green, blue and
  // white, the colours of quadrants().
  const std::vector<RGBQUAD> four = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  const std::vector<RGBQUAD> two = {{0, 0, 255, 0}, {255, 255, 255, 0}};
  // In the 24-bit case with a table the rows start at 40 + 16 = 56; a reader that skipped only the
  // header would take the palette for pixels and shift the picture. The top-down case has the same
  // expected picture as the bottom-up ones.
  const struct {
    const char* what;
    DibShape shape;
    bool twoColours;
  } cases[] = {
      {"8 bits, 4 colours used", {64, 48, 8, BI_RGB, four, true, 3780}, false},
      {"4 bits, 4 colours used", {64, 48, 4, BI_RGB, four, true, 3780}, false},
      {"1 bit, full table", {64, 48, 1, BI_RGB, two, false, 3780}, true},
      {"32 bits, masks", {64, 48, 32, BI_BITFIELDS, {}, false, 3780}, false},
      {"16 bits, 5-6-5 masks", {64, 48, 16, BI_BITFIELDS, {}, false, 3780}, false},
      {"24 bits, a table for palette screens", {64, 48, 24, BI_RGB, four, true, 3780}, false},
      {"24 bits, top-down", {64, -48, 24, BI_RGB, {}, false, 3780}, false},
  };
  for (const auto& c : cases) {
    // One bit cannot hold four colours, so this case paints a two-colour chequer: red at top left
    // and bottom right, white in the other two quarters.
    const Painter paint = c.twoColours ? Painter([](int x, int y) { return (x < 32) == (y < 24) ? kRed : kWhite; })
                                       : quadrants(64, 48);
    HGLOBAL dib = makeDib(c.shape, paint);
    CGUIDIB image;
    HBITMAP bitmap = image.CreateHBMPFromDIB(dib, &m_dc);
    ASSERT_NE(bitmap, nullptr) << c.what;
    if (c.twoColours) {
      EXPECT_EQ(pixelOf(bitmap, 5, 5), kRed) << c.what;
      EXPECT_EQ(pixelOf(bitmap, 40, 5), kWhite) << c.what;
      EXPECT_EQ(pixelOf(bitmap, 40, 40), kRed) << c.what;
    } else {
      expectQuadrants(bitmap, {64, 48}, c.what);
    }
    GlobalFree(dib);
  }
}

TEST_F(GUIDIBTest, ADibWhoseBlockLacksItsRowsOrHeaderIsRefused) {
  const struct {
    const char* what;
    std::function<void(BITMAPINFOHEADER&)> damage;
  } cases[] = {
      {"more rows than the block holds", [](BITMAPINFOHEADER& h) { h.biHeight = 4000; }},
      {"wider than the block", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; }},
      {"a colour table past the end", [](BITMAPINFOHEADER& h) { h.biBitCount = 8; h.biClrUsed = 0; h.biSize = 40 + 4000; }},
      {"a short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
      {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"an unknown depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
  };
  for (const auto& c : cases) {
    // The intact block needs 40 + 60 * 10 = 640 bytes. Each case then changes only the header, so
    // the block keeps this size while the header claims something else: 4000 rows would need
    // 240,000 bytes, and a header size of 4040 points past the end.
    HGLOBAL dib = makeDib(rgb(20, 10), quadrants(20, 10));
    c.damage(*static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)));
    GlobalUnlock(dib);
    CGUIDIB image;
    EXPECT_EQ(image.CreateHBMPFromDIB(dib, &m_dc), nullptr) << c.what;
    EXPECT_EQ(image.CreateIconHBMPFromDIB(dib, &m_dc), nullptr) << c.what;
    GlobalFree(dib);
  }
}

TEST_F(GUIDIBTest, ANullDibIsReportedInAMessageBoxAndGivesNothing) {
  platform::setRootSetting("messagebox", "ok");
  CGUIDIB image;
  EXPECT_EQ(image.CreateHBMPFromDIB(nullptr, &m_dc), nullptr);
  // Starting from 1 shows that the call itself writes the zeros.
  float w = 1, h = 1;
  image.GetDimensionsFromHGlobal(nullptr, w, h);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(h, 0.0f);
  // If no message was logged the file is missing or empty, the text stays empty and both searches
  // below fail.
  std::ifstream file(platform::rootPath() + "/user/messageboxes.log");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("DIB is NULL"), std::string::npos) << log;
  EXPECT_NE(log.find("ERROR"), std::string::npos) << log;
}

// The layer refuses one stretch of the whole picture past its image byte
// limit; bands of it fit, and make the same picture.
TEST_F(GUIDIBTest, TheBandedFallbackMakesTheSamePicture) {
  HGLOBAL dib = makeDib(rgb(1000, 1000), quadrants(1000, 1000));
  CGUIDIB whole;
  HBITMAP direct = whole.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(direct, nullptr);
  // The 24-bit picture has 3000 * 1000 = 3,000,000 bytes, above this limit of 2,000,000. The
  // direct bitmap must be made before the limit drops, as it is the reference for the comparison.
  platform::setImageByteLimit(1000 * 1000 * 2);
  CGUIDIB banded;
  HBITMAP bitmap = banded.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(bitmap, nullptr);
  const Size size = bitmapSize(bitmap);
  EXPECT_EQ(size.w, 100);
  EXPECT_EQ(size.h, 100);
  expectQuadrants(bitmap, size, "banded");
  // A step of 3 from 0 to 99 gives 34 points per axis. The allowance of 34 * 2 * 2 = 136 is two
  // grid lines of 34 points for each of the two seams, one vertical and one horizontal.
  int differing = 0;
  for (int y = 0; y < 100; y += 3) {
    for (int x = 0; x < 100; x += 3) {
      if (!near(pixelOf(bitmap, x, y), pixelOf(direct, x, y), 8)) ++differing;
    }
  }
  // Only the seams between quadrants may differ by the bands' sampling.
  EXPECT_LE(differing, 34 * 2 * 2) << "of 34 x 34 points";
  GlobalFree(dib);
}

TEST_F(GUIDIBTest, FineStripesReducedFiftyToOneComeOutEvenGrey) {
  // 5000 x 40 of one-pixel black and white columns, stretched to 100 x 40.
  HGLOBAL dib = makeDib(rgb(5000, 40), [](int x, int) { return x % 2 ? kWhite : kBlack; });
  CGUIDIB image;
  HBITMAP source = image.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(source, nullptr);
  // 5000 x 40 is 200,000 pixels, below the million at which loading reduces a picture. The stripes
  // must arrive whole, or the reduction would already have blended them before StepStretchBlt
  // runs.
  ASSERT_EQ(bitmapSize(source).w, 5000);
  HBITMAP target = CreateCompatibleBitmap(m_screen, 100, 40);
  CDC from, to;
  from.CreateCompatibleDC(&m_dc);
  to.CreateCompatibleDC(&m_dc);
  const HGDIOBJ oldFrom = from.SelectObject(source);
  const HGDIOBJ oldTo = to.SelectObject(target);
  ASSERT_TRUE(image.StepStretchBlt(&to, 0, 0, 100, 40, &from, 0, 0, 5000, 40, SRCCOPY));
  // Each target column covers 50 source columns, 25 black and 25 white, which average to about
  // 128. Picking single source columns would give pure black or white, far outside the tolerance
  // of 24.
  for (int x = 0; x < 100; x += 7) {
    const COLORREF got = to.GetPixel(x, 20);
    EXPECT_TRUE(near(got, RGB(128, 128, 128), 24)) << "column " << x << ": " << hex(got);
  }
  EXPECT_FALSE(image.StepStretchBlt(&to, 0, 0, 0, 40, &from, 0, 0, 5000, 40, SRCCOPY)) << "a zero size draws nothing";
  // The old objects go back first because a bitmap still selected into a device context cannot be
  // deleted.
  from.SelectObject(oldFrom);
  to.SelectObject(oldTo);
  DeleteObject(target);
  GlobalFree(dib);
}

TEST_F(GUIDIBTest, IconsKeepTheAspectCentredOnWhite) {
  const struct {
    int w, h;
    // Right and bottom are exclusive, as usual for a RECT, so the last picture pixel is at right -
    // 1. For 300 x 200 the height is 200 * 100 / 300 = 66, leaving (100 - 66) / 2 = 17 rows above.
    // The 50 x 50 case shows that small pictures are enlarged.
    RECT picture;  // where the picture lies in the 100 x 100 icon
  } cases[] = {{300, 200, {0, 17, 100, 83}}, {200, 300, {17, 0, 83, 100}}, {50, 50, {0, 0, 100, 100}}};
  for (const auto& c : cases) {
    HGLOBAL dib = makeDib(rgb(c.w, c.h), [](int, int) { return kRed; });
    CGUIDIB image;
    HBITMAP icon = image.CreateIconHBMPFromDIB(dib, &m_dc);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    ASSERT_NE(icon, nullptr) << what;
    EXPECT_EQ(bitmapSize(icon).w, 100);
    EXPECT_EQ(bitmapSize(icon).h, 100);
    const RECT& r = c.picture;
    EXPECT_EQ(pixelOf(icon, r.left, r.top), kRed) << what;
    EXPECT_EQ(pixelOf(icon, r.right - 1, r.bottom - 1), kRed) << what;
    // The bars are checked on the pixels that touch the picture, so a shift or size error of a
    // single pixel shows up.
    if (r.top > 0) {
      EXPECT_EQ(pixelOf(icon, 50, r.top - 1), kWhite) << what;
      EXPECT_EQ(pixelOf(icon, 50, r.bottom), kWhite) << what;
    }
    if (r.left > 0) {
      EXPECT_EQ(pixelOf(icon, r.left - 1, 50), kWhite) << what;
      EXPECT_EQ(pixelOf(icon, r.right, 50), kWhite) << what;
    }
    GlobalFree(dib);
  }
}

// 1 means the width limits the fit and 2 the height. Equal aspects count as 1, as with 100 x 150
// in 200 x 300; one pixel less width, 99 x 150, tips it to 2. A zero height gives 1.
TEST(GUIDIBGeometryTest, TheConstrainingEdgeOfAFit) {
  const struct {
    int w, h, boxW, boxH, edge;
  } cases[] = {{400, 300, 200, 200, 1}, {300, 400, 200, 200, 2}, {200, 200, 200, 200, 1},
               {100, 150, 200, 300, 1}, {99, 150, 200, 300, 2},  {50, 0, 10, 10, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(CGUIDIB::FindConstrainingEdge(c.w, c.h, c.boxW, c.boxH), c.edge)
        << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
  }
}

TEST(GUIDIBGeometryTest, PaperSizesAndTextsOfSizes) {
  const struct {
    // Code 999 stands for one the class does not know, which falls back to 8.5 x 11, the same as
    // code 1.
    unsigned long code;
    float w, h;
  } papers[] = {{1, 8.5f, 11}, {5, 8.5f, 14}, {9, 8.2677f, 11.6929f}, {258, 4, 6}, {307, 5, 7}, {999, 8.5f, 11}};
  for (const auto& paper : papers) {
    CGUIDIB image;
    image.SetPaperSize(paper.code);
    float w = 0, h = 0;
    image.GetPaperWH(&w, &h);
    EXPECT_FLOAT_EQ(w, paper.w) << paper.code;
    EXPECT_FLOAT_EQ(h, paper.h) << paper.code;
  }
  const struct {
    // The expected size is width * height * resolution squared * bytes per pixel, with 3 bytes for
    // colour type 0 and 1 for type 1. So 512 * 1 * 3 = 1536 bytes is 1.500 KB, and 1024 * 1024 * 3
    // is 3.000 MB. Type 3 gives an empty text.
    int colorType, resolution;
    float w, h;
    const char* text;
  } sizes[] = {{0, 1, 512, 1, "1.500 KB"}, {1, 1, 100, 1, "100.000 bytes"}, {0, 1024, 1, 1, "3.000 MB"},
               {3, 300, 1, 1, ""}};
  for (const auto& size : sizes) {
    CGUIDIB image;
    image.SetDimensions(size.w, size.h);
    image.UpdateFileSize(size.colorType, size.resolution);
    EXPECT_EQ(std::string(image.GetSizeString()), size.text);
  }
  CGUIDIB image;
  image.SetDimensions(8.5f, 11.0f);
  EXPECT_EQ(std::string(image.GetDimensionsString()), "8.5 x 11.0 inches");
}

TEST_F(GUIDIBTest, CenterBltCentresANarrowImageAndCutsAWideOneAroundItsMiddle) {
  // Source: 40 x 20, columns 0-9 red, 10-29 green, 30-39 blue.
  HGLOBAL dib = makeDib(rgb(40, 20), [](int x, int) { return x < 10 ? kRed : x < 30 ? kGreen : kBlue; });
  CGUIDIB image;
  HBITMAP source = image.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(source, nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(m_screen, 60, 20);
  CDC from, to;
  from.CreateCompatibleDC(&m_dc);
  to.CreateCompatibleDC(&m_dc);
  const HGDIOBJ oldFrom = from.SelectObject(source);
  const HGDIOBJ oldTo = to.SelectObject(canvas);
  // Narrower than the canvas: (60 - 40) / 2 = 10 white on each side.
  ASSERT_TRUE(image.CenterBlt(&to, &from, 60, 20, 40, 20, 0, 0, 40, 20));
  // Columns 9 and 10, then 49 and 50, straddle the two edges of the picture. Nothing else paints
  // this canvas, so the white margins have to come from CenterBlt itself.
  EXPECT_EQ(to.GetPixel(9, 10), kWhite);
  EXPECT_EQ(to.GetPixel(10, 10), kRed);
  EXPECT_EQ(to.GetPixel(49, 10), kBlue);
  EXPECT_EQ(to.GetPixel(50, 10), kWhite);
  // Wider than a 20-pixel canvas: the middle 20 columns (10-29), all green.
  ASSERT_TRUE(image.CenterBlt(&to, &from, 20, 20, 40, 20, 0, 0, 40, 20));
  EXPECT_EQ(to.GetPixel(0, 10), kGreen);
  EXPECT_EQ(to.GetPixel(19, 10), kGreen);
  from.SelectObject(oldFrom);
  to.SelectObject(oldTo);
  DeleteObject(canvas);
  GlobalFree(dib);
}

TEST_F(GUIDIBTest, APaperModePreviewOfLetterIsA400By521Canvas) {
  HGLOBAL dib = makeDib(rgb(85, 110), [](int, int) { return kBlue; });
  CGUIDIB image;
  ASSERT_NE(image.CreateHBMPFromDIB(dib, &m_dc), nullptr);
  image.SetPaperSize(1);
  // The paper size and preview size are set before ScaleHBMP because the paper-mode canvas is
  // checked against them. In that call the third argument asks for a fit and the sixth for paper
  // mode.
  image.SetPreviewWidth(425);
  image.SetPreviewHeight(585);
  HBITMAP preview = image.ScaleHBMP(200, 300, 1, 0, 0, 1, 0, 0, 0);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(bitmapSize(preview).w, 400);
  EXPECT_EQ(bitmapSize(preview).h, 521);
  EXPECT_EQ(image.GetCanvasWidth(), 400);
  EXPECT_EQ(image.GetCanvasHeight(), 521);
  // Fitted: 85 x 110 into 200 x 300 is width-constrained, 200 x 258.
  EXPECT_EQ(image.GetOutputWidth(), 200);
  // 200 * 110 / 85 = 258.8, cut down to 258. Centred on the 400-wide canvas the picture covers
  // columns 100 to 299, so x = 50 below lies in the white margin.
  EXPECT_EQ(image.GetOutputHeight(), 258);
  EXPECT_EQ(pixelOf(preview, 200, 260), kBlue) << "centred on the canvas";
  EXPECT_EQ(pixelOf(preview, 50, 260), kWhite);
  EXPECT_EQ(image.ScaleHBMP(0, 300, 1, 0, 0, 1, 0, 0, 0), nullptr) << "a zero size gives nothing";
  GlobalFree(dib);
}

TEST_F(GUIDIBTest, ScalingFitsCropsAndCutsTheSelection) {
  HGLOBAL dib = makeDib(rgb(200, 100), quadrants(200, 100));
  CGUIDIB image;
  // The reference frame is the 200 x 100 preview.
  HBITMAP preview = image.ScaleDIBToHBMP(dib, &m_dc, 100, 100, 0, 0, 200, 100, 0, 0);
  ASSERT_NE(preview, nullptr);
  expectQuadrants(preview, {200, 100}, "preview");
  const struct {
    const char* what;
    int cx, cy, fit, crop;
    Size out;
  } cases[] = {{"stretched", 50, 50, 0, 0, {50, 50}},
               {"fitted", 50, 50, 1, 0, {50, 25}},
               {"fitted and cropped", 50, 50, 1, 1, {50, 50}}};
  for (const auto& c : cases) {
    // Fitting 200 x 100 into 50 x 50 is limited by the width and gives 50 x 25. With cropping, the
    // sides are trimmed first so that the picture fills the whole box.
    HBITMAP scaled = image.ScaleHBMP(c.cx, c.cy, c.fit, 0, 0, 0, c.crop, 0, 0);
    ASSERT_NE(scaled, nullptr) << c.what;
    EXPECT_EQ(bitmapSize(scaled).w, c.out.w) << c.what;
    EXPECT_EQ(bitmapSize(scaled).h, c.out.h) << c.what;
  }
  // Cropped to a square: the middle 100 columns, red and green on top.
  HBITMAP square = image.ScaleHBMP(50, 50, 1, 0, 0, 0, 1, 0, 0);
  // The middle 100 columns run from 50 to 149 and the colours still change at 100, so at half
  // scale red fills the top left 25 x 25 pixels.
  EXPECT_EQ(pixelOf(square, 10, 10), kRed);
  EXPECT_EQ(pixelOf(square, 40, 40), kWhite);
  // The selection of the top-right quadrant, in reference pixels.
  image.ApplySelectionAreaToBmp(100, 0, 100, 50);
  // The selection set just above persists in the object and narrows this call's source to the
  // green quadrant, although the call passes no rectangle.
  HBITMAP selected = image.ScaleHBMP(40, 20, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(near(pixelOf(selected, 20, 10), kGreen, 8)) << hex(pixelOf(selected, 20, 10));
  HBITMAP cut = image.GetSelectedRectHBMP(CRect(0, 50, 100, 100));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(bitmapSize(cut).w, 100);
  EXPECT_EQ(bitmapSize(cut).h, 50);
  EXPECT_EQ(pixelOf(cut, 50, 25), kBlue);
  // The cut bitmap is the caller's to delete, unlike the scaled ones above, which the test leaves
  // to the object.
  DeleteObject(cut);
  // Half the selection's size at preview scale.
  HBITMAP half = image.ScaleHBMPToPercentage(50, 0, 0, 0, 0, 0);
  // The selection is 100 x 50 reference pixels, so 50 percent is 50 x 25.
  EXPECT_EQ(bitmapSize(half).w, 50);
  EXPECT_EQ(bitmapSize(half).h, 25);
  GlobalFree(dib);
}

TEST_F(GUIDIBTest, PhysicalSizeUsesTheDibsResolutionAndNinetySixWithoutOne) {
  const struct {
    LONG pelsPerMeter;
    // Both cases come to about 2.083 inches, since 96 / 0.0254 = 3779.5 per metre is almost the
    // 3780 of the first. The factor here is the exact 39.37 inches to the metre, not the 40 used
    // for the physical-size preview.
    float inchesW;
  } cases[] = {{3780, 200 / 3780.0f * 39.37f}, {0, 200 / (96 / 0.0254f) * 39.37f}};
  for (const auto& c : cases) {
    DibShape shape = rgb(200, 100);
    shape.pelsPerMeter = c.pelsPerMeter;
    HGLOBAL dib = makeDib(shape, quadrants(200, 100));
    CGUIDIB image;
    float w = 0, h = 0;
    image.GetDimensionsFromHGlobal(dib, w, h);
    EXPECT_NEAR(w, c.inchesW, 0.01) << c.pelsPerMeter;
    EXPECT_NEAR(h, c.inchesW / 2, 0.01) << c.pelsPerMeter;
    GlobalFree(dib);
  }
}

// At physical size the preview shows the DIB as large as it is on the
// glass: 200 x 100 pixels at 3780 per metre are 2.12 x 1.06 inches (40 to
// the metre), 50 preview pixels an inch on a 425 x 585 preview of 8.5 x 11.7
// inches; a 14-inch bed makes the inches match the preview's aspect first.
// In original mode the picture lands in the original-size slot.
TEST_F(GUIDIBTest, PhysicalSizeAndOriginalModeScaleTheDibToThePreview) {
  const struct {
    const char* what;
    float bedW, bedH;
    LONG pelsPerMeter;
    int original, physical;
    // Sizes are cut to whole pixels: 200 / 3780 * 40 * 50 = 105.8 gives 105. On the 14-inch bed
    // the height sets the scale, 585 / 14 = 41.8 pixels an inch, so 2.116 * 41.8 = 88.4 gives 88.
    // Without physical size the picture is stretched to the full preview, whatever its aspect.
    Size out;
  } cases[] = {
      {"physical size", 8.5f, 11.7f, 3780, 0, 1, {105, 52}},
      {"physical size, no resolution (96 per inch)", 8.5f, 11.7f, 0, 0, 1, {105, 52}},
      {"physical size on a 14-inch bed, original", 8.5f, 14.0f, 3780, 1, 1, {88, 44}},
      {"the preview's size, original", 8.5f, 11.7f, 3780, 1, 0, {425, 585}},
  };
  for (const auto& c : cases) {
    DibShape shape = rgb(200, 100);
    shape.pelsPerMeter = c.pelsPerMeter;
    HGLOBAL dib = makeDib(shape, quadrants(200, 100));
    CGUIDIB image;
    HBITMAP bitmap = image.ScaleDIBToHBMP(dib, &m_dc, 100, 100, c.bedW, c.bedH, 425, 585, c.original, c.physical);
    ASSERT_NE(bitmap, nullptr) << c.what;
    EXPECT_EQ(bitmapSize(bitmap).w, c.out.w) << c.what;
    EXPECT_EQ(bitmapSize(bitmap).h, c.out.h) << c.what;
    expectQuadrants(bitmap, c.out, c.what);
    EXPECT_EQ(image.GetOriginalHBMP() == bitmap, c.original == 1) << c.what;
    if (!c.original) {
      EXPECT_EQ(image.GetOriginalHBMP(), nullptr) << c.what << ": no original-size picture";
    }
    if (c.physical) {
      EXPECT_NEAR(image.GetWIn(), 200 / 3780.0 * 40, 0.01) << c.what;
      EXPECT_NEAR(image.GetHIn(), 100 / 3780.0 * 40, 0.01) << c.what;
    }
    // The selection's frame is the preview; the inches come from the scan resolution.
    EXPECT_FLOAT_EQ(image.GetWidthInches(), 2.0f) << c.what;
    // The 8.5-inch bed spans 425 preview pixels, 0.02 inch each, so an output 105 pixels wide is
    // 2.1 inches.
    EXPECT_FLOAT_EQ(image.GetOutputWIn(), c.out.w * 8.5f / 425) << c.what;
    GlobalFree(dib);
  }
}

TEST_F(GUIDIBTest, AnAssignedCopySharesTheSourceWithoutDeletingIt) {
  HGLOBAL dib = makeDib(rgb(30, 20), quadrants(30, 20));
  CGUIDIB owner;
  HBITMAP source = owner.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(source, nullptr);
  {
    // The inner scope destroys the copy before the owner's source is checked, so a copy that
    // deleted the shared bitmap, either in its destructor or when loading a new picture, would be
    // caught.
    CGUIDIB copy;
    copy = owner;
    EXPECT_EQ(copy.GetBitmapWidth(), 30);
    copy.SetPreviewWidth(30);
    EXPECT_NE(copy.ScaleHBMP(15, 10, 0, 0, 0, 0, 0, 0, 0), nullptr);
    // A new picture in the copy leaves the shared one alone.
    ASSERT_NE(copy.CreateHBMPFromDIB(dib, &m_dc), nullptr);
  }
  // GetObjectType returns 0 for a handle that no longer names a GDI object.
  EXPECT_NE(GetObjectType(source), 0u) << "the owner's source outlives the copy";
  EXPECT_NE(owner.ScaleHBMP(15, 10, 0, 0, 0, 0, 0, 0, 0), nullptr);
  GlobalFree(dib);
}

// Turns clockwise through the imaging toolkit: a picture whose left half is
// red has it on top after a quarter turn.
TEST_F(GUIDIBTest, RotationTurnsClockwiseByHalfTurnsThroughTheToolkit) {
  HGLOBAL dib = makeDib(rgb(40, 20), [](int x, int) { return x < 20 ? kRed : kGreen; });
  CGUIDIB image;
  HBITMAP source = image.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(source, nullptr);
  const struct {
    // The angle counts half turns, so 0.5 is 90 degrees and 2.0 a full turn. Odd multiples of 0.5
    // swap the sides, 40 x 20 to 20 x 40. The red half moves from the left to the top, the right,
    // the bottom and back.
    float angle;
    Size size;
    int redX, redY, greenX, greenY;
  } cases[] = {{0.5f, {20, 40}, 10, 5, 10, 35}, {1.0f, {40, 20}, 35, 10, 5, 10}, {1.5f, {20, 40}, 10, 35, 10, 5},
               {2.0f, {40, 20}, 5, 10, 35, 10}};
  for (const auto& c : cases) {
    HBITMAP turned = image.RotateBitmap(source, c.angle);
    ASSERT_NE(turned, nullptr) << c.angle;
    EXPECT_EQ(bitmapSize(turned).w, c.size.w) << c.angle;
    EXPECT_EQ(bitmapSize(turned).h, c.size.h) << c.angle;
    EXPECT_TRUE(near(pixelOf(turned, c.redX, c.redY), kRed, 8)) << c.angle;
    EXPECT_TRUE(near(pixelOf(turned, c.greenX, c.greenY), kGreen, 8)) << c.angle;
  }
  EXPECT_NE(GetObjectType(source), 0u) << "the source stays";
  // Scaling with a quarter turn gives the turned picture, its canvas swapped
  // back to the unturned frame.
  HBITMAP scaled = image.ScaleHBMP(20, 40, 0, 0, 0.5f, 0, 0, 1, 0);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(bitmapSize(scaled).w, 20);
  EXPECT_EQ(bitmapSize(scaled).h, 40);
  EXPECT_TRUE(near(pixelOf(scaled, 10, 5), kRed, 8));
  EXPECT_EQ(image.GetCanvasWidth(), 40);
  EXPECT_EQ(image.GetCanvasHeight(), 20);
  GlobalFree(dib);
}

TEST_F(GUIDIBTest, TheGdiplusStretchDrawsTheSourceRectangleAtTheOrigin) {
  HGLOBAL dib = makeDib(rgb(40, 20), quadrants(40, 20));
  CGUIDIB image;
  HBITMAP source = image.CreateHBMPFromDIB(dib, &m_dc);
  ASSERT_NE(source, nullptr);
  HBITMAP target = CreateCompatibleBitmap(m_screen, 30, 30);
  CDC to;
  to.CreateCompatibleDC(&m_dc);
  const HGDIOBJ old = to.SelectObject(target);
  // A new bitmap has no defined content, so the black fill gives the untouched area a known colour
  // for the check at (25, 25).
  to.FillSolidRect(0, 0, 30, 30, kBlack);
  // The bottom half of the source, to 20 x 10 at the origin whatever x and y say.
  EXPECT_EQ(CGUIDIB::GDIStretchBlt(&to, 7, 7, 20, 10, &source, 0, 10, 40, 10), 0);
  // With a drawing offset of (7, 7) the point (4, 5) would still be black, so blue here proves
  // that x and y are ignored. The tolerance of 16 leaves room for interpolation.
  EXPECT_TRUE(near(to.GetPixel(4, 5), kBlue, 16)) << hex(to.GetPixel(4, 5));
  EXPECT_TRUE(near(to.GetPixel(15, 5), kWhite, 16)) << hex(to.GetPixel(15, 5));
  EXPECT_EQ(to.GetPixel(25, 25), kBlack);
  to.SelectObject(old);
  DeleteObject(target);
  GlobalFree(dib);
}

}  // namespace
