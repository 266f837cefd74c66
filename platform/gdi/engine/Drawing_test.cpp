// The engine's drawing services on small bitmaps of each format: what they
// draw, that they keep to the clip and the surface, and that they refuse
// what they cannot draw.
#include "platform/gdi/engine/ddi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::gdi::engine::BrushObject;
using platform::gdi::engine::ClipObject;
using platform::gdi::engine::PathObject;
using platform::gdi::engine::PathPoint;
using platform::gdi::engine::StringObject;
using platform::gdi::engine::XlateObject;

// A top-down bitmap surface, white.
class Surface {
 public:
  // Row 0 lies at pvScan0 because the bitmap is top-down, which is what at() counts from. The
  // erase colour has all its bits set, so every format starts white and an untouched pixel reads
  // back as 0xFFFFFF.
  Surface(LONG width, LONG height, ULONG format) {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN | BMF_USERMEM,
                                                      nullptr));
    object_ = EngLockSurface(handle_);
    RECTL all{0, 0, width, height};
    EngEraseSurface(object_, &all, 0xFFFFFFFF);
  }
  ~Surface() {
    // The lock is given back before the surface it was taken on is deleted, since object_ is of no
    // use after that.
    EngUnlockSurface(object_);
    EngDeleteSurface(handle_);
  }
  SURFOBJ* get() const { return object_; }
  // The pixel as 0x00RRGGBB (one-bit: black or white).
  std::uint32_t at(LONG x, LONG y) const {
    const BYTE* row = static_cast<const BYTE*>(object_->pvScan0) + y * object_->lDelta;
    // Rows are found through lDelta, not the width, because rows may be padded. With one bit per
    // pixel the leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x20. With 24 bits the
    // bytes lie blue, green, red.
    switch (object_->iBitmapFormat) {
      case BMF_1BPP: return (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      case BMF_24BPP: return (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
      default: {
        // The copy avoids reading a byte buffer through an integer pointer. The top byte is masked
        // off because the erase fills it as well, and white must compare equal to 0xFFFFFF in
        // every format.
        std::uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v & 0xFFFFFF;
      }
    }
  }
  // Rows as text: '#' for non-white.
  std::string picture() const {
    // Each row ends in a newline, so a failed comparison prints as a picture. Black and any colour
    // both show as '#'; tests that care which colour was drawn use at().
    std::string out;
    for (LONG y = 0; y < object_->sizlBitmap.cy; ++y) {
      for (LONG x = 0; x < object_->sizlBitmap.cx; ++x) out += at(x, y) == 0xFFFFFF ? '.' : '#';
      out += '\n';
    }
    return out;
  }

 private:
  HSURF handle_;
  SURFOBJ* object_;
};

PathObject rectanglePath(double l, double t, double r, double b) {
  // Only three edges are drawn as lines; closeFigure supplies the fourth, from (l, b) back to (l,
  // t).
  PathObject path;
  path.moveTo(PathPoint{l, t});
  path.lineTo(PathPoint{r, t});
  path.lineTo(PathPoint{r, b});
  path.lineTo(PathPoint{l, b});
  path.closeFigure();
  return path;
}

TEST(EngineDrawing, FillPathFillsThePixelCentresInsideInEveryFormat) {
  for (ULONG format : {BMF_1BPP, BMF_24BPP, BMF_32BPP}) {
    Surface surface(8, 6, format);
    // Left and top edges take in the pixels they pass through, right and bottom edges leave them
    // out: 1 to 4 covers columns 1, 2 and 3, and 1 to 3 covers rows 1 and 2.
    PathObject path = rectanglePath(1, 1, 4, 3);
    BrushObject black(0x000000);
    ASSERT_TRUE(EngFillPath(surface.get(), &path, nullptr, &black, nullptr, MIX_COPYPEN, FP_ALTERNATEMODE));
    EXPECT_EQ(surface.picture(),
              "........\n"
              ".###....\n"
              ".###....\n"
              "........\n"
              "........\n"
              "........\n")
        << "format " << format;
  }
}

TEST(EngineDrawing, ColoursKeepTheirOrderOnRgbSurfaces) {
  Surface surface(4, 4, BMF_24BPP);
  PathObject path = rectanglePath(0, 0, 4, 4);
  BrushObject red(0x0000FF);  // 0x00BBGGRR
  ASSERT_TRUE(EngFillPath(surface.get(), &path, nullptr, &red, nullptr, MIX_COPYPEN, FP_WINDINGMODE));
  // The brush has red in its low byte and at() returns it in the high one. A fill that skipped the
  // exchange would give 0x0000FF here.
  EXPECT_EQ(surface.at(2, 2), 0xFF0000u);
}

TEST(EngineDrawing, DrawingKeepsToTheClipAndTheSurface) {
  Surface surface(8, 4, BMF_24BPP);
  // The path passes the surface on all sides, so the clip alone decides the picture. Its
  // rectangles leave out their right and bottom edges: {5, 2, 7, 3} is columns 5 and 6 of row 2.
  PathObject path = rectanglePath(-20, -20, 40, 40);
  ClipObject clip(std::vector<RECTL>{{1, 0, 3, 2}, {5, 2, 7, 3}});
  BrushObject black(0);
  ASSERT_TRUE(EngFillPath(surface.get(), &path, &clip, &black, nullptr, MIX_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(surface.picture(),
            ".##.....\n"
            ".##.....\n"
            ".....##.\n"
            "........\n");
}

TEST(EngineDrawing, ThinStrokesLeaveOutEachLinesLastPointAndWideOnesAreRound) {
  Surface surface(8, 3, BMF_24BPP);
  PathObject line;
  line.moveTo(PathPoint{1, 1});
  // The line runs from 1 to 6 and inks columns 1 to 5. Leaving out the last point lets joined
  // lines meet without drawing the shared pixel twice.
  line.lineTo(PathPoint{6, 1});
  BrushObject black(0);
  LINEATTRS cosmetic{};
  // A cosmetic width is a whole number of pixels in elWidth.l; the geometric pen further down
  // gives its width as a float in elWidth.e. LA_GEOMETRIC in fl tells which one applies.
  cosmetic.elWidth.l = 1;
  ASSERT_TRUE(EngStrokePath(surface.get(), &line, nullptr, nullptr, &black, nullptr, &cosmetic, MIX_COPYPEN));
  EXPECT_EQ(surface.picture(),
            "........\n"
            ".#####..\n"
            "........\n");
  Surface wide(12, 9, BMF_24BPP);
  PathObject across;
  across.moveTo(PathPoint{3, 4});
  across.lineTo(PathPoint{8, 4});
  LINEATTRS geometric{};
  geometric.fl = LA_GEOMETRIC;
  // Half the width is 2.5. Pixel (1, 4) is 2 from the end point (3, 4) and gets ink, while (1, 2)
  // is about 2.83 away and stays white. Pixel (5, 2) is 2 above the line itself and gets ink.
  geometric.elWidth.e = 5;
  ASSERT_TRUE(EngStrokePath(wide.get(), &across, nullptr, nullptr, &black, nullptr, &geometric, MIX_COPYPEN));
  EXPECT_NE(wide.at(1, 4), 0xFFFFFFu) << "a round end reaches past the end point";
  EXPECT_EQ(wide.at(1, 2), 0xFFFFFFu) << "but not its corners";
  EXPECT_NE(wide.at(5, 2), 0xFFFFFFu);
}

TEST(EngineDrawing, HatchesAndPatternsAreDrawnFromTheBrushOrigin) {
  PathObject path = rectanglePath(0, 0, 8, 8);
  // A cross hatch of black lines on red: lines on the origin's row and
  // column, gaps red when opaque and untouched when the background mix
  // leaves them.
  BrushObject hatch = BrushObject::hatch(HS_CROSS, 0, 0x0000FF);
  struct Case {
    const char* what;
    POINTL origin;
    // The low byte is the foreground mix and the next byte the background mix, so R2_NOP in the
    // second byte leaves the gaps of the hatch alone.
    MIX mix;
    std::uint32_t gap;
  };
  const Case cases[] = {
      {"opaque from (0, 0)", {0, 0}, MIX_COPYPEN, 0xFF0000},
      {"opaque from (2, 3)", {2, 3}, MIX_COPYPEN, 0xFF0000},
      {"transparent", {2, 3}, R2_COPYPEN | (R2_NOP << 8), 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface surface(8, 8, BMF_24BPP);
    POINTL origin = c.origin;
    ASSERT_TRUE(EngFillPath(surface.get(), &path, nullptr, &hatch, &origin, c.mix, FP_ALTERNATEMODE));
    // One line each way is expected within the 8 x 8 surface, on the column and row of the origin.
    // Where they miss, the gap colour shows whether the background was painted.
    for (LONG y = 0; y < 8; ++y)
      for (LONG x = 0; x < 8; ++x)
        EXPECT_EQ(surface.at(x, y), x == c.origin.x || y == c.origin.y ? 0u : c.gap) << x << "," << y;
  }
  // A one-bit pattern of two colours through its translation, tiled from
  // the origin by fills and pattern copies alike.
  HSURF tile = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{2, 1}, 0, BMF_1BPP, BMF_TOPDOWN | BMF_USERMEM, nullptr));
  SURFOBJ* tileObject = EngLockSurface(tile);
  static_cast<BYTE*>(tileObject->pvScan0)[0] = 0x40;  // index 0, then 1
  EngUnlockSurface(tileObject);
  XlateObject colours({0x00FF00, 0xFF0000});  // green, blue
  BrushObject pattern = BrushObject::pattern(tile, &colours);
  Surface filled(4, 2, BMF_32BPP), copied(4, 2, BMF_32BPP);
  POINTL shifted{1, 0};
  ASSERT_TRUE(EngFillPath(filled.get(), &path, nullptr, &pattern, &shifted, MIX_COPYPEN, FP_ALTERNATEMODE));
  RECTL all{0, 0, 4, 2};
  ASSERT_TRUE(EngBitBlt(copied.get(), nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, &pattern, &shifted,
                        ROP4_PATCOPY));
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 4; ++x) {
      // With the origin at x = 1, column 1 takes index 0, which is green. The added 2 keeps the
      // remainder from going negative: column 0 gives (0 - 1 + 2) % 2 = 1, so index 1. Its table
      // entry 0xFF0000 is blue in the driver's order and reads back as 0x0000FF.
      const std::uint32_t expected = (x - 1 + 2) % 2 == 0 ? 0x00FF00 : 0x0000FF;
      EXPECT_EQ(filled.at(x, y), expected) << x << "," << y;
      EXPECT_EQ(copied.at(x, y), expected) << x << "," << y;
    }
  // The brush holds just the handle of the tile, so the tile is deleted after the last drawing
  // that uses it.
  EngDeleteSurface(tile);
}

TEST(EngineDrawing, UnreadablePatternsAndMasksAreRefused) {
  Surface surface(4, 4, BMF_24BPP);
  PathObject path = rectanglePath(0, 0, 4, 4);
  BrushObject lost = BrushObject::pattern(nullptr, nullptr);
  // Cleared first, so that the code checked below must come from this call and not from an earlier
  // one.
  SetLastError(0);
  EXPECT_FALSE(EngFillPath(surface.get(), &path, nullptr, &lost, nullptr, MIX_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  RECTL r{0, 0, 2, 2};
  POINTL at{0, 0};
  // The third argument is a mask surface. The source, rectangle and points are otherwise usable,
  // so the refusal is down to the mask.
  EXPECT_FALSE(EngBitBlt(surface.get(), surface.get(), surface.get(), nullptr, nullptr, &r, &at, &at, nullptr,
                         nullptr, ROP4_SRCCOPY));
  BrushObject black(0);
  EXPECT_FALSE(EngFillPath(nullptr, &path, nullptr, &black, nullptr, MIX_COPYPEN, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A surface without bits (a device surface) cannot be drawn on.
  HSURF device = EngCreateDeviceSurface(nullptr, SIZEL{4, 4}, BMF_32BPP);
  SURFOBJ* deviceObject = EngLockSurface(device);
  EXPECT_FALSE(EngFillPath(deviceObject, &path, nullptr, &black, nullptr, MIX_COPYPEN, 0));
  EngUnlockSurface(deviceObject);
  EngDeleteSurface(device);
}

TEST(EngineDrawing, BlitsCopyStretchAndFillWithTheBrush) {
  // A 2 x 2 source of 32 bits: red, green / blue, black.
  Surface source(2, 2, BMF_32BPP);
  const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
  // i / 2 is the row and i % 2 the column. The values are stored as they stand, because a 32-bit
  // pixel has the same 0x00RRGGBB form that at() returns.
  for (int i = 0; i < 4; ++i)
    std::memcpy(static_cast<BYTE*>(source.get()->pvScan0) + (i / 2) * source.get()->lDelta + (i % 2) * 4, &colours[i],
                4);
  Surface target(6, 6, BMF_24BPP);
  RECTL copyTo{1, 1, 3, 3};
  POINTL from{0, 0};
  // Source and target differ in depth, so this also converts 32-bit pixels to 24-bit ones. Pixel
  // (0, 0) lies outside copyTo and must stay white.
  ASSERT_TRUE(EngCopyBits(target.get(), source.get(), nullptr, nullptr, &copyTo, &from));
  EXPECT_EQ(target.at(1, 1), 0xFF0000u);
  EXPECT_EQ(target.at(2, 1), 0x00FF00u);
  EXPECT_EQ(target.at(1, 2), 0x0000FFu);
  EXPECT_EQ(target.at(0, 0), 0xFFFFFFu);
  // Twice the size: each source pixel a 2 x 2 block.
  Surface big(4, 4, BMF_24BPP);
  RECTL all{0, 0, 4, 4}, sourceAll{0, 0, 2, 2};
  // COLORONCOLOR repeats pixels without blending, so exact colours can be compared: target (2, 1)
  // comes from source (1, 0), green, and (3, 3) from source (1, 1), black.
  ASSERT_TRUE(EngStretchBlt(big.get(), source.get(), nullptr, nullptr, nullptr, nullptr, nullptr, &all, &sourceAll,
                            nullptr, COLORONCOLOR));
  EXPECT_EQ(big.at(1, 1), 0xFF0000u);
  EXPECT_EQ(big.at(2, 1), 0x00FF00u);
  EXPECT_EQ(big.at(3, 3), 0x000000u);
  // A pattern copy with a solid brush, and without one.
  BrushObject green(0x00FF00);
  RECTL strip{0, 5, 6, 6};
  ASSERT_TRUE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &strip, nullptr, nullptr, &green, nullptr,
                        ROP4_PATCOPY));
  EXPECT_EQ(target.at(3, 5), 0x00FF00u);
  EXPECT_FALSE(EngBitBlt(target.get(), nullptr, nullptr, nullptr, nullptr, &strip, nullptr, nullptr, nullptr,
                         nullptr, ROP4_PATCOPY));
  // A source rectangle outside its surface is refused.
  RECTL outside{0, 0, 3, 3};
  EXPECT_FALSE(EngStretchBlt(big.get(), source.get(), nullptr, nullptr, nullptr, nullptr, nullptr, &all, &outside,
                             nullptr, COLORONCOLOR));
}

TEST(EngineDrawing, EraseFillsWithTheFormatsColour) {
  Surface mono(16, 2, BMF_1BPP);
  // Four pixels end in the middle of a byte. Pixels 3 and 4 share that byte, so the erase must
  // change its upper half and keep the lower one.
  RECTL left{0, 0, 4, 2};
  ASSERT_TRUE(EngEraseSurface(mono.get(), &left, 0));
  EXPECT_EQ(mono.at(3, 1), 0u);
  EXPECT_EQ(mono.at(4, 1), 0xFFFFFFu);
  Surface colour(3, 1, BMF_24BPP);
  RECTL far{-5, -5, 100, 100};
  ASSERT_TRUE(EngEraseSurface(colour.get(), &far, 0x0000FF)) << "cut to the surface";
  EXPECT_EQ(colour.at(2, 0), 0xFF0000u);
}

TEST(EngineDrawing, TextIsDrawnAtItsReferencePoint) {
  Surface surface(120, 40, BMF_24BPP);
  StringObject text(u"HH", {{10, 30}, {30, 30}});
  // A negative height asks for the em height, here 24 pixels, and not the cell height. It matches
  // the 24 given to the font object.
  text.font.lfHeight = -24;
  text.font.lfWeight = 700;
  std::strcpy(text.font.lfFaceName, "DejaVu Sans");
  text.reference = POINTL{10, 30};
  text.align = TA_BASELINE;
  platform::gdi::engine::FontObject font(u"DejaVu Sans", 24, 700, false, 0, 0);
  BrushObject black(0);
  ASSERT_TRUE(EngTextOut(surface.get(), &text, &font, nullptr, nullptr, nullptr, &black, nullptr, nullptr,
                         MIX_COPYPEN));
  int inked = 0, aboveBase = 0;
  for (LONG y = 0; y < 40; ++y)
    for (LONG x = 0; x < 120; ++x)
      if (surface.at(x, y) != 0xFFFFFF) {
        ++inked;
        // Row 30 is the base line and counts as above it. The test on x allows one column left of
        // the reference point for the edge of the first stem.
        aboveBase += y < 31;
        EXPECT_GE(x, 9);
      }
  // A loose lower bound, since the exact pixel count depends on the installed font and its
  // rasterizing.
  EXPECT_GT(inked, 40);
  EXPECT_EQ(aboveBase, inked) << "glyphs sit on the base line";
  EXPECT_FALSE(EngTextOut(surface.get(), nullptr, &font, nullptr, nullptr, nullptr, &black, nullptr, nullptr, 0));
}

}  // namespace
