/*
 * Drives the journal drawing hooks with small engine objects and checks the records that come out,
 * mostly by reading the finished journal back with JournalReader. The fixture opens one document
 * and page on a device whose output goes to the buffer `spooled`; a test draws, then closes page
 * and document, and only after that opens the buffer. Since the journal keeps shadows of the state
 * already written (fill mode, brush origin, stretch mode, selected clip), the order of drawing
 * calls within a test decides which records are expected. A second fixture adds brushes that the
 * journal realizes itself and keeps its reader open. PathRecords, FontRecordOf and IntHypot are
 * also called directly, without a page.
 */
#include "driver/render/journal/JournalPaths.h"

#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalRecording.h"
#include "platform/spooler/journal/JournalReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace driver::qemf {
namespace {

using platform::gdi::engine::BrushObject;
using platform::gdi::engine::ClipObject;
using platform::gdi::engine::FontObject;
using platform::gdi::engine::PathObject;
using platform::gdi::engine::PathPoint;
using platform::gdi::engine::StringObject;
using platform::gdi::engine::XformObject;
using platform::gdi::engine::XlateObject;

// The output hook is a plain function without room for a test's state, so the bytes go to this
// shared buffer. SetUp empties it; otherwise a test would read the journal of the one before it.
std::vector<BYTE> spooled;
// Takes each block whole and reports all of it as written, so the tests run with an output that
// never comes up short. Blocks are appended in the order of the calls, which makes the buffer one
// continuous journal.
BOOL capture(HANDLE, LPVOID data, DWORD size, LPDWORD written) {
  const auto* p = static_cast<const BYTE*>(data);
  spooled.insert(spooled.end(), p, p + size);
  *written = size;
  return TRUE;
}

// The records a page's drawing wrote after its default state.
class JournalPaths : public ::testing::Test {
 protected:
  // The order matters: JournalOf must have supplied the journal before its output can be set, and
  // the output must be in place before the document starts, or the opening records would miss the
  // buffer. Setting dhpdev last ties the surface to the device; the hooks get only the surface and
  // find the journal through it.
  void SetUp() override {
    spooled.clear();
    device.wOrientTag = kPortraitTag;
    device.devmode.pub.dmDuplex = 1;
    ASSERT_NE(JournalOf(device), nullptr);
    device.pJournal->output = &capture;
    ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
    ASSERT_TRUE(DrvStartPageQEMF(device));
    surface.dhpdev = &device;
  }

  // Ends the document and answers each page's drawing records (page framing
  // and default state left out).
  std::vector<std::vector<DWORD>> drawn() {
    // Call this once, after the last drawing call, because it ends the page and the document. The
    // checks are EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(DrvSendPageQEMF(device));
    EXPECT_TRUE(DrvEndDocQEMF(device));
    JournalReader reader;
    EXPECT_TRUE(reader.open(spooled.data(), spooled.size())) << reader.problem();
    std::vector<std::vector<DWORD>> pages;
    for (const Page& page : reader.pages()) {
      std::vector<DWORD> types;
      // A page counts as default state up to and including REC_MITERLIMIT, so a default record
      // added after that one would show up as drawing in the tests that use this. With the page's
      // records at 1 to 20 and the miter limit at 8, records 9 to 19 are answered; the page's last
      // record, 20, is left out as framing.
      std::size_t i = page.firstRecord;
      while (reader.records()[i].type != REC_MITERLIMIT) ++i;  // the last default record
      for (++i; i + 1 < page.endRecord; ++i) types.push_back(reader.records()[i].type);
      pages.push_back(types);
    }
    return pages;
  }

  // One move, two lines and a close. The two lines share one batch, so the path makes five
  // records: begin, move, one REC_POLYLINETO holding both points, close figure and end.
  static PathObject triangle() {
    PathObject path;
    path.moveTo(PathPoint{10, 10});
    path.lineTo(PathPoint{50, 10});
    path.lineTo(PathPoint{30, 40});
    path.closeFigure();
    return path;
  }

  DEVICE device;
  SURFOBJ surface{};
};

// The complete record list of one fill with a solid brush. No REC_FILLMODE and no REC_BRUSHORIGIN
// appear, because the alternate mode and the origin (0, 0) are what the page already has; the mix
// 0x0D0D does cost a REC_BKMODE, which 0x0B0D in the next test doesn't.
TEST_F(JournalPaths, AClosedTriangleFillsAsBeginMoveLinesCloseEndAndFill) {
  PathObject path = triangle();
  BrushObject brush(0x0000FF);
  POINTL origin{0, 0};
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, &origin, 0x0D0D, FP_ALTERNATEMODE));
  const std::vector<DWORD> expected = {REC_BKMODE,  REC_BRUSH, REC_SELECTOBJECT, REC_BEGINPATH, REC_MOVETO,
                                       REC_POLYLINETO, REC_CLOSEFIGURE, REC_ENDPATH, REC_FILLPATH};
  const auto pages = drawn();
  EXPECT_EQ(pages[0], expected);
}

// Three fills that differ only in their clip, so whatever the second and third leave out was
// remembered from the first. The brush is created once but selected for each fill, and a missing
// origin is written each time instead of being compared with the last one.
TEST_F(JournalPaths, StateRecordsObjectsAndClipsAreWrittenOnlyOnChange) {
  PathObject path = triangle();
  BrushObject brush(0x00FF00);
  ClipObject clip(RECTL{0, 0, 100, 100});
  ClipObject none;
  // Same brush twice, origin not given (13 each time), clip repeated, then
  // the clip lifted.
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, &clip, &brush, nullptr, 0x0B0D, FP_WINDINGMODE));
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, &clip, &brush, nullptr, 0x0B0D, FP_WINDINGMODE));
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, &none, &brush, nullptr, 0x0B0D, FP_WINDINGMODE));
  const std::vector<DWORD> path5 = {REC_BEGINPATH, REC_MOVETO, REC_POLYLINETO, REC_CLOSEFIGURE, REC_ENDPATH};
  std::vector<DWORD> expected = {REC_FILLMODE, REC_BRUSHORIGIN, REC_BRUSH, REC_SELECTOBJECT};
  // The clip rectangle is itself written as a five-record path and then turned into the clip by
  // REC_SELECTCLIPPATH, so the first call holds two paths: the clip's, then the triangle's.
  expected.insert(expected.end(), path5.begin(), path5.end());  // the clip rectangle
  expected.push_back(REC_SELECTCLIPPATH);
  expected.insert(expected.end(), path5.begin(), path5.end());
  expected.push_back(REC_FILLPATH);
  // Second call: fill mode, brush and clip are unchanged and absent. Only the origin, the
  // selection, the path and the fill remain.
  expected.insert(expected.end(), {REC_BRUSHORIGIN, REC_SELECTOBJECT});
  expected.insert(expected.end(), path5.begin(), path5.end());
  expected.push_back(REC_FILLPATH);
  // Third call: a clip object without a rectangle is not the same as the clip in force, so it is
  // lifted with one REC_CLIPRESET, written before the path begins.
  expected.insert(expected.end(), {REC_BRUSHORIGIN, REC_SELECTOBJECT, REC_CLIPRESET});
  expected.insert(expected.end(), path5.begin(), path5.end());
  expected.push_back(REC_FILLPATH);
  EXPECT_EQ(drawn()[0], expected);
}

