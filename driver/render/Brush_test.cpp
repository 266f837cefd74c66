// The direct mode's brush dithering: solid colours, hatches and patterns
// realized into one-bit 32 x 32 patterns at each resolution, the dither of
// a colour, and the glyph mode by face.
#include "driver/render/Brush.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace driver {
namespace {

using platform::gdi::engine::BrushObject;
using platform::gdi::engine::FontObject;
using platform::gdi::engine::XlateObject;

// The leftmost pixel is the top bit of its byte, so row 1, column 10 of a 4-byte-wide pattern
// tests byte 1 * 4 + 1 = 5 with mask 0x80 >> 2 = 0x20. Pass rowBytes 2 for a pattern 16 pixels
// wide.
bool white(const BYTE* pattern, int row, int column, int rowBytes = 4) {
  return (pattern[row * rowBytes + column / 8] & (0x80 >> (column % 8))) != 0;
}

// The orientation tag is what makes the record pass IsValidDevice; a fresh DEVICE has tag 0.
// Returning the same reference lets a test prepare the record inside the call that uses it.
DEVICE& deviceAt(DEVICE& device, WORD resolution) {
  device.wOrientTag = kPortraitTag;
  device.wResolution = resolution;
  return device;
}

// An 8 x 8 one-bit pattern: a white diagonal on black.
class DiagonalPattern {
 public:
  DiagonalPattern() {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{8, 8}, 0, BMF_1BPP, BMF_TOPDOWN | BMF_USERMEM, nullptr));
    object_ = EngLockSurface(handle_);
    // Row r sets only pixel r: row 3 gets 0x80 >> 3 = 0x10, which is column 3. Rows are stepped by
    // lDelta because a bitmap's rows are padded beyond the one byte used here.
    for (int r = 0; r < 8; ++r) static_cast<BYTE*>(object_->pvScan0)[r * object_->lDelta] = static_cast<BYTE>(0x80 >> r);
  }
  // The lock goes before the surface, the reverse of the order in which the constructor took them.
  ~DiagonalPattern() {
    EngUnlockSurface(object_);
    EngDeleteSurface(handle_);
  }
  SURFOBJ* get() const { return object_; }

 private:
  HSURF handle_;
  SURFOBJ* object_;
};

// The result points into the brush's own realization storage, so it is good only while that brush
// lives and is not realized again. Null means the realization was refused.
const DEVBRUSH* realize(DEVICE& device, BrushObject& brush, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch) {
  if (!DirectRealizeBrush(device, &brush, pattern, xlate, hatch)) return nullptr;
  return reinterpret_cast<const DEVBRUSH*>(brush.realization.data());
}

TEST(BrushTest, BlackAndWhiteSolidsAreNotDitheredAndGreysAre) {
  const struct {
    ULONG colour;
    USHORT level;
    // Red 0x0000FF has its 255 in the low byte and weighs 5 / 16: 5 * 255 / 16 = 79 after
    // truncation. The equal channels of 0x808080 give 16 * 128 / 16 = 128.
    bool dithered;
  } cases[] = {{0x000000, 0, false}, {0xFFFFFF, 255, false}, {0x808080, 128, true}, {0x0000FF, 79, true}};
  for (const auto& each : cases) {
    DEVICE device;
    BrushObject brush(each.colour);
    const DEVBRUSH* realized = realize(deviceAt(device, 600), brush, nullptr, nullptr, RB_DITHERCOLOR | each.colour);
    ASSERT_NE(realized, nullptr);
    EXPECT_EQ(realized->jKind, kBrushSolid);
    EXPECT_EQ(realized->usLevel, each.level) << std::hex << each.colour;
    const BYTE zero[128] = {};
    // Black and white leave the dither bits all zero, so for them only usLevel tells the two
    // colours apart.
    EXPECT_EQ(std::memcmp(realized->ajDither, zero, 128) != 0, each.dithered) << std::hex << each.colour;
    EXPECT_EQ(std::memcmp(realized->ajPattern, realized->ajDither, 128), 0);
  }
}

TEST(BrushTest, HatchesKeepTheirStyleAboveFiveHundredAndTwelve) {
  DEVICE device;
  BrushObject brush = BrushObject::hatch(3, 0, 0xFFFFFF);
  const DEVBRUSH* realized = realize(deviceAt(device, 300), brush, nullptr, nullptr, 3);
  ASSERT_NE(realized, nullptr);
  EXPECT_EQ(realized->jKind, kBrushHatch);
  // 3 + 512 = 515. Greys take 0 to 255 and a pattern takes 256, so the offset keeps hatch styles
  // from colliding with either.
  EXPECT_EQ(realized->usLevel, 515);
}

