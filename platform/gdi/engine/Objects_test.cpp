// The drawing objects as a driver reads them through the engine's services:
// path batches in 28.4, clip rectangles in buffers of any size, brush
// realization through the driver, colour translation and fonts' metrics.
#include "platform/gdi/engine/ddi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::gdi::engine::BrushObject;
using platform::gdi::engine::ClipObject;
using platform::gdi::engine::FontObject;
using platform::gdi::engine::PathObject;
using platform::gdi::engine::PathPoint;
using platform::gdi::engine::StringObject;
using platform::gdi::engine::XlateObject;

// Checks the drawing objects by building them directly and reading them back through the engine's
// driver services. The tests share no objects, so each one stands alone. Paths, clips and strings
// follow one protocol: a start call resets the position, and each enumeration call then hands out
// a batch and tells whether more remain. FALSE therefore comes along with the last batch and does
// not by itself mean failure. Path tests go through one helper that copies the batches, so flags
// and 28.4 points can be compared after the walk.
struct Batch {
  FLONG flags;
  std::vector<POINTFIX> points;
};

// Restarts the path's enumeration first, so it can be called repeatedly on one path and moves that
// path's current position.
std::vector<Batch> enumerate(PATHOBJ* path) {
  std::vector<Batch> batches;
  PATHOBJ_vEnumStart(path);
  PATHDATA data;
  BOOL more = TRUE;
  // The cap of 100 batches turns an enumeration that never ends into a failed expectation instead
  // of a hang.
  for (int guard = 0; more && guard < 100; ++guard) {
    more = PATHOBJ_bEnum(path, &data);
    // Stored before the loop looks at the result again, since the call that returns FALSE still
    // delivers points; testing first would lose the last batch.
    batches.push_back(Batch{data.flags, std::vector<POINTFIX>(data.pptfx, data.pptfx + data.count)});
  }
  return batches;
}

TEST(EngineObjects, PathsEnumerateAsFiguresOfLinesAndBeziersIn28Dot4) {
  PathObject path;
  path.moveTo(PathPoint{1, 2});
  path.lineTo(PathPoint{10, 2});
  path.lineTo(PathPoint{10, 8.5});
  path.closeFigure();
  path.moveTo(PathPoint{0, 0});
  // The Bezier flag covers a whole batch, so this curve and the line after it cannot share one:
  // the second figure comes out as two batches.
  path.bezierTo(PathPoint{1, 1}, PathPoint{2, 1}, PathPoint{3, 0});
  path.lineTo(PathPoint{4, 4});
  const std::vector<Batch> batches = enumerate(&path);
  ASSERT_EQ(batches.size(), 3u);
  // A closed triangle: one batch that begins, ends and closes the figure.
  EXPECT_EQ(batches[0].flags & (PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE | PD_BEZIERS),
            PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE);
  ASSERT_EQ(batches[0].points.size(), 3u);
  // A 28.4 coordinate is the pixel value times 16, so x = 1 becomes 16.
  EXPECT_EQ(batches[0].points[0].x, 16);
  EXPECT_EQ(batches[0].points[2].y, 136);  // 8.5 in 28.4
  // The open figure: its start and Bezier points, then its line.
  EXPECT_EQ(batches[1].flags & (PD_BEGINSUBPATH | PD_BEZIERS | PD_ENDSUBPATH), PD_BEGINSUBPATH | PD_BEZIERS);
  // The figure's start point and the three points of the curve make four.
  EXPECT_EQ(batches[1].points.size(), 4u);
  EXPECT_EQ(batches[2].flags & (PD_BEGINSUBPATH | PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE), PD_ENDSUBPATH);
  EXPECT_EQ(batches[2].points.size(), 1u);
  EXPECT_EQ(path.fl & PO_BEZIERS, PO_BEZIERS);
  RECTFX bounds;
  PATHOBJ_vGetBounds(&path, &bounds);
  // The bounds span both figures; the triangle sets these edges with 10 * 16 = 160 and 8.5 * 16 =
  // 136, while the open figure reaches only 4 * 16 = 64.
  EXPECT_EQ(bounds.xRight, 160);
  EXPECT_EQ(bounds.yBottom, 136);
  // Enumeration starts again on request.
  EXPECT_EQ(enumerate(&path).size(), 3u);
}

TEST(EngineObjects, AnEmptyPathEnumeratesNothing) {
  PathObject path;
  // Starts with a count of 1, so the zero expected below must have been written by the call.
  PATHDATA data{1, 1, nullptr};
  PATHOBJ_vEnumStart(&path);
  EXPECT_FALSE(PATHOBJ_bEnum(&path, &data));
  EXPECT_EQ(data.count, 0u);
}