// A given (0, 0) writes no origin while the replay's is (0, 0), but after
// another origin it must, or the replay places later patterns from the old
// one.
TEST_F(JournalPaths, ABrushOriginBackToZeroIsWrittenAfterAnotherOne) {
  PathObject path = triangle();
  BrushObject brush(0x00FF00);
  POINTL zero{0, 0}, moved{3, 5};
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, &zero, 0x0D0D, FP_ALTERNATEMODE));
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, &moved, 0x0D0D, FP_ALTERNATEMODE));
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, &zero, 0x0D0D, FP_ALTERNATEMODE));
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, &zero, 0x0D0D, FP_ALTERNATEMODE));
  // The block transfers continue with the origin the fills left at (0, 0), which shows that both
  // hooks compare against the same remembered origin.
  RECTL target{0, 0, 8, 8};
  ASSERT_TRUE(DrvBitBltQEMF(&surface, nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, &brush, &moved,
                            0xF0F0));
  ASSERT_TRUE(DrvBitBltQEMF(&surface, nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, &brush, &zero,
                            0xF0F0));
  ASSERT_TRUE(DrvBitBltQEMF(&surface, nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, &brush, &zero,
                            0xF0F0));
  EXPECT_TRUE(DrvSendPageQEMF(device));
  EXPECT_TRUE(DrvEndDocQEMF(device));
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size())) << reader.problem();
  std::vector<std::pair<LONG, LONG>> origins;
  // The loop covers the whole document and not just the drawing, so it also requires that the
  // page's default state writes no origin record of its own.
  for (const Record& record : reader.records())
    if (record.type == REC_BRUSHORIGIN) {
      const auto point = record.fixed<PointRecord>();
      origins.emplace_back(point.x, point.y);
    }
  // Seven calls make four records. Fills: zero (nothing), moved (3, 5), zero (0, 0), zero again
  // (nothing). Transfers: moved (3, 5), zero (0, 0), zero again (nothing).
  const std::vector<std::pair<LONG, LONG>> expected = {{3, 5}, {0, 0}, {3, 5}, {0, 0}};
  EXPECT_EQ(origins, expected);
}

// Four strokes with one black brush. The two plain ones share a single REC_PEN, while a line with
// LA_ALTERNATE gets a new REC_EXTPEN each time, even when nothing about it has changed.
TEST_F(JournalPaths, PensAreCachedForSimpleStrokesAndNewForStyledOnes) {
  PathObject path = triangle();
  BrushObject black(0);
  LINEATTRS thin{};
  thin.elWidth.l = 1;
  POINTL origin{0, 0};
  ASSERT_TRUE(DrvStrokePathQEMF(&surface, &path, nullptr, nullptr, &black, &origin, &thin, 0x0D0D));
  ASSERT_TRUE(DrvStrokePathQEMF(&surface, &path, nullptr, nullptr, &black, &origin, &thin, 0x0D0D));
  LINEATTRS alternate{};
  alternate.fl = LA_ALTERNATE;
  alternate.elWidth.l = 1;
  ASSERT_TRUE(DrvStrokePathQEMF(&surface, &path, nullptr, nullptr, &black, &origin, &alternate, 0x0D0D));
  ASSERT_TRUE(DrvStrokePathQEMF(&surface, &path, nullptr, nullptr, &black, &origin, &alternate, 0x0D0D));
  std::vector<DWORD> pens;
  const auto pages = drawn();
  // Only the records that create pens are kept; paths, selections and state records would hide the
  // count this test is about.
  for (DWORD type : pages[0])
    if (type == REC_PEN || type == REC_EXTPEN) pens.push_back(type);
  EXPECT_EQ(pens, (std::vector<DWORD>{REC_PEN, REC_EXTPEN, REC_EXTPEN}));
}

TEST_F(JournalPaths, ABezierBatchThatIsNotAMultipleOfThreeWritesNothingAndTheJournalStaysReadable) {
  POINTFIX points[] = {{0, 0}, {16, 16}, {32, 0}};
  bool given = false;
  // Filled beforehand so that the failing call has something to clear: the empty vector below
  // shows that old content doesn't survive, and not merely that nothing was added.
  std::vector<BYTE> records = {1, 2, 3};
  SetLastError(0);
  // The callback stands in for the engine's path enumeration and its FALSE means that no batch
  // follows. The first of the three points is taken by the move, because the batch begins a
  // subpath; that leaves two for the curve, and 2 is not a multiple of 3.
  EXPECT_FALSE(PathRecords(
      [&](PATHDATA& batch) {
        batch.flags = PD_BEGINSUBPATH | PD_BEZIERS | PD_ENDSUBPATH;
        batch.count = given ? 0 : 3;  // a move and two Bezier points
        batch.pptfx = points;
        given = true;
        return FALSE;
      },
      nullptr, records));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(records.empty());
  // Moved points, a Bezier batch of three.
  POINTFIX curve[] = {{0, 0}, {16, 16}, {32, 16}, {48, 0}};
  // The offset is in whole pixels, while the path's points are fixed point with 16 units to a
  // pixel. The curve starts at (0, 0), so the move must land exactly on (5, 7).
  POINTL offset{5, 7};
  ASSERT_TRUE(PathRecords(
      [&](PATHDATA& batch) {
        batch.flags = PD_BEGINSUBPATH | PD_BEZIERS | PD_ENDSUBPATH;
        batch.count = 4;
        batch.pptfx = curve;
        return FALSE;
      },
      &offset, records));
  // Begin path takes 8 bytes, the move 16, the curve record 28 plus three points of 8 bytes (24),
  // and end path 8: 84 in all. There is no close record, as the batch ends its subpath without
  // PD_CLOSEFIGURE.
  ASSERT_EQ(records.size(), 8u + 16 + 28 + 24 + 8);
  // The move follows the 8-byte begin record directly, hence the offset. The bytes are copied out
  // instead of cast, since a byte vector holds no PointRecord object to point at.
  PointRecord move;
  std::memcpy(&move, records.data() + 8, sizeof move);
  EXPECT_EQ(move.x, 5);
  EXPECT_EQ(move.y, 7);
  // PathRecords fills only the caller's vector and never receives the device, so the open page
  // must still read back normally after the failure. This ends the document, yet the call below
  // still works for the same reason.
  EXPECT_TRUE(drawn().size() == 1);
  // A figure of its start point alone (a glyph's stray move) writes no
  // empty poly record.
  POINTFIX lone[] = {{32, 32}};
  ASSERT_TRUE(PathRecords(
      [&](PATHDATA& batch) {
        batch.flags = PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE;
        batch.count = 1;
        batch.pptfx = lone;
        return FALSE;
      },
      nullptr, records));
  // Begin 8, move 16, close 8 and end 8 bytes. An empty poly record would add at least its fixed
  // part and break the sum.
  ASSERT_EQ(records.size(), 8u + 16 + 8 + 8);
  DWORD types[4];
  // Each record opens with its type and then its size in bytes, and the size leads to the next
  // one: here the records start at 0, 8, 24 and 32.
  for (std::size_t at = 0, i = 0; i < 4; ++i) {
    std::memcpy(&types[i], records.data() + at, 4);
    DWORD size;
    std::memcpy(&size, records.data() + at + 4, 4);
    at += size;
  }
  EXPECT_EQ(std::vector<DWORD>(types, types + 4),
            (std::vector<DWORD>{REC_BEGINPATH, REC_MOVETO, REC_CLOSEFIGURE, REC_ENDPATH}));
}