TEST(BrushTest, EightByEightPatternsAreBroughtToTheResolution) {
  DiagonalPattern pattern;
  // Index 0 translates to black and index 1 to white, so the set bits of the diagonal must come
  // out as white bits.
  XlateObject xlate(std::vector<ULONG>{0x000000, 0xFFFFFF});
  // 600 dpi: each pixel a 2 x 2 block, the 16 x 16 result twice across and
  // twice down.
  {
    DEVICE device;
    BrushObject brush = BrushObject::pattern(nullptr, &xlate);
    // HS_DDI_MAX is no hatch style, so the pattern surface is what gets realized.
    const DEVBRUSH* realized = realize(deviceAt(device, 600), brush, pattern.get(), &xlate, HS_DDI_MAX);
    ASSERT_NE(realized, nullptr);
    EXPECT_EQ(realized->jKind, kBrushPattern);
    EXPECT_EQ(realized->usLevel, 256);
    // The remainder by 16 folds the tiles together and the division by 2 finds the source pixel:
    // row 18, column 3 gives 1 and 1, a white bit.
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c)
        ASSERT_EQ(white(realized->ajPattern, r, c), (r % 16) / 2 == (c % 16) / 2) << r << "," << c;
  }
  // 1200 dpi: each pixel a 4 x 4 block.
  {
    DEVICE device;
    BrushObject brush = BrushObject::pattern(nullptr, &xlate);
    const DEVBRUSH* realized = realize(deviceAt(device, 1200), brush, pattern.get(), &xlate, HS_DDI_MAX);
    ASSERT_NE(realized, nullptr);
    // Eight source pixels of 4 fill all 32 columns, so nothing repeats here: row 13, column 15
    // both fall in source pixel 3 and are white.
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) ASSERT_EQ(white(realized->ajPattern, r, c), r / 4 == c / 4) << r << "," << c;
  }
  // 300 dpi: the pattern as built, tiled over 32 x 32.
  {
    DEVICE device;
    BrushObject brush = BrushObject::pattern(nullptr, &xlate);
    const DEVBRUSH* realized = realize(deviceAt(device, 300), brush, pattern.get(), &xlate, HS_DDI_MAX);
    ASSERT_NE(realized, nullptr);
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) ASSERT_EQ(white(realized->ajPattern, r, c), r % 8 == c % 8) << r << "," << c;
  }
}

TEST(BrushTest, PatternsOfUnknownFormatsAreRefused) {
  DEVICE device;
  HSURF handle = EngCreateDeviceSurface(nullptr, SIZEL{8, 8}, BMF_24BPP);
  SURFOBJ* noBits = EngLockSurface(handle);
  BrushObject brush = BrushObject::pattern(nullptr, nullptr);
  // Clearing the last error first proves that the code checked below was set by this refusal and
  // not left by an earlier call.
  SetLastError(0);
  EXPECT_FALSE(DirectRealizeBrush(deviceAt(device, 600), &brush, noBits, nullptr, HS_DDI_MAX));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EngUnlockSurface(noBits);
  EngDeleteSurface(handle);
}