TEST(EngineObjects, ClipRectanglesComeInBandOrderInBuffersOfAnySize) {
  // Given out of order on purpose. Sorted by top, then left, they become (0,0), (0,10), (6,10);
  // the last has left equal to right and covers nothing.
  ClipObject clip(std::vector<RECTL>{{0, 10, 5, 20}, {0, 0, 10, 5}, {6, 10, 9, 20}, {3, 3, 3, 9}});
  EXPECT_EQ(clip.iDComplexity, DC_COMPLEX);
  EXPECT_EQ(clip.rclBounds.bottom, 20);
  EXPECT_EQ(CLIPOBJ_cEnumStart(&clip, TRUE, CT_RECTANGLES, CD_ANY, 0), 3u) << "the empty rectangle is dropped";
  // A limit of 2 is below the three rectangles, so the answer is the all-ones value instead of a
  // count; a limit of 0 sets no bound.
  EXPECT_EQ(CLIPOBJ_cEnumStart(&clip, TRUE, CT_RECTANGLES, CD_ANY, 2), 0xFFFFFFFFu);
  // A buffer of one rectangle at a time.
  CLIPOBJ_cEnumStart(&clip, TRUE, CT_RECTANGLES, CD_ANY, 0);
  std::vector<RECTL> seen;
  // ENUMRECTS is a count followed by room for one rectangle, so its size forces one rectangle per
  // call.
  ENUMRECTS one;
  BOOL more = TRUE;
  for (int guard = 0; more && guard < 10; ++guard) {
    more = CLIPOBJ_bEnum(&clip, sizeof one, reinterpret_cast<ULONG*>(&one));
    for (ULONG i = 0; i < one.c; ++i) seen.push_back(one.arcl[i]);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].top, 0);
  EXPECT_EQ(seen[1].left, 0);
  EXPECT_EQ(seen[2].left, 6);
  // A larger buffer takes all at once.
  struct {
    // Same layout as ENUMRECTS, count first, but with room for eight rectangles.
    ULONG c;
    RECTL r[8];
  } many;
  CLIPOBJ_cEnumStart(&clip, TRUE, CT_RECTANGLES, CD_ANY, 0);
  EXPECT_FALSE(CLIPOBJ_bEnum(&clip, sizeof many, reinterpret_cast<ULONG*>(&many)));
  EXPECT_EQ(many.c, 3u);
  // Too small a buffer is refused.
  EXPECT_FALSE(CLIPOBJ_bEnum(&clip, 4, reinterpret_cast<ULONG*>(&many)));
  // The clip's outline: one closed figure per rectangle.
  PATHOBJ* outline = CLIPOBJ_ppoGetPath(&clip);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(enumerate(outline).size(), 3u);
  // The outline belongs to the caller, who must release it.
  EngDeletePath(outline);
  // A band of the clip, moved to the band's origin.
  ClipObject band = clip.bandClip(RECTL{0, 4, 10, 12}, 0, -4);
  ASSERT_EQ(band.rects().size(), 3u);
  // The first rectangle's rows 0 to 5 are cut to 4 to 5 and moved by -4, giving 0 to 1. The other
  // two are cut from 10 to 20 down to 10 to 12 and end at 8.
  EXPECT_EQ(band.rects()[0].top, 0);
  EXPECT_EQ(band.rects()[0].bottom, 1);
  EXPECT_EQ(band.rects()[2].bottom, 8);
  ClipObject trivial;
  EXPECT_EQ(trivial.iDComplexity, DC_TRIVIAL);
  EXPECT_EQ(CLIPOBJ_ppoGetPath(&trivial), nullptr);
}