// A top-down bitmap surface over the caller's rows of `stride` bytes.
SURFOBJ bitmapSurface(void* bits, SIZEL size, LONG stride, ULONG format) {
  SURFOBJ surface{};
  surface.sizlBitmap = size;
  // Both pointers name the first row, which together with a positive stride makes the rows run
  // downwards. The surface only borrows the memory, so the caller's buffer must outlive it.
  surface.pvBits = surface.pvScan0 = bits;
  surface.lDelta = stride;
  surface.iBitmapFormat = format;
  surface.iType = STYPE_BITMAP;
  surface.fjBitmap = BMF_TOPDOWN;
  return surface;
}

// Runs a copy, two pattern transfers and two refused calls on one page. The refused ones, a
// pattern operation without a brush and a transfer with a mask, must return FALSE and leave no
// record behind, which the exact list at the end confirms.
TEST_F(JournalPaths, BlockTransfersRecordBitmapsPatternsAndTheirPageFlags) {
  // A 3 x 2 24-bit source, top row first.
  std::vector<BYTE> pixels(2 * 12, 0x40);
  SURFOBJ source = bitmapSurface(pixels.data(), SIZEL{3, 2}, 12, BMF_24BPP);
  RECTL area{10, 20, 13, 22};
  POINTL origin{0, 0};
  ASSERT_TRUE(DrvBitBltQEMF(&surface, &source, nullptr, nullptr, nullptr, &area, &origin, nullptr, nullptr, nullptr,
                            0xCCCC));
  // Read before the pattern transfers, because page flags accumulate over the page and the later
  // calls add PAGE_RASTEROP.
  const DWORD afterCopy = device.pJournal->pageFlags;
  BrushObject brush(0x00FF00);
  ASSERT_TRUE(DrvBitBltQEMF(&surface, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, &brush, &origin,
                            0xF0F0));
  // Flags are only ever added here, so the order of the two operations counts: 0xF0F0 must be
  // checked first, while PAGE_RASTEROP is still clear, and 0x5A5A then sets it.
  EXPECT_EQ(device.pJournal->pageFlags & PAGE_RASTEROP, 0u);
  ASSERT_TRUE(DrvBitBltQEMF(&surface, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, &brush, &origin,
                            0x5A5A));
  EXPECT_NE(device.pJournal->pageFlags & PAGE_RASTEROP, 0u);
  EXPECT_FALSE(DrvBitBltQEMF(&surface, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, nullptr, &origin,
                             0xF0F0));
  SURFOBJ mask{};
  EXPECT_FALSE(DrvBitBltQEMF(&surface, &source, &mask, nullptr, nullptr, &area, &origin, nullptr, nullptr, nullptr,
                             0xCCCC));
  // The source's pixels are all the grey 0x404040, yet PAGE_CHROMATIC is expected: a 24-bit source
  // counts as coloured by its format.
  EXPECT_EQ(afterCopy, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR | PAGE_DRAWING);
  const auto pages = drawn();
  // The second pattern transfer finds its brush already created and only selects it again.
  const std::vector<DWORD> expected = {REC_BKMODE,       REC_BITBLT, REC_BRUSH, REC_SELECTOBJECT,
                                       REC_PATBLT,       REC_SELECTOBJECT, REC_PATBLT};
  EXPECT_EQ(pages[0], expected);
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size()));
  for (const Record& record : reader.records()) {
    if (record.type != REC_BITBLT) continue;
    const auto blt = record.fixed<BitBltRecord>();
    EXPECT_EQ(blt.cbBitsRaw, 24u);  // stride 12 for three pixels
    EXPECT_EQ(blt.xDest, 10);
    Bitmap bitmap;
    ASSERT_TRUE(JournalReader::bitmapOf(record, bitmap));
    EXPECT_EQ(bitmap.info.biHeight, -2);
    EXPECT_EQ(bitmap.pixels[0], 0x40);
    // Three 24-bit pixels fill bytes 0 to 8 of a 12-byte row. The source holds 0x40 in bytes 9 to
    // 11 as well, so a zero here means that the padding is written fresh and not copied from the
    // source.
    EXPECT_EQ(bitmap.pixels[9], 0);  // row padding
  }
}

// An 8-bit source whose pixel at (x, y) holds (x + y) & 0xFF, top row first.
struct IndexedSource {
  // The stride equals the width in bytes whatever the format, so no row has padding. For BMF_1BPP
  // that is more than the pixels need: 32 pixels use 4 of the 32 bytes.
  IndexedSource(LONG width, LONG height, ULONG format = BMF_8BPP) : pixels(static_cast<std::size_t>(width) * height) {
    for (LONG y = 0; y < height; ++y)
      for (LONG x = 0; x < width; ++x) pixels[y * width + x] = static_cast<BYTE>((x + y) & 0xFF);
    surface = bitmapSurface(pixels.data(), SIZEL{width, height}, width, format);
  }
  // The surface points into this vector. A copied object would have its own pixels but a surface
  // that still names the original's, so use instances in place.
  std::vector<BYTE> pixels;
  SURFOBJ surface{};
};

