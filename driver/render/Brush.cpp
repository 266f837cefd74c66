// Brush dithering of the direct mode. Patterns are one bit a pixel, 32 x 32,
// four bytes a row, the leftmost pixel in the most significant bit, a set
// bit white.
#include "driver/render/Brush.h"

#include "driver/render/DriverLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace driver {
namespace {

// The tone curve through its fixed points, straight between them; it rises
// faster over its last entries.
std::array<BYTE, 256> makeToneCurve() {
  // The grey values must rise strictly and run from 0 to 255: equal neighbours would divide by
  // zero below, and a gap at either end would leave entries at 0.
  static constexpr int points[][2] = {{0, 0},     {16, 13},   {32, 27},   {48, 40},   {64, 54},   {80, 67},
                                      {96, 81},   {112, 95},  {128, 109}, {144, 123}, {160, 137}, {176, 151},
                                      {192, 166}, {208, 182}, {224, 198}, {240, 218}, {251, 237}, {252, 240},
                                      {253, 243}, {254, 248}, {255, 255}};
  std::array<BYTE, 256> curve{};
  for (std::size_t k = 0; k + 1 < std::size(points); ++k) {
    const int x0 = points[k][0], y0 = points[k][1], x1 = points[k + 1][0], y1 = points[k + 1][1];
    // Neighbouring segments both write their shared point, with the same value. The division
    // truncates: grey 8 lies halfway between 0 and 13 and becomes 6.
    for (int x = x0; x <= x1; ++x) curve[x] = static_cast<BYTE>(y0 + (y1 - y0) * (x - x0) / (x1 - x0));
  }
  return curve;
}

// A 16 x 16 screen from its first 16 entries: the other columns shift the
// first by steps that spread the thresholds over 1..255.
std::array<BYTE, 256> makeScreen(const BYTE (&first)[16]) {
  std::array<BYTE, 256> screen{};
  for (int i = 0; i < 256; ++i) {
    if (i < 16) {
      screen[i] = first[i];
      continue;
    }
    // The remainder is 0 to 254, so adding 1 keeps a threshold from being 0; grey 0 then falls
    // below every threshold and 255 below none. For kScreen600 entry 17 is 44 + 97 + 7 = 148,
    // stored as 149.
    const int shifted = (first[i % 16] + (i / 16) * 97 + (i % 16) * 7) % 255;
    screen[i] = static_cast<BYTE>(shifted + 1);
  }
  return screen;
}

constexpr BYTE kScreen1200[16] = {135, 151, 167, 191, 183, 153, 137, 129, 126, 110, 86, 62, 48, 88, 112, 120};
constexpr BYTE kScreen600[16] = {12, 44, 76, 124, 108, 52, 16, 1, 15, 47, 79, 127, 111, 55, 19, 3};
constexpr BYTE kScreenOther[16] = {143, 175, 207, 135, 111, 79, 47, 103, 140, 172, 204, 132, 108, 76, 44, 100};

// The screens are built once, on first use, and live as long as the process, so the returned
// reference stays valid. Every resolution other than 1200 and 600 shares the third one.
const std::array<BYTE, 256>& screenFor(WORD resolution) {
  static const auto a = makeScreen(kScreen1200);
  static const auto b = makeScreen(kScreen600);
  static const auto c = makeScreen(kScreenOther);
  return resolution == 1200 ? a : resolution == 600 ? b : c;
}

// Patterns start out all white and pixels are only ever cleared. Column 10 is bit 0x20 of the
// row's second byte.
void setBlack(BYTE* pattern, int row, int column, int rowBytes) {
  pattern[row * rowBytes + column / 8] &= static_cast<BYTE>(~(0x80 >> (column % 8)));
}

// The level of a pattern pixel of format 4 to 6 through the translation.
BYTE pixelLevel(SURFOBJ* pattern, XLATEOBJ* xlate, const BYTE* row, LONG x) {
  ULONG value = 0;
  switch (pattern->iBitmapFormat) {
    case BMF_16BPP: value = static_cast<ULONG>(row[2 * x] | (row[2 * x + 1] << 8)); break;
    case BMF_24BPP: value = row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<ULONG>(row[3 * x + 2]) << 16); break;
    // Copied bytewise because a pattern row need not be aligned for a ULONG.
    default: std::memcpy(&value, row + 4 * x, 4);
  }
  return GreyLevel(XLATEOBJ_iXlate(xlate, value));
}

// The leftmost pixel sits in the highest bits: at four bits a pixel, even columns take the upper
// half of the byte and odd ones the lower.
ULONG paletteIndex(SURFOBJ* pattern, const BYTE* row, LONG x) {
  switch (pattern->iBitmapFormat) {
    case BMF_1BPP: return (row[x / 8] >> (7 - x % 8)) & 1;
    case BMF_4BPP: return (x % 2 ? row[x / 2] : row[x / 2] >> 4) & 0xF;
    default: return row[x];
  }
}

}  // namespace