TEST(EngineObjects, BrushesAreRealizedThroughTheDriverOnce) {
  BrushObject brush = BrushObject::hatch(3, 0x0000FF, 0xFFFFFF);
  // A hatch has two colours and so no single one to report; all ones says so.
  EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(&brush), 0xFFFFFFFFu);
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&brush), nullptr) << "no driver to realize it";
  int calls = 0;
  ULONG asked = 0;
  // Stands in for the driver. It captures the counters by reference, so a copy of it given to
  // another brush still reports here.
  brush.realize = [&](BrushObject& b, ULONG hatch) {
    ++calls;
    asked = hatch;
    // The block is attached to the brush, and its address is what BRUSHOBJ_pvGetRbrush later
    // returns.
    BYTE* block = static_cast<BYTE*>(BRUSHOBJ_pvAllocRbrush(&b, 16));
    if (!block) return FALSE;
    block[0] = 42;
    return TRUE;
  };
  auto* realized = static_cast<BYTE*>(BRUSHOBJ_pvGetRbrush(&brush));
  ASSERT_NE(realized, nullptr);
  EXPECT_EQ(realized[0], 42);
  EXPECT_EQ(asked, 3u);
  // The second request returns the kept block without calling the driver again.
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&brush), realized);
  EXPECT_EQ(calls, 1);
  // A solid brush asks for its colour with RB_DITHERCOLOR.
  BrushObject solid(0x123456);
  EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(&solid), 0x123456u);
  solid.realize = brush.realize;
  EXPECT_NE(BRUSHOBJ_pvGetRbrush(&solid), nullptr);
  EXPECT_EQ(asked, RB_DITHERCOLOR | 0x123456u);
  // A refused realization leaves none.
  BrushObject refused(0);
  refused.realize = [](BrushObject&, ULONG) { return FALSE; };
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&refused), nullptr);
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(&refused, 0), nullptr);
}

TEST(EngineObjects, TranslationsMapIndexesAndExchangeRedAndBlue) {
  XlateObject table(std::vector<ULONG>{0x000000, 0xFFFFFF, 0x0000FF});
  EXPECT_EQ(XLATEOBJ_iXlate(&table, 2), 0x0000FFu);
  EXPECT_EQ(XLATEOBJ_iXlate(&table, 9), 0u) << "an index past the table";
  // Without a buffer the call reports the table's size; with one, it reports how many entries it
  // copied.
  EXPECT_EQ(XLATEOBJ_cGetPalette(&table, XO_SRCPALETTE, 0, nullptr), 3u);
  ULONG two[2] = {};
  EXPECT_EQ(XLATEOBJ_cGetPalette(&table, XO_SRCPALETTE, 2, two), 2u);
  EXPECT_EQ(two[1], 0xFFFFFFu);
  XlateObject trivial;
  EXPECT_EQ(XLATEOBJ_iXlate(&trivial, 0x123456), 0x123456u);
  XlateObject swap;
  swap.swapRedBlue = true;
  // The outer bytes 0x12 and 0x56 change places and 0x34 stays.
  EXPECT_EQ(XLATEOBJ_iXlate(&swap, 0x123456), 0x563412u);
}

TEST(EngineObjects, FontsGiveTheirMetricsNamesAndTransform) {
  FontObject font(u"DejaVu Sans", 64, 700, true, 0, 0x22);
  IFIMETRICS* metrics = FONTOBJ_pifi(&font);
  ASSERT_NE(metrics, nullptr);
  const auto* base = reinterpret_cast<const BYTE*>(metrics);
  // The names are found by byte offsets from the start of the metrics, hence the BYTE pointer as
  // base.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(base + metrics->dpwszFamilyName)), u"DejaVu Sans");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(base + metrics->dpwszUniqueName)),
            u"DejaVu Sans Bold Italic");
  EXPECT_EQ(metrics->fsSelection & FM_SEL_ITALIC, FM_SEL_ITALIC);
  EXPECT_EQ(metrics->usWinWeight, 700);
  XFORML m;
  EXPECT_EQ(XFORMOBJ_iGetXform(FONTOBJ_pxoGetXform(&font), &m), GX_SCALE);
  // The em square maps onto the font's height.
  POINTL em{0, metrics->fwdUnitsPerEm}, device{};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(FONTOBJ_pxoGetXform(&font), XF_LTOL, 1, &em, &device));
  EXPECT_EQ(device.y, 64);
  HGLYPH glyph = u'A';
  PVOID data = nullptr;
  EXPECT_EQ(FONTOBJ_cGetGlyphs(&font, 7, 1, &glyph, &data), 0u);
}