// The destination is twice the source's size, so the clip (100, 100)-(200, 200) halves to the
// source area (50, 50)-(100, 100). The record then draws a bitmap of 50 x 50 onto 100 x 100, and
// its source origin is (0, 0) because the stored bitmap begins at the covered part.
TEST_F(JournalPaths, AStretchUnderASimpleClipStoresOnlyTheSourcePartItCovers) {
  IndexedSource source(300, 300);
  ClipObject clip(RECTL{100, 100, 200, 200});
  RECTL dest{0, 0, 600, 600}, src{0, 0, 300, 300};
  ASSERT_TRUE(DrvStretchBltQEMF(&surface, &source.surface, nullptr, &clip, nullptr, nullptr, nullptr, &dest, &src,
                                nullptr, BLACKONWHITE_MODE));
  EXPECT_EQ(device.pJournal->pageFlags & PAGE_DRAWING, PAGE_DRAWING);
  // A clip rectangle beside the destination records nothing.
  ClipObject beside(RECTL{700, 700, 800, 800});
  ASSERT_TRUE(DrvStretchBltQEMF(&surface, &source.surface, nullptr, &beside, nullptr, nullptr, nullptr, &dest, &src,
                                nullptr, BLACKONWHITE_MODE));
  // The call beside the clip succeeds but adds no second REC_STRETCHBITS, so a stretch that shows
  // nothing isn't an error for the caller.
  const auto pages = drawn();
  const std::vector<DWORD> expected = {REC_STRETCHMODE, REC_STRETCHBITS, REC_STRETCHMODE};
  EXPECT_EQ(pages[0], expected);
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size()));
  // Counted because the expectations sit inside a loop: with no matching record they would never
  // run and the test would pass.
  int found = 0;
  for (const Record& record : reader.records()) {
    if (record.type != REC_STRETCHBITS) continue;
    ++found;
    const auto r = record.fixed<StretchBitsRecord>();
    EXPECT_EQ(r.xDest, 100);
    EXPECT_EQ(r.yDest, 100);
    EXPECT_EQ(r.cxDest, 100);
    EXPECT_EQ(r.cyDest, 100);
    EXPECT_EQ(r.xSrc, 0);
    EXPECT_EQ(r.ySrc, 0);
    EXPECT_EQ(r.cxSrc, 50);
    EXPECT_EQ(r.cySrc, 50);
    EXPECT_EQ(r.rop, 0xCCu);
    Bitmap bitmap;
    ASSERT_TRUE(JournalReader::bitmapOf(record, bitmap));
    EXPECT_EQ(bitmap.info.biHeight, -50);
    EXPECT_EQ(bitmap.info.biBitCount, 8);
    EXPECT_EQ(bitmap.colours.size(), 256u);
    // Stored rows start at source (50, 50); a row is 52 bytes (50 padded).
    EXPECT_EQ(bitmap.pixels[0], 100);
    // Row 1, column 3 of the stored bitmap is source pixel (53, 51), whose value is 53 + 51 = 104.
    // Reading it at 52 + 3 also proves the padded row length.
    EXPECT_EQ(bitmap.pixels[52 + 3], 104);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(JournalPaths, StretchModeIsForcedForColourSourcesAndTheRopFormKeepsItsRasterOperation) {
  IndexedSource colour(4, 4);
  IndexedSource mono(32, 2, BMF_1BPP);
  RECTL dest{10, 10, 18, 18}, src{1, 1, 3, 3};
  // The cases run in order on one page and share the remembered stretch mode, so each expectation
  // depends on the cases before it. The second finds mode 3 set and writes none; the third writes
  // it again although it is still 3, because the form without a raster operation does so for a
  // colour source; the fourth doesn't.
  struct Case {
    SURFOBJ* source;
    bool withRop;
    ULONG mode;
    std::vector<DWORD> expected;
  };
  const Case cases[] = {
      // The mode shadow starts at 1 (the page's default state).
      {&mono.surface, false, 3, {REC_STRETCHMODE, REC_STRETCHBITS}},
      {&mono.surface, false, 3, {REC_STRETCHBITS}},
      {&colour.surface, false, 3, {REC_STRETCHMODE, REC_STRETCHBITS}},
      {&colour.surface, true, 3, {REC_STRETCHBITS}},
      {&colour.surface, true, HALFTONE_MODE, {REC_STRETCHMODE, REC_BRUSHORIGIN, REC_STRETCHBITS}},
  };
  std::vector<DWORD> all;
  // The records expected of each call are joined into one list, since the page can be read back
  // only after the last call.
  for (const Case& c : cases) {
    BOOL ok = c.withRop ? DrvStretchBltQEMFROP(&surface, c.source, nullptr, nullptr, nullptr, nullptr, nullptr, &dest,
                                               &src, nullptr, c.mode, nullptr, 0xCCCC)
                        : DrvStretchBltQEMF(&surface, c.source, nullptr, nullptr, nullptr, nullptr, nullptr, &dest,
                                            &src, nullptr, c.mode);
    ASSERT_TRUE(ok);
    all.insert(all.end(), c.expected.begin(), c.expected.end());
  }
  SURFOBJ mask{};
  EXPECT_FALSE(DrvStretchBltQEMF(&surface, &colour.surface, &mask, nullptr, nullptr, nullptr, nullptr, &dest, &src,
                                 nullptr, 3));
  // One past the 32-bit format is a surface format that can't be stored as rows of pixels, and it
  // is refused with its own error code.
  IndexedSource packed(4, 4, BMF_32BPP + 1);
  SetLastError(0);
  EXPECT_FALSE(DrvStretchBltQEMFROP(&surface, &packed.surface, nullptr, nullptr, nullptr, nullptr, nullptr, &dest,
                                    &src, nullptr, 3, nullptr, 0xCCCC));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
  // A surface without a device behind it isn't in journal mode; the hook must refuse it before it
  // touches a journal.
  SURFOBJ stranger{};
  EXPECT_FALSE(DrvStretchBltQEMF(&stranger, &colour.surface, nullptr, nullptr, nullptr, nullptr, nullptr, &dest, &src,
                                 nullptr, 3));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  const auto pages = drawn();
  // The comparison is exact, so it also proves that the three refused calls wrote nothing, not
  // even a stretch mode.
  EXPECT_EQ(pages[0], all);
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size()));
  std::vector<DWORD> rops;
  for (const Record& record : reader.records()) {
    if (record.type != REC_STRETCHBITS) continue;
    const auto r = record.fixed<StretchBitsRecord>();
    rops.push_back(r.rop);
    // Without a simple clip the source's rows are stored over its whole width.
    EXPECT_EQ(r.xSrc, 1);
    EXPECT_EQ(r.cxSrc, 2);
    EXPECT_EQ(r.cxDest, 8);
  }
  // The plain form stores the single-byte operation 0xCC, while the form with a raster operation
  // stores the caller's 0xCCCC unshortened.
  EXPECT_EQ(rops, (std::vector<DWORD>{0xCC, 0xCC, 0xCC, 0xCCCC, 0xCCCC}));
}

