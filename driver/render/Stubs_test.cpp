// The routing stubs: in journal mode every drawing, brush and escape call
// reaches the journal's routine and never the engine's drawing on the band;
// in direct mode the band is drawn and the journal sees nothing; a surface
// without a valid device record is refused.
#include "driver/render/Stubs.h"

#include "driver/render/Brush.h"
#include "driver/render/Escapes.h"
#include "driver/render/testing/RecordingJournal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace driver {
namespace {

using platform::gdi::engine::BrushObject;
using platform::gdi::engine::ClipObject;
using platform::gdi::engine::FontObject;
using platform::gdi::engine::PathObject;
using platform::gdi::engine::PathPoint;
using platform::gdi::engine::StringObject;
using platform::gdi::engine::XlateObject;

// Runs one table of sample calls through the stubs under three conditions: journal mode, direct
// mode and a device record that fails the check. The fixture supplies a 24 by 24 band whose
// surface points back at the fixture's device, and a 4 by 4 source for the transfers. Each table
// row says which journal routine should be recorded and whether direct drawing leaves ink, and the
// tests compare this with the recorded calls and a scan of the band for bytes that are not white.
// Two further tests pin down special cases of the direct copy.
class StubsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The orientation tag is what makes this record pass the stubs' check; the refusal test uses a
    // record without it.
    device.wOrientTag = kPortraitTag;
    device.wResolution = 300;
    // Top-down rows keep lDelta positive and put row 0 at the start of the bits, which the scan
    // and the pixel checks below rely on.
    band = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{24, 24}, 0, BMF_24BPP, BMF_TOPDOWN | BMF_USERMEM, nullptr));
    device.psoBand = EngLockSurface(band);
    // The stubs are handed a surface and no device, so this pointer is their way to the record and
    // its spool mode.
    device.psoBand->dhpdev = &device;
    source = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{4, 4}, 0, BMF_32BPP, BMF_TOPDOWN | BMF_USERMEM, nullptr));
    sourceObject = EngLockSurface(source);
    // The list of recorded calls outlives a single test, so entries of an earlier one have to go.
    testing::JournalCalls().clear();
    whiten();
  }
  void TearDown() override {
    EngUnlockSurface(sourceObject);
    EngDeleteSurface(source);
    EngUnlockSurface(device.psoBand);
    EngDeleteSurface(band);
  }
  void whiten() {
    RECTL all{0, 0, 24, 24};
    EngEraseSurface(device.psoBand, &all, 0xFFFFFFFF);
  }
  bool bandIsWhite() const {
    const auto* bits = static_cast<const BYTE*>(device.psoBand->pvBits);
    // The remainder is the byte's place in its row: 24 pixels of 3 bytes fill places 0 to 71, and
    // anything from 72 on would be padding, which may hold any value.
    for (ULONG i = 0; i < device.psoBand->cjBits; ++i)
      if (bits[i] != 0xFF && (i % static_cast<ULONG>(device.psoBand->lDelta)) < 24 * 3) return false;
    return true;
  }

  DEVICE device;
  HSURF band = nullptr;
  HSURF source = nullptr;
  SURFOBJ* sourceObject = nullptr;
};

// The result is widened to ULONG so that the BOOL entries and the escape can share one comparison
// with 1 or 0.
struct Route {
  const char* what;
  const char* journalRoutine;
  bool draws;  // the direct routine inks the band
  std::function<ULONG(SURFOBJ*, SURFOBJ*)> call;  // (target surface, source)
};