TEST(BrushTest, DitheringFollowsTheToneCurveAndTheScreens) {
  // The curve's fixed points and the screens' first entries.
  EXPECT_EQ(ToneCurve(0), 0);
  EXPECT_EQ(ToneCurve(128), 109);
  EXPECT_EQ(ToneCurve(240), 218);
  EXPECT_EQ(ToneCurve(254), 248);
  EXPECT_EQ(ToneCurve(255), 255);
  // The curve may flatten but never fall; otherwise a lighter grey could print darker than its
  // neighbour.
  for (int i = 1; i < 256; ++i) ASSERT_GE(ToneCurve(static_cast<BYTE>(i)), ToneCurve(static_cast<BYTE>(i - 1)));
  EXPECT_EQ(DitherThreshold(1200, 0, 0), 135);
  EXPECT_EQ(DitherThreshold(600, 7, 0), 1);   // entry 7: row 7 of column 0
  EXPECT_EQ(DitherThreshold(300, 15, 0), 100);
  EXPECT_EQ(DitherThreshold(600, 7 + 16, 32), 1) << "the screen repeats every 16";
  DEVICE device;
  deviceAt(device, 600);
  // 32 words of 32 bits hold one 32 x 32 pattern, a word to a row.
  ULONG pattern[32];
  // White: no threshold exceeds 255, so every bit is white.
  ASSERT_EQ(DrvDitherColor(&device, 0, 0xFFFFFF, pattern), DCR_DRIVER);
  for (ULONG word : pattern) ASSERT_EQ(word, 0xFFFFFFFFu);
  // Black: every threshold is above 0.
  ASSERT_EQ(DrvDitherColor(&device, 0, 0x000000, pattern), DCR_DRIVER);
  for (ULONG word : pattern) ASSERT_EQ(word, 0u);
  // A mid grey: some of each.
  ASSERT_EQ(DrvDitherColor(&device, 0, 0x808080, pattern), DCR_DRIVER);
  int whites = 0;
  // The words are read back as bytes, so the count does not depend on the byte order within a
  // word. All 1024 bits white or none would mean that the grey was not dithered.
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) whites += white(reinterpret_cast<const BYTE*>(pattern), r, c);
  EXPECT_GT(whites, 0);
  EXPECT_LT(whites, 1024);
  // Its tag is still 0, so it is not a valid device record; the answer DCR_HALFTONE leaves the
  // colour to the engine.
  DEVICE stranger;
  EXPECT_EQ(DrvDitherColor(&stranger, 0, 0, pattern), DCR_HALFTONE);
}

TEST(BrushTest, ExpandAndCopyPatternBuildTheirSizes) {
  BYTE source[128] = {};
  source[0] = 0x80;  // the top-left pixel white
  BYTE twice[128];
  // The filler makes leftover bits visible: without it the check that byte 4 is zero could pass by
  // chance.
  std::memset(twice, 0xAA, sizeof twice);
  ExpandPattern(source, twice, 2);
  // Rows are 2 bytes wide at factor 2, so byte 2 starts row 1 and byte 4 starts row 2, which
  // belongs to the next source pixel.
  EXPECT_EQ(twice[0], 0xC0);
  EXPECT_EQ(twice[2], 0xC0) << "second row of the block";
  EXPECT_EQ(twice[4], 0x00) << "cleared first";
  CopyPattern(twice);
  EXPECT_EQ(twice[0], 0xC0);
  // After CopyPattern rows are 4 bytes wide, so byte 2 now means columns 16 to 23 of row 0, no
  // longer the start of row 1.
  EXPECT_EQ(twice[2], 0xC0) << "doubled across";
  EXPECT_EQ(twice[16 * 4], 0xC0) << "repeated down";
  BYTE four[128];
  ExpandPattern(source, four, 4);
  // Row 3 is the last row of the first 4 x 4 block and row 4 the first of the next, which is
  // black.
  EXPECT_EQ(four[3 * 4], 0xF0);
  EXPECT_EQ(four[4 * 4], 0x00);
}

TEST(BrushTest, TwoChineseFacesAreDrawnFromGlyphBitmaps) {
  const struct {
    std::u16string family;
    ULONG mode;
  } cases[] = {
      {u"\u6977\u4F53_GB2312", FO_GLYPHBITS},
      {u"\u4EFF\u5B8B_GB2312", FO_GLYPHBITS},
      {u"DejaVu Sans", FO_PATHOBJ},
  };
  for (const auto& each : cases) {
    FontObject font(each.family, 20, 400, false, 0, 0);
    // The unique name is the family and its style; these faces give their
    // plain name as the unique one.
    IFIMETRICS* metrics = FONTOBJ_pifi(&font);
    // dpwszUniqueName is a byte offset from the start of the metrics, so it is added to a byte
    // pointer before the cast to characters.
    auto* unique = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(metrics) + metrics->dpwszUniqueName);
    // The extra character copies the terminator; without it the tail of the old, longer name would
    // stay attached.
    std::memcpy(unique, each.family.c_str(), (each.family.size() + 1) * sizeof(char16_t));
    EXPECT_EQ(DrvGetGlyphMode(nullptr, &font), each.mode);
  }
  EXPECT_EQ(DrvGetGlyphMode(nullptr, nullptr), FO_PATHOBJ);
}

}  // namespace
}  // namespace driver