// The records of one kind the journal holds.
std::vector<Record> recordsOf(const JournalReader& reader, DWORD type) {
  std::vector<Record> out;
  for (const Record& record : reader.records())
    if (record.type == type) out.push_back(record);
  return out;
}

// An alpha blend records the source part as 32-bit pixels with the alpha
// of a 32-bit source; a source of another format has none, and its record
// says so.
TEST_F(JournalPaths, AnAlphaBlendRecordsItsSourcePartWithItsAlpha) {
  // 4 x 2, 0xAARRGGBB: alpha 0x10 (1 + x + 4y), red x, green y, blue 0x80.
  std::vector<std::uint32_t> pixels(8);
  // Every pixel differs in alpha, so a shifted row or column shows. Pixel (1, 0) is 0x20010080 and
  // lies in memory as 80 00 01 20; pixel (2, 1) has alpha 0x10 * (1 + 2 + 4) = 0x70.
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 4; ++x)
      pixels[y * 4 + x] = ((0x10 * (1 + x + 4 * y)) << 24) | (x << 16) | (y << 8) | 0x80;
  SURFOBJ source = bitmapSurface(pixels.data(), SIZEL{4, 2}, 16, BMF_32BPP);
  XlateObject xlate;  // 0x00RRGGBB pixels to the driver's colours
  xlate.flXlate = 0;
  xlate.swapRedBlue = true;
  ClipObject clip(RECTL{0, 0, 40, 40});
  RECTL dest{20, 30, 60, 50}, part{1, 0, 3, 2};
  BLENDOBJ blend{{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA}};
  ASSERT_TRUE(DrvAlphaBlendQEMF(&surface, &source, &clip, &xlate, &dest, &part, &blend));
  // A blend sets PAGE_RASTEROP besides the colour flags, since its result depends on what is
  // already on the page.
  EXPECT_EQ(device.pJournal->pageFlags, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR | PAGE_DRAWING | PAGE_RASTEROP);
  IndexedSource indexed(2, 2);
  RECTL whole{0, 0, 2, 2};
  ASSERT_TRUE(DrvAlphaBlendQEMF(&surface, &indexed.surface, nullptr, nullptr, &dest, &whole, &blend));
  // A part outside the source is refused and records nothing.
  RECTL outside{3, 0, 5, 2};
  // The part covers columns 3 and 4 of a source that is only four pixels wide, so column 4 doesn't
  // exist.
  EXPECT_FALSE(DrvAlphaBlendQEMF(&surface, &source, nullptr, &xlate, &dest, &outside, &blend));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  const auto pages = drawn();
  // The first blend sets its clip as a path; the second passes no clip, which lifts the first
  // one's before it draws.
  const std::vector<DWORD> expected = {REC_BEGINPATH,      REC_MOVETO,     REC_POLYLINETO, REC_CLOSEFIGURE, REC_ENDPATH,
                                       REC_SELECTCLIPPATH, REC_ALPHABLEND, REC_CLIPRESET,  REC_ALPHABLEND};
  EXPECT_EQ(pages[0], expected);
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size()));
  std::vector<AlphaBlendRecord> blends;
  std::vector<Bitmap> bitmaps;
  for (const Record& record : reader.records()) {
    if (record.type != REC_ALPHABLEND) continue;
    blends.push_back(record.fixed<AlphaBlendRecord>());
    bitmaps.emplace_back();
    ASSERT_TRUE(JournalReader::bitmapOf(record, bitmaps.back()));
  }
  ASSERT_EQ(blends.size(), 2u);
  EXPECT_EQ(blends[0].xDest, 20);
  EXPECT_EQ(blends[0].yDest, 30);
  EXPECT_EQ(blends[0].cxDest, 40);
  EXPECT_EQ(blends[0].cyDest, 20);
  EXPECT_EQ(blends[0].cxSrc, 2);
  EXPECT_EQ(blends[0].cySrc, 2);
  // The four blend bytes read as one little-endian number: operation and flags are 0, the constant
  // alpha 200 is 0xC8 in the third byte, and the alpha format is the top byte. For the 8-bit
  // source that top byte becomes 0 although the caller asked for AC_SRC_ALPHA.
  EXPECT_EQ(blends[0].blend, 0x01C80000u);
  EXPECT_EQ(bitmaps[0].info.biBitCount, 32);
  EXPECT_EQ(bitmaps[0].info.biHeight, -2);
  // Pixel (1, 0) first: blue, green, red, alpha; then (2, 1) last.
  EXPECT_EQ(bitmaps[0].pixels[0], 0x80);
  EXPECT_EQ(bitmaps[0].pixels[1], 0x00);
  EXPECT_EQ(bitmaps[0].pixels[2], 0x01);
  EXPECT_EQ(bitmaps[0].pixels[3], 0x20);
  // The stored part is two pixels wide, 8 bytes a row, so byte 12 begins the second pixel of the
  // second row: source pixel (2, 1).
  EXPECT_EQ(bitmaps[0].pixels[12 + 2], 0x02);
  EXPECT_EQ(bitmaps[0].pixels[12 + 3], 0x70);
  EXPECT_EQ(blends[1].blend, 0x00C80000u) << "an 8-bit source has no alpha";
  EXPECT_EQ(bitmaps[1].pixels[3], 0);
}