// The lambdas capture nothing, so the shapes they share are function statics that stay alive after
// the table is returned; brushes and translations are made afresh in each call.
std::vector<Route> routes() {
  static PathObject path = [] {
    PathObject p;
    p.moveTo(PathPoint{2, 2});
    p.lineTo(PathPoint{12, 2});
    p.lineTo(PathPoint{12, 12});
    p.closeFigure();
    return p;
  }();
  static RECTL target{2, 2, 6, 6};
  static RECTL sourceRect{0, 0, 4, 4};
  // Twice the source's size in both directions, so the 4 by 4 source really is scaled.
  static RECTL stretchTarget{2, 2, 10, 10};
  static POINTL origin{0, 0};
  return {
      {"fill", "DrvFillPathQEMF", true,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject black(0);
         return DrvFillPathStub(s, &path, nullptr, &black, nullptr, MIX_COPYPEN, FP_ALTERNATEMODE);
       }},
      {"stroke", "DrvStrokePathQEMF", true,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject black(0);
         LINEATTRS line{};
         // A zeroed LINEATTRS describes a cosmetic line, whose width is the integer member of the
         // union.
         line.elWidth.l = 1;
         return DrvStrokePathStub(s, &path, nullptr, nullptr, &black, nullptr, &line, MIX_COPYPEN);
       }},
      {"stroke and fill", "DrvStrokeAndFillPathQEMF", true,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject black(0);
         LINEATTRS line{};
         line.elWidth.l = 1;
         return DrvStrokeAndFillPathStub(s, &path, nullptr, nullptr, &black, &line, &black, nullptr, MIX_COPYPEN,
                                         FP_WINDINGMODE);
       }},
      {"pattern blit", "DrvBitBltQEMF", true,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject black(0);
         // The pattern copy uses neither source nor mask, so both may be null.
         return DrvBitBltStub(s, nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, &black, &origin,
                              ROP4_PATCOPY);
       }},
      {"copy", "DrvCopyBitsQEMF", true,
       [](SURFOBJ* s, SURFOBJ* from) {
         XlateObject xlate;
         return DrvCopyBitsStub(s, from, nullptr, &xlate, &target, &origin);
       }},
      {"stretch", "DrvStretchBltQEMF", true,
       [](SURFOBJ* s, SURFOBJ* from) {
         return DrvStretchBltStub(s, from, nullptr, nullptr, nullptr, nullptr, nullptr, &stretchTarget, &sourceRect,
                                  nullptr, COLORONCOLOR);
       }},
      {"stretch with a raster operation", "DrvStretchBltQEMFROP", true,
       [](SURFOBJ* s, SURFOBJ* from) {
         return DrvStretchBltROPStub(s, from, nullptr, nullptr, nullptr, nullptr, nullptr, &stretchTarget,
                                     &sourceRect, nullptr, COLORONCOLOR, nullptr, ROP4_SRCCOPY);
       }},
      {"text", "DrvTextOutQEMF", true,
       [](SURFOBJ* s, SURFOBJ*) {
         StringObject text(u"W", {{2, 20}});
         text.font.lfHeight = -18;
         std::strcpy(text.font.lfFaceName, "DejaVu Sans");
         // The baseline is at row 20 and the letter rises from it, which keeps an 18 pixel glyph
         // inside the 24 rows.
         text.reference = POINTL{2, 20};
         text.align = TA_BASELINE;
         FontObject font(u"DejaVu Sans", 18, 400, false, 0, 0);
         BrushObject black(0);
         return DrvTextOutStub(s, &text, &font, nullptr, nullptr, nullptr, &black, nullptr, nullptr, MIX_COPYPEN);
       }},
      {"alpha blend", "DrvAlphaBlendQEMF", true,
       [](SURFOBJ* s, SURFOBJ* from) {
         XlateObject xlate;
         // Constant alpha 128 with no per-pixel alpha: black over white gives about 255 × 127 /
         // 255 = 127, which the white check notices.
         BLENDOBJ blend{{AC_SRC_OVER, 0, 128, 0}};
         return DrvAlphaBlendStub(s, from, nullptr, &xlate, &stretchTarget, &sourceRect, &blend);
       }},
      {"brush", "DrvRealizeBrushQEMF", false,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject brush(0x808080);
         return DrvRealizeBrushStub(&brush, s, nullptr, nullptr, nullptr, RB_DITHERCOLOR | 0x808080);
       }},
      {"hatch fill", "DrvFillPathQEMF", true,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject hatch = BrushObject::hatch(HS_CROSS, 0, 0xFFFFFF);
         return DrvFillPathStub(s, &path, nullptr, &hatch, &origin, MIX_COPYPEN, FP_ALTERNATEMODE);
       }},
      {"pattern copy", "DrvBitBltQEMF", true,
       [](SURFOBJ* s, SURFOBJ* from) {
         XlateObject xlate;
         BrushObject pattern = BrushObject::pattern(from->hsurf, &xlate);
         return DrvBitBltStub(s, nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, &pattern, &origin,
                              ROP4_PATCOPY);
       }},
      {"hatch brush", "DrvRealizeBrushQEMF", false,
       [](SURFOBJ* s, SURFOBJ*) {
         BrushObject hatch = BrushObject::hatch(HS_BDIAGONAL, 0, 0xFFFFFF);
         XlateObject colours({0xFFFFFF, 0});
         return DrvRealizeBrushStub(&hatch, s, nullptr, nullptr, &colours, HS_BDIAGONAL);
       }},
      {"pattern brush", "DrvRealizeBrushQEMF", false,
       [](SURFOBJ* s, SURFOBJ* from) {
         XlateObject xlate;
         BrushObject pattern = BrushObject::pattern(from->hsurf, &xlate);
         return DrvRealizeBrushStub(&pattern, s, from, nullptr, &xlate, HS_DDI_MAX);
       }},
      {"escape", "DrvEscapeQEMF", false,
       [](SURFOBJ* s, SURFOBJ*) {
         ULONG code = ESC_SETCOPYCOUNT;
         // The input is the 4-byte code being asked about, and an answer of 1 means it is
         // supported.
         return DrvEscapeStub(s, ESC_QUERYESCSUPPORT, 4, &code, 0, nullptr);
       }},
  };
}