TEST(EngineObjects, GlyphOutlinesSitOnTheBaseLineWithinTheirAdvance) {
  FontObject font(u"DejaVu Sans", 64, 400, false, 0, 0);
  HGLYPH glyph = u'H';
  PVOID data = nullptr;
  ASSERT_EQ(FONTOBJ_cGetGlyphs(&font, FO_PATHOBJ, 1, &glyph, &data), 1u);
  const auto* outline = static_cast<GLYPHDATA*>(data);
  ASSERT_NE(outline->gdf.ppo, nullptr);
  const LONG advance = outline->fxD / 16;
  EXPECT_GT(advance, 20);
  EXPECT_LT(advance, 64);
  // An H: closed figures from the base line up to about the cap height.
  RECTFX bounds;
  PATHOBJ_vGetBounds(outline->gdf.ppo, &bounds);
  EXPECT_GE(bounds.xLeft, -16);
  EXPECT_LE(bounds.xRight, advance * 16);
  // Device y grows downwards, so the letter's top is negative: it must rise more than 30 pixels
  // above the base line at 0.
  EXPECT_LT(bounds.yTop, -30 * 16);
  EXPECT_GT(bounds.yBottom, -2 * 16);
  EXPECT_LE(bounds.yBottom, 1 * 16);
  const std::vector<Batch> batches = enumerate(outline->gdf.ppo);
  ASSERT_FALSE(batches.empty());
  EXPECT_NE(batches.back().flags & PD_CLOSEFIGURE, 0u);
  // A space has an advance and no outline.
  glyph = u' ';
  ASSERT_EQ(FONTOBJ_cGetGlyphs(&font, FO_PATHOBJ, 1, &glyph, &data), 1u);
  EXPECT_GT(static_cast<GLYPHDATA*>(data)->fxD, 0);
  PATHDATA none;
  PATHOBJ_vEnumStart(static_cast<GLYPHDATA*>(data)->gdf.ppo);
  PATHOBJ_bEnum(static_cast<GLYPHDATA*>(data)->gdf.ppo, &none);
  EXPECT_EQ(none.count, 0u);
}

// A context's font turned by its escapement: the transform turns the em
// square, and each glyph's outline is turned about its origin, every point
// a whole device pixel (what a page journal can keep).
TEST(EngineObjects, ATurnedFontTurnsItsTransformAndWholePixelOutlines) {
  LOGFONTA description{};
  description.lfHeight = -64;
  std::strcpy(description.lfFaceName, "DejaVu Sans");
  FontObject upright(description, 64);
  // Angles are in tenths of a degree, so 900 is a quarter turn.
  description.lfEscapement = description.lfOrientation = 900;
  FontObject turned(description, 64);
  XFORML m{};
  XFORMOBJ_iGetXform(FONTOBJ_pxoGetXform(&turned), &m);
  // Compared exactly: a tiny remainder from the cosine of 90 degrees would fail here.
  EXPECT_EQ(m.eM11, 0.0f);
  EXPECT_EQ(m.eM22, 0.0f);
  EXPECT_LT(m.eM12, 0.0f);
  EXPECT_GT(m.eM21, 0.0f);
  auto points = [](FontObject& font) {
    HGLYPH glyph = u'L';
    PVOID data = nullptr;
    // EXPECT, because ASSERT cannot be used in a lambda that returns a value.
    EXPECT_EQ(FONTOBJ_cGetGlyphs(&font, FO_PATHOBJ, 1, &glyph, &data), 1u);
    std::vector<POINTFIX> all;
    for (const Batch& batch : enumerate(static_cast<GLYPHDATA*>(data)->gdf.ppo))
      all.insert(all.end(), batch.points.begin(), batch.points.end());
    return all;
  };
  const std::vector<POINTFIX> a = points(upright), b = points(turned);
  // Equal sizes must hold before the loop indexes both lists, and an empty outline would let the
  // loop pass without checking anything.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].x % 16, 0);
    EXPECT_EQ(a[i].y % 16, 0);
    // Turned a quarter counter-clockwise: (x, y) goes to (y, -x).
    EXPECT_EQ(b[i].x, a[i].y);
    // For example, an upright point (160, -480) must turn into (-480, -160).
    EXPECT_EQ(b[i].y, -a[i].x);
  }
}

TEST(EngineObjects, StringsEnumerateTheirGlyphPositions) {
  StringObject string(u"abc", {{10, 20}, {18, 20}, {25, 20}});
  EXPECT_EQ(string.cGlyphs, 3u);
  STROBJ_vEnumStart(&string);
  ULONG count = 0;
  GLYPHPOS* positions = nullptr;
  // All three glyphs come in the first batch, so FALSE arrives together with a full count.
  EXPECT_FALSE(STROBJ_bEnum(&string, &count, &positions));
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(positions[1].ptl.x, 18);
  EXPECT_EQ(positions[2].hg, static_cast<HGLYPH>(u'c'));
  EXPECT_FALSE(STROBJ_bEnum(&string, &count, &positions));
  EXPECT_EQ(count, 0u) << "exhausted until started again";
}

}  // namespace