TEST_F(JournalPaths, TextInAFixedPitchDeviceFontIsRecordedAsTextWithItsFontOnce) {
  FontObject font(u"Courier", 40, 400, false, 0, 0x31, FO_TYPE_DEVICE);
  StringObject text(u"ABC", {{10, 50}, {20, 50}, {30, 50}});
  text.ulCharInc = 24;
  BrushObject fore(0x0000FF);
  RECTL opaque{5, 20, 60, 60};
  // Called once with an opaque rectangle and once without; the options value is 2 for the first
  // and 0 for the second.
  ASSERT_TRUE(DrvTextOutQEMF(&surface, &text, &font, nullptr, nullptr, &opaque, &fore, nullptr, nullptr, 0x0D0D));
  EXPECT_EQ(device.pJournal->pageFlags & PAGE_TEXT, PAGE_TEXT);
  ASSERT_TRUE(DrvTextOutQEMF(&surface, &text, &font, nullptr, nullptr, nullptr, &fore, nullptr, nullptr, 0x0D0D));
  // Only ends the document here; the list of types it answers isn't needed, since the records are
  // read again with their contents.
  drawn();
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size())) << reader.problem();
  const auto fonts = recordsOf(reader, REC_FONT);
  ASSERT_EQ(fonts.size(), 1u);
  const auto f = fonts[0].fixed<FontRecord>();
  EXPECT_EQ(f.height, -40);
  EXPECT_EQ(f.escapement, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(f.faceName), 7), u"Courier");
  const auto texts = recordsOf(reader, REC_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  const auto t = texts[0].fixed<TextRecord>();
  EXPECT_EQ(t.xReference, 10);
  EXPECT_EQ(t.yReference, 50);
  EXPECT_EQ(t.options, 2u);
  EXPECT_EQ(t.opaque.right, 60);
  ASSERT_EQ(t.nChars, 3u);
  std::u16string chars(3, u'\0');
  // The offsets count from the start of the record. Three characters of two bytes make the 6 bytes
  // copied.
  std::memcpy(chars.data(), texts[0].bytes + t.offString, 6);
  EXPECT_EQ(chars, u"ABC");
  DWORD advances[3];
  std::memcpy(advances, texts[0].bytes + t.offDx, sizeof advances);
  // The advances come from the string's fixed increment, 24, and not from its glyph positions,
  // which lie 10 apart. The last character has nothing after it and gets 0.
  EXPECT_EQ(advances[0], 24u);
  EXPECT_EQ(advances[1], 24u);
  EXPECT_EQ(advances[2], 0u);
  EXPECT_EQ(texts[1].fixed<TextRecord>().options, 0u);
  // The page's default colour and the first call's: the second finds it set.
  EXPECT_EQ(recordsOf(reader, REC_TEXTCOLOR).size(), 2u);
}

TEST_F(JournalPaths, AFontWithoutMetricsFailsTheCallAndRecordsNothing) {
  FontObject font(u"Courier", 40, 400, false, 0, 0x31, FO_TYPE_DEVICE);
  // Without metrics no font record can be built. The failure must come before the first write: the
  // page stays empty, without even a state record, and isn't flagged as holding text.
  font.metrics.clear();
  StringObject text(u"AB", {{10, 50}, {20, 50}});
  BrushObject fore(0);
  SetLastError(0);
  EXPECT_FALSE(DrvTextOutQEMF(&surface, &text, &font, nullptr, nullptr, nullptr, &fore, nullptr, nullptr, 0x0D0D));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(device.pJournal->pageFlags & PAGE_TEXT, 0u);
  EXPECT_TRUE(drawn()[0].empty());
}

TEST_F(JournalPaths, AnOutlineFontIsRecordedAsGlyphPathsUnlessTheApplicationNamedIt) {
  FontObject font(u"DejaVu Sans", 64, 400, false, 0, 0x22);
  StringObject text(u"HI", {{10, 80}, {60, 80}});
  BrushObject fore(0);
  ASSERT_TRUE(DrvTextOutQEMF(&surface, &text, &font, nullptr, nullptr, nullptr, &fore, nullptr, nullptr, 0x0D0D));
  EXPECT_EQ(device.pJournal->pageFlags & PAGE_TEXT, PAGE_TEXT);
  // The zero fill leaves the copied name terminated. It is spelled in other letter cases than the
  // font's own name, so the second call is recorded as text only if names are matched without
  // regard to case.
  std::array<char16_t, 32> name{};
  const std::u16string kept = u"dejavu SANS";
  std::copy(kept.begin(), kept.end(), name.begin());
  device.pJournal->fontNames.push_back(name);
  ASSERT_TRUE(DrvTextOutQEMF(&surface, &text, &font, nullptr, nullptr, nullptr, &fore, nullptr, nullptr, 0x0D0D));
  drawn();
  JournalReader reader;
  ASSERT_TRUE(reader.open(spooled.data(), spooled.size())) << reader.problem();
  // Both glyphs of the first call become a path and a fill of their own, two of each; the second
  // call adds one text record and no path.
  EXPECT_EQ(recordsOf(reader, REC_FILLPATH).size(), 2u);
  EXPECT_EQ(recordsOf(reader, REC_BEGINPATH).size(), 2u);
  EXPECT_EQ(recordsOf(reader, REC_TEXT).size(), 1u);
  const auto fills = recordsOf(reader, REC_FILLMODE);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.back().fixed<ValueRecord>().value, 2u);
}

TEST(JournalFontRecord, EscapementFollowsTheFontTransform) {
  FontObject font(u"Courier", 40, 400, false, 0, 0x31, FO_TYPE_DEVICE);
  struct Case {
    XFORML matrix;
    LONG escapement;
  };
  // The angle is that of the transformed baseline, rounded to whole degrees and given in tenths.
  // For {1, -0.5, ...} it is 26.57 degrees, so 27 and thus 270; the opposite sign gives 333.43
  // degrees and 3330. Negative angles wrap into the range below 3600. The shear {1, 0, 0.5, 1} is
  // expected at 10, not 0.
  for (const Case& c : {Case{{1, 0, 0, 1, 0, 0}, 0}, Case{{0, -1, 1, 0, 0, 0}, 900},
                        Case{{-1, 0, 0, -1, 0, 0}, 1800}, Case{{0, 1, -1, 0, 0, 0}, 2700},
                        Case{{1, -0.5f, 0.5f, 1, 0, 0}, 270}, Case{{1, 0, 0.5f, 1, 0, 0}, 10},
                        Case{{1, 0.5f, -0.5f, 1, 0, 0}, 3330}, Case{{-1, -0.5f, 0.5f, -1, 0, 0}, 1530}}) {
    XformObject xform(c.matrix);
    const FontRecord record = FontRecordOf(&font, *FONTOBJ_pifi(&font), &xform, 7);
    EXPECT_EQ(record.escapement, c.escapement) << c.matrix.eM11 << " " << c.matrix.eM12;
    EXPECT_EQ(record.orientation, c.escapement);
    EXPECT_EQ(record.ihFont, 7u);
  }
}

