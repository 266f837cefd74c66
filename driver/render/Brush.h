// The rendering library's realized brush (DEVBRUSH), which both spool modes
// fill, and the direct mode's own brush dithering: one-bit 32 x 32
// patterns from a tone curve and threshold screens chosen by the job's
// resolution, and the glyph mode the engine asks for.
#pragma once

#include "driver/render/Device.h"
#include "platform/gdi/engine/ddi.h"

#include <cstdint>

namespace driver {

// The block the engine keeps for a realized brush (BRUSHOBJ_pvAllocRbrush);
// a pattern's bits and palette follow the fixed fields.
struct DEVBRUSH {
  BYTE ajDither[128];   // direct: the 32 x 32 pattern as built
  BYTE ajPattern[128];  // direct: the final 32 x 32 pattern
  BYTE jKind;           // kBrushSolid, kBrushHatch or kBrushPattern
  USHORT usLevel;       // grey 0-255; hatch style (+512 direct); 256 pattern
  BYTE ajFore[3];       // blue, green, red
  BYTE ajBack[3];
  DWORD iBrushId;
  DWORD cxPattern;
  DWORD cyPattern;
  DWORD iPatFormat;
  DWORD flPattern;
  DWORD offPalette;
  DWORD cPalette;  // the palette's entries: one per colour of the translation
};

inline constexpr BYTE kBrushSolid = 0;
inline constexpr BYTE kBrushHatch = 2;
inline constexpr BYTE kBrushPattern = 3;

// Grey level of a colour 0x00BBGGRR: (5 red + 9 green + 2 blue) / 16.
BYTE GreyLevel(ULONG color);
// The printed level of a grey level.
BYTE ToneCurve(BYTE grey);
// The threshold for pattern row r and column c at a resolution (1200 and
// 600 dpi have their own screens, every other resolution a third).
BYTE DitherThreshold(WORD resolution, int row, int column);

// The printed level of every colour of a pattern's translation (256
// entries; colours beyond the translation's table are 0).
void BuildGrayMap(const DEVICE& device, SURFOBJ* pattern, XLATEOBJ* xlate, BYTE* map);
// The top-left 8 x 8 pixels of a 32 x 32 pattern, each as a block of
// factor x factor pixels (factor 2: a 16 x 16 pattern of 2 bytes a row;
// factor 4: 32 x 32).
void ExpandPattern(const BYTE* source, BYTE* target, int factor);
// A 16 x 16 pattern at the start of `pattern` tiled into 32 x 32 in place.
void CopyPattern(BYTE* pattern);

// The direct mode's realization (the stub checks the device record first).
BOOL DirectRealizeBrush(DEVICE& device, BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch);
ULONG DrvDitherColor(DHPDEV pdev, ULONG mode, ULONG rgb, ULONG* pattern);
ULONG DrvGetGlyphMode(DHPDEV pdev, FONTOBJ* font);

}  // namespace driver