// Red is in the low byte. The weights 5, 9 and 2 add up to 16, so the shift by 4 gives back the
// full range: white is 4080 >> 4 = 255, pure green 143.
BYTE GreyLevel(ULONG color) {
  const ULONG red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  return static_cast<BYTE>((5 * red + 9 * green + 2 * blue) >> 4);
}

BYTE ToneCurve(BYTE grey) {
  static const auto curve = makeToneCurve();
  return curve[grey];
}

// The column picks a run of 16 entries and the row the place in it, so the first 16 entries are
// the thresholds down column 0. At 600, row 1 of column 0 gives 44, and row 0 of column 1 gives
// 110. Both arguments must not be negative.
BYTE DitherThreshold(WORD resolution, int row, int column) {
  return screenFor(resolution)[(column % 16) * 16 + (row % 16)];
}

// Entries without a palette colour stay 0, which prints black; without a translation that is the
// whole map.
void BuildGrayMap(const DEVICE&, SURFOBJ*, XLATEOBJ* xlate, BYTE* map) {
  std::memset(map, 0, 256);
  if (!xlate) return;
  ULONG colours[256] = {};
  const ULONG count = std::min<ULONG>(256, XLATEOBJ_cGetPalette(xlate, XO_SRCPALETTE, 256, colours));
  for (ULONG i = 0; i < count; ++i) map[i] = ToneCurve(GreyLevel(colours[i]));
}