TEST(IntHypot, AnswersTheSmallestWholeLengthNotBelowTheTrueOne) {
  struct Case {
    LONG a, b, expected;
  };
  // Signs don't matter and a fraction always rounds up: 1, 1 has the length 1.41 and answers 2.
  // For 2000000000 and 1 the true length is barely above 2000000000, so the answer is one more;
  // the squares there, near 4e18, need 64-bit arithmetic, and a rounded floating-point root could
  // lose the 1.
  for (const Case& c : {Case{3, 4, 5}, Case{1, 1, 2}, Case{0, -7, 7}, Case{-6, 0, 6}, Case{5, 12, 13},
                        Case{2000000000, 1, 2000000001}, Case{1000000, 1000000, 1414214}}) {
    EXPECT_EQ(IntHypot(c.a, c.b), c.expected) << c.a << "," << c.b;
  }
}

}  // namespace
}  // namespace driver::qemf

namespace driver::qemf {
namespace {

using platform::gdi::engine::XlateObject;

// Brushes the journal realizes itself: the engine's brush asks the journal
// hook, as the routing stub would.
class JournalBrushes : public JournalPaths {
 protected:
  // The callback keeps the bare pointers and runs only when a hook asks for the realization, so
  // pattern and translation must live until the brush's last use. A null pattern is for hatches,
  // whose style arrives in `hatch`.
  void realizeThroughJournal(BrushObject& brush, SURFOBJ* pattern, XLATEOBJ* xlate) {
    brush.realize = [this, pattern, xlate](BrushObject& b, ULONG hatch) {
      return DrvRealizeBrushQEMF(device, &b, pattern, nullptr, xlate, hatch);
    };
  }
  // Hides the free function of the same name inside this fixture's tests and reads the fixture's
  // own reader, so finish must have run first.
  std::vector<Record> recordsOf(DWORD type) {
    std::vector<Record> found;
    for (const Record& r : reader.records())
      if (r.type == type) found.push_back(r);
    return found;
  }
  // A failed ASSERT leaves only this function, not the test that called it.
  void finish() {
    EXPECT_TRUE(DrvSendPageQEMF(device));
    EXPECT_TRUE(DrvEndDocQEMF(device));
    ASSERT_TRUE(reader.open(spooled.data(), spooled.size())) << reader.problem();
  }
  JournalReader reader;
};

TEST_F(JournalBrushes, AHatchIsOneBrushRecordPerPageWithItsBackgroundColour) {
  PathObject path = triangle();
  // Lines red, gaps yellow (0x00BBGGRR).
  XlateObject colours({0x00FFFF, 0x0000FF});
  BrushObject hatch = BrushObject::hatch(HS_DIAGCROSS, 0x0000FF, 0x00FFFF);
  realizeThroughJournal(hatch, nullptr, &colours);
  POINTL origin{0, 0};
  for (int page = 0; page < 2; ++page) {
    // The first page is the one SetUp opened, so only the second turn changes pages; finish closes
    // the last.
    if (page) {
      ASSERT_TRUE(DrvSendPageQEMF(device));
      ASSERT_TRUE(DrvStartPageQEMF(device));
      // A new page forgets its objects: the brush is realized anew.
      hatch.realization.clear();
      hatch.pvRbrush = nullptr;
    }
    ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &hatch, &origin, 0x0D0D, FP_ALTERNATEMODE));
    ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &hatch, &origin, 0x0D0D, FP_ALTERNATEMODE));
  }
  finish();
  ASSERT_EQ(reader.pages().size(), 2u);
  std::vector<LONG> indices;
  for (const Page& page : reader.pages()) {
    int brushes = 0, selects = 0;
    for (std::size_t i = page.firstRecord; i < page.endRecord; ++i) {
      const Record& r = reader.records()[i];
      if (r.type == REC_BRUSH) {
        ++brushes;
        // The lines take entry 1 of the translation, red, and the gaps entry 0, yellow. Two fills
        // on a page must still make only one brush record.
        const auto b = r.fixed<BrushRecord>();
        EXPECT_EQ(b.style, 2u);
        EXPECT_EQ(b.color, 0x0000FFu);
        EXPECT_EQ(b.hatch, static_cast<DWORD>(HS_DIAGCROSS));
        indices.push_back(static_cast<LONG>(b.ihBrush));
        // The gaps' colour comes first, as the background colour.
        const Record& before = reader.records()[i - 1];
        ASSERT_EQ(before.type, REC_BKCOLOR);
        EXPECT_EQ(before.fixed<ValueRecord>().value, 0x00FFFFu);
      }
      // Selections among the page's first four records are passed over, so that those counted
      // belong to the two fills.
      if (r.type == REC_SELECTOBJECT && i > page.firstRecord + 3) ++selects;
    }
    EXPECT_EQ(brushes, 1);
    EXPECT_GE(selects, 2);
  }
  ASSERT_EQ(indices.size(), 2u);
  // The second page's brush gets an index of its own and not the first page's again.
  EXPECT_NE(indices[0], indices[1]);
}

// A pattern surface of `format` over caller-owned rows, top row first.
SURFOBJ patternSurface(std::vector<BYTE>& bits, LONG width, LONG height, ULONG format, LONG rowBytes) {
  SURFOBJ s{};
  s.sizlBitmap = SIZEL{width, height};
  // Points into the caller's vector, which must not be resized while the surface is in use.
  s.pvBits = s.pvScan0 = bits.data();
  s.cjBits = static_cast<ULONG>(bits.size());
  s.lDelta = rowBytes;
  s.iBitmapFormat = format;
  s.iType = STYPE_BITMAP;
  s.fjBitmap = BMF_TOPDOWN;
  return s;
}