TEST_F(StubsTest, InJournalModeEveryCallGoesToTheJournalAndNeverOntoTheBand) {
  device.bSpoolMode = SPOOL_JOURNAL;
  for (const Route& route : routes()) {
    SCOPED_TRACE(route.what);
    testing::JournalCalls().clear();
    EXPECT_EQ(route.call(device.psoBand, sourceObject), 1u);
    // Comparing with a one-element list also catches a call that is recorded twice.
    EXPECT_EQ(testing::JournalCalls(), std::vector<std::string>{route.journalRoutine});
    EXPECT_TRUE(bandIsWhite());
  }
}

TEST_F(StubsTest, InDirectModeTheBandIsDrawnAndTheJournalSeesNothing) {
  device.bSpoolMode = SPOOL_RAW;
  // A black source for the transfers.
  RECTL all{0, 0, 4, 4};
  // A white source would leave the band white and make a working copy look like a missing one.
  EngEraseSurface(sourceObject, &all, 0);
  for (const Route& route : routes()) {
    SCOPED_TRACE(route.what);
    // Ink from the previous route would otherwise hide a route that draws nothing.
    whiten();
    EXPECT_EQ(route.call(device.psoBand, sourceObject), 1u) << GetLastError();
    EXPECT_TRUE(testing::JournalCalls().empty());
    // Realizing a brush or asking about an escape succeeds without touching the band, hence the
    // comparison with the route's own flag.
    EXPECT_EQ(bandIsWhite(), !route.draws);
  }
}

TEST_F(StubsTest, ASurfaceWithoutAValidDeviceRecordIsRefused) {
  device.bSpoolMode = SPOOL_JOURNAL;
  DEVICE stranger;  // no orientation tag
  // Journal mode is set on the fixture's record while the surface now leads to the other one, so
  // the refusal has to come from the missing tag.
  device.psoBand->dhpdev = &stranger;
  for (const Route& route : routes()) {
    SCOPED_TRACE(route.what);
    // Clearing the code first ties the error found below to this route's call.
    SetLastError(0);
    EXPECT_EQ(route.call(device.psoBand, sourceObject), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_TRUE(testing::JournalCalls().empty());
  EXPECT_TRUE(bandIsWhite());
}

TEST_F(StubsTest, CopyingFromTheDeviceItselfErasesTheTargetToWhite) {
  device.bSpoolMode = SPOOL_RAW;
  RECTL all{0, 0, 24, 24};
  // The band starts black so that white pixels can only come from the copy.
  EngEraseSurface(device.psoBand, &all, 0);
  HSURF deviceSurface = EngCreateDeviceSurface(&device, SIZEL{24, 24}, BMF_24BPP);
  SURFOBJ* from = EngLockSurface(deviceSurface);
  RECTL part{0, 0, 8, 8};
  POINTL origin{0, 0};
  EXPECT_TRUE(DrvCopyBitsStub(device.psoBand, from, nullptr, nullptr, &part, &origin));
  const auto* row = static_cast<const BYTE*>(device.psoBand->pvScan0);
  EXPECT_EQ(row[0], 0xFF);
  // Pixel 8 starts at byte 24 and is the first one past the rectangle, since the right edge is
  // exclusive.
  EXPECT_EQ(row[8 * 3], 0) << "outside the rectangle";
  EngUnlockSurface(from);
  EngDeleteSurface(deviceSurface);
}

TEST_F(StubsTest, OneBitOutputCopiesThroughAHalftonedStretch) {
  // Halftoning 4 turns the copy into a stretch of the same size; the copy
  // still lands where it was asked.
  device.bSpoolMode = SPOOL_RAW;
  device.ulHalftoning = 4;
  RECTL all{0, 0, 4, 4};
  EngEraseSurface(sourceObject, &all, 0);
  RECTL target{4, 4, 8, 8};
  POINTL origin{0, 0};
  ASSERT_TRUE(DrvCopyBitsStub(device.psoBand, sourceObject, nullptr, nullptr, &target, &origin));
  // Row 5 lies inside the target's rows 4 to 7; pixel 5 (byte 15) must be inked, and pixel 9 (byte
  // 27) lies past the right edge.
  const auto* row = static_cast<const BYTE*>(device.psoBand->pvScan0) + 5 * device.psoBand->lDelta;
  EXPECT_EQ(row[5 * 3], 0);
  EXPECT_EQ(row[9 * 3], 0xFF);
}

}  // namespace
}  // namespace driver