// Enlarges the top left 8 x 8 pixels of a source with four-byte rows. Target rows are packed to
// factor bytes: factor 2 fills 32 bytes, factor 4 fills 128. The target is cleared first, so the
// two must not overlap.
void ExpandPattern(const BYTE* source, BYTE* target, int factor) {
  const int size = 8 * factor;
  const int rowBytes = size / 8;
  std::memset(target, 0, static_cast<std::size_t>(rowBytes) * size);
  for (int r = 0; r < 8; ++r) {
    const BYTE bits = source[r * 4];
    for (int c = 0; c < 8; ++c) {
      // The cleared target is all black, so only white pixels need to be drawn.
      if (!(bits & (0x80 >> c))) continue;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const int x = c * factor + dx, y = r * factor + dy;
          target[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
  }
}

// Turns the 16 x 16 tile in the first 32 bytes into a 32 x 32 pattern in place; the buffer must
// hold 128 bytes. The tile is copied aside because writing the first four-byte row already
// overwrites the tile's second row.
void CopyPattern(BYTE* pattern) {
  BYTE tile[32];
  std::memcpy(tile, pattern, sizeof tile);
  for (int r = 0; r < 32; ++r) {
    const BYTE* from = tile + (r % 16) * 2;
    BYTE* to = pattern + r * 4;
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[0];
    to[3] = from[1];
  }
}

// Writes 128 bytes to pattern, which the caller must provide. At resolution 600 a mid grey of 128
// becomes 109 on the tone curve: white at row 0, column 0 (threshold 12) and black at row 3
// (threshold 124).
ULONG DrvDitherColor(DHPDEV pdev, ULONG, ULONG rgb, ULONG* pattern) {
  Log(LOG_ENTRY, "BRUSH:DrvDitherColor--entry");
  auto* device = static_cast<DEVICE*>(pdev);
  if (!IsValidDevice(device) || !pattern) return DCR_HALFTONE;
  const BYTE level = ToneCurve(GreyLevel(rgb));
  BYTE bits[128];
  std::memset(bits, 0xFF, sizeof bits);
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c)
      if (level < DitherThreshold(device->wResolution, r, c)) setBlack(bits, r, c, 4);
  std::memcpy(pattern, bits, sizeof bits);
  Log(LOG_ENTRY, "BRUSH:DrvDitherColor--exit");
  return DCR_DRIVER;
}

// The value of hatch chooses the kind of brush. usLevel tells the kinds apart too: 0 to 255 is a
// solid grey, 256 a pattern, 512 and up a hatch.
BOOL DirectRealizeBrush(DEVICE& device, BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch) {
  Log(LOG_ENTRY, "BRUSH:DrvRealizeBrush--entry");
  // The memory belongs to GDI, so the failing return further down does not free it.
  auto* realized = static_cast<DEVBRUSH*>(BRUSHOBJ_pvAllocRbrush(brush, sizeof(DEVBRUSH)));
  if (!realized) return FALSE;
  std::memset(realized, 0, sizeof(DEVBRUSH));
  // Tested first because the low 24 bits then carry the colour and are not a hatch number.
  if (hatch & RB_DITHERCOLOR) {
    const ULONG colour = hatch & 0xFFFFFF;
    realized->jKind = kBrushSolid;
    realized->usLevel = GreyLevel(colour);
    realized->ajFore[0] = static_cast<BYTE>(colour >> 16);
    realized->ajFore[1] = static_cast<BYTE>(colour >> 8);
    realized->ajFore[2] = static_cast<BYTE>(colour);
    // Black and white print as they are; greys are dithered.
    if (realized->usLevel != 0 && realized->usLevel != 255) {
      DrvDitherColor(&device, 2, colour, reinterpret_cast<ULONG*>(realized->ajDither));
      std::memcpy(realized->ajPattern, realized->ajDither, sizeof realized->ajPattern);
    }
  } else if (hatch < HS_DDI_MAX) {
    realized->jKind = kBrushHatch;
    realized->usLevel = static_cast<USHORT>(hatch + 512);
  } else {
    if (!pattern || !pattern->pvScan0 || pattern->iBitmapFormat < BMF_1BPP || pattern->iBitmapFormat > BMF_32BPP) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    realized->jKind = kBrushPattern;
    realized->usLevel = 256;
    // The limits keep the remainders below from dividing by zero and use at most the top left 32 x
    // 32 pixels; the true size goes into cxPattern and cyPattern.
    const LONG w = std::clamp<LONG>(pattern->sizlBitmap.cx, 1, 32);
    const LONG h = std::clamp<LONG>(pattern->sizlBitmap.cy, 1, 32);
    realized->cxPattern = static_cast<DWORD>(pattern->sizlBitmap.cx);
    realized->cyPattern = static_cast<DWORD>(pattern->sizlBitmap.cy);
    const bool indexed = pattern->iBitmapFormat <= BMF_8BPP;
    BYTE grayMap[256];
    if (indexed) BuildGrayMap(device, pattern, xlate, grayMap);
    std::memset(realized->ajDither, 0xFF, sizeof realized->ajDither);
    for (int r = 0; r < 32; ++r) {
      // lDelta is negative for a bottom-up bitmap, so the offset has to be computed signed.
      const BYTE* row = static_cast<const BYTE*>(pattern->pvScan0) + static_cast<std::ptrdiff_t>(r % h) * pattern->lDelta;
      for (int c = 0; c < 32; ++c) {
        const LONG x = c % w;
        const BYTE level = indexed ? grayMap[paletteIndex(pattern, row, x)] : pixelLevel(pattern, xlate, row, x);
        // One-bit patterns skip the screen: only a level of exactly 0 prints black, so their
        // shapes stay sharp.
        const bool black = pattern->iBitmapFormat == BMF_1BPP
                               ? level == 0
                               : level != 255 && (level == 0 || level < DitherThreshold(device.wResolution, r, c));
        if (black) setBlack(realized->ajDither, r, c, 4);
      }
    }
    // An 8 x 8 pattern is enlarged with the resolution to keep its printed size: twice at 600,
    // then tiled to 32 x 32, and four times at 1200.
    if (pattern->sizlBitmap.cx == 8 && pattern->sizlBitmap.cy == 8) {
      if (device.wResolution == 600) {
        ExpandPattern(realized->ajDither, realized->ajPattern, 2);
        CopyPattern(realized->ajPattern);
      } else if (device.wResolution == 1200) {
        ExpandPattern(realized->ajDither, realized->ajPattern, 4);
      } else if (device.wResolution == 300) {
        std::memcpy(realized->ajPattern, realized->ajDither, sizeof realized->ajPattern);
      }
    }
  }
  Log(LOG_ENTRY, "BRUSH:DrvRealizeBrush--exit");
  return TRUE;
}

ULONG DrvGetGlyphMode(DHPDEV, FONTOBJ* font) {
  // Two Chinese faces are drawn from their glyph bitmaps; every other font
  // from its outlines.
  static const char16_t* const kBitmapFaces[] = {u"\u6977\u4F53_GB2312", u"\u4EFF\u5B8B_GB2312"};
  IFIMETRICS* metrics = font ? FONTOBJ_pifi(font) : nullptr;
  // The name is an offset into the metrics block; one outside the block is treated like a font
  // without metrics.
  if (!metrics || metrics->dpwszUniqueName <= 0 || static_cast<ULONG>(metrics->dpwszUniqueName) >= metrics->cjThis)
    return FO_PATHOBJ;
  const auto* name =
      reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(metrics) + metrics->dpwszUniqueName);
  const std::size_t room = (metrics->cjThis - static_cast<ULONG>(metrics->dpwszUniqueName)) / sizeof(char16_t);
  for (const char16_t* face : kBitmapFaces) {
    std::size_t i = 0;
    // Bounded by what is left of the block, so a name without a terminator is not read past its
    // end. The test of face[i] stops at the end of the face name.
    for (; i < 76 && i < room; ++i)
      if (name[i] != face[i] || !face[i]) break;
    // Both names must end at the same place; a longer name that merely begins like the face does
    // not match.
    if (i < room && i < 76 && name[i] == 0 && face[i] == 0) return FO_GLYPHBITS;
  }
  return FO_PATHOBJ;
}

}  // namespace driver