TEST_F(JournalBrushes, PatternsAreRecordedOnceAsBitmapsOfTheirFormOrOf24Bits) {
  struct Case {
    const char* what;
    ULONG format;
    LONG width;
    LONG height;
    LONG rowBytes;
    std::vector<ULONG> palette;  // the translation's table (empty: 0x00RRGGBB pixels)
    WORD bitCount;
    DWORD coloursUsed;
    std::size_t stride;
    DWORD flags;  // page flags the colour table adds
  };
  // Stored rows are padded to four bytes: 3 pixels of 8 bits take 4, and 5 pixels of 24 bits take
  // 15 and become 16. The 8-bit table has three entries but is stored with all 256.
  const Case cases[] = {
      {"one bit, two colours", BMF_1BPP, 8, 8, 4, {0x0000FF, 0xFF0000}, 1, 2, 4, PAGE_GREY | PAGE_CHROMATIC},
      {"eight bits, a short table", BMF_8BPP, 3, 2, 4, {0x808080, 0x00FF00, 0x102030}, 8, 256, 4,
       PAGE_GREY | PAGE_CHROMATIC | PAGE_PALETTE256},
      {"8 x 8 of 32 bits", BMF_32BPP, 8, 8, 32, {}, 24, 0, 24, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR},
      {"5 x 5 of 32 bits", BMF_32BPP, 5, 5, 20, {}, 24, 0, 16, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR},
  };
  // One case a page; the records are read back once the document ends.
  std::vector<std::vector<BYTE>> allBits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) {
      ASSERT_TRUE(DrvSendPageQEMF(device));
      ASSERT_TRUE(DrvStartPageQEMF(device));
    }
    std::vector<BYTE> bits(static_cast<std::size_t>(c.rowBytes) * c.height);
    // The bytes cycle through 0, 1 and 2, which keeps them inside the three-entry table. Since 3
    // doesn't divide the 4 bytes of a 32-bit pixel, neighbouring pixels differ and swapped
    // channels would be noticed.
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 37 % 3);
    SURFOBJ pattern = patternSurface(bits, c.width, c.height, c.format, c.rowBytes);
    XlateObject xlate = c.palette.empty() ? XlateObject() : XlateObject(c.palette);
    if (c.palette.empty()) {
      xlate.flXlate = 0;
      xlate.swapRedBlue = true;
    }
    BrushObject brush = BrushObject::pattern(nullptr, &xlate);
    realizeThroughJournal(brush, &pattern, &xlate);
    PathObject path = triangle();
    const DWORD before = device.pJournal->pageFlags;
    ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, nullptr, 0x0D0D, FP_ALTERNATEMODE));
    ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &brush, nullptr, 0x0D0D, FP_ALTERNATEMODE));
    // Only newly added flags are compared. Later cases expect PAGE_GREY again, so this also
    // requires that each page starts its flags afresh.
    EXPECT_EQ(device.pJournal->pageFlags & ~before, c.flags | PAGE_DRAWING);
    allBits.push_back(bits);
  }
  finish();
  const std::vector<Record> records = recordsOf(REC_PATTERNBRUSH);
  // Each case filled twice with the same brush, so one record per case means the pattern was
  // written once.
  ASSERT_EQ(records.size(), std::size(cases));
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.what);
    const std::vector<BYTE>& bits = allBits[n];
    const auto r = records[n].fixed<PatternBrushRecord>();
    EXPECT_EQ(r.usage, 0u);
    EXPECT_EQ(r.offBits, 32 + r.cbBmi);
    Bitmap bitmap;
    ASSERT_TRUE(JournalReader::bitmapOf(records[n], bitmap));
    EXPECT_EQ(bitmap.info.biBitCount, c.bitCount);
    EXPECT_EQ(bitmap.info.biClrUsed, c.coloursUsed);
    EXPECT_EQ(bitmap.info.biWidth, c.width);
    EXPECT_EQ(bitmap.info.biHeight, -c.height);
    ASSERT_EQ(bitmap.pixels.size(), c.stride * c.height);
    if (c.palette.empty()) {
      // Each pixel stored blue, green, red; the row padded with zeros.
      ASSERT_EQ(bitmap.colours, std::vector<DWORD>{0});
      // Source pixels are four bytes wide and stored ones three: pixel (1, 0) moves from bytes 4
      // to 6 to bytes 3 to 5, and its fourth byte is dropped. In the 5 x 5 case byte 15 of each
      // row is padding.
      for (LONG y = 0; y < c.height; ++y) {
        for (LONG x = 0; x < c.width; ++x)
          for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bitmap.pixels[y * c.stride + 3 * x + k], bits[y * c.rowBytes + 4 * x + k]) << x << "," << y;
        for (std::size_t pad = 3 * c.width; pad < c.stride; ++pad) EXPECT_EQ(bitmap.pixels[y * c.stride + pad], 0);
      }
    } else {
      // The bits as they lie; the table red and blue exchanged, zero past
      // the translation's end.
      EXPECT_EQ(std::vector<BYTE>(bitmap.pixels.begin(), bitmap.pixels.end()), bits);
      ASSERT_EQ(bitmap.colours.size(), c.coloursUsed);
      for (std::size_t i = 0; i < bitmap.colours.size(); ++i) {
        const ULONG colour = i < c.palette.size() ? c.palette[i] : 0;
        // Swaps the outer bytes: 0x102030 becomes 0x302010, while 0x00FF00 stays as it is.
        EXPECT_EQ(bitmap.colours[i], ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF)) << i;
      }
    }
  }
}

TEST_F(JournalBrushes, APenWithAPatternCarriesItsBitmapAndAnUnknownFormatIsNotRealized) {
  std::vector<BYTE> bits(4 * 2, 0x55);
  SURFOBJ pattern = patternSurface(bits, 2, 2, BMF_1BPP, 4);
  XlateObject colours({0x000000, 0xFFFFFF});
  BrushObject brush = BrushObject::pattern(nullptr, &colours);
  realizeThroughJournal(brush, &pattern, &colours);
  PathObject path = triangle();
  LINEATTRS wide{};
  wide.fl = LA_GEOMETRIC;
  // A geometric line has its width in the floating-point member of the union; the thin lines in
  // the earlier stroke test use the integer one.
  wide.elWidth.e = 3;
  XformObject identity;
  ASSERT_TRUE(DrvStrokePathQEMF(&surface, &path, nullptr, &identity, &brush, nullptr, &wide, 0x0D0D));
  // A compressed pattern format: the fill records nothing past its state.
  SURFOBJ compressed = patternSurface(bits, 2, 2, 7, 4);
  BrushObject unknown = BrushObject::pattern(nullptr, &colours);
  realizeThroughJournal(unknown, &compressed, &colours);
  SetLastError(0);
  // Asked for directly so that the error code can be read before another call changes it.
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&unknown), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The fill still returns TRUE: a brush that can't be realized drops the drawing without failing
  // the caller.
  ASSERT_TRUE(DrvFillPathQEMF(&surface, &path, nullptr, &unknown, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  finish();
  const std::vector<Record> pens = recordsOf(REC_EXTPEN);
  ASSERT_EQ(pens.size(), 1u);
  const auto pen = pens[0].fixed<ExtPenRecord>();
  EXPECT_EQ(pen.brushStyle, 6u);
  EXPECT_EQ(pen.color, 0u);
  // The bitmap follows the pen record's 56 fixed bytes. The pen carries the pattern itself, which
  // is why no REC_PATTERNBRUSH is expected below.
  EXPECT_EQ(pen.offBmi, 56u);
  Bitmap bitmap;
  ASSERT_TRUE(JournalReader::bitmapOf(pens[0], bitmap));
  EXPECT_EQ(bitmap.info.biBitCount, 1);
  EXPECT_EQ(bitmap.pixels, bits);
  EXPECT_TRUE(recordsOf(REC_PATTERNBRUSH).empty());
  EXPECT_TRUE(recordsOf(REC_FILLPATH).empty());
}

}  // namespace
}  // namespace driver::qemf
