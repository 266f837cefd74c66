// The journal's shared drawing writers: paths, the clip, pens and brushes,
// which the path hooks and the bitmap and text hooks use.
#pragma once

#include "driver/render/Brush.h"
#include "driver/render/Device.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/journal/JournalFormat.h"

#include <functional>
#include <vector>

namespace driver::qemf {

// The driver writes the journal whose format the spooler owns and reads.
using namespace platform::spooler::qemf;

// The smallest r not below max(|a|, |b|) with r * r >= a * a + b * b.
LONG IntHypot(LONG a, LONG b);

// A path's records (begin path ... end path) from its batches, the points
// moved by `offset` when given. The records are built whole before any is
// written: a Bezier batch whose count is not a multiple of 3 gives FALSE
// with ERROR_INVALID_PARAMETER and nothing, so the journal never holds an
// unclosed path.
using PathBatches = std::function<BOOL(PATHDATA& batch)>;
BOOL PathRecords(const PathBatches& next, const POINTL* offset, std::vector<BYTE>& out);
BOOL DrvCommonPathQEMF(DEVICE& device, PATHOBJ* path, const POINTL* offset);
BOOL DrvDoClipQEMF(DEVICE& device, CLIPOBJ* clip);
int SelectBrushQEMF(DEVICE& device, BRUSHOBJ* brush);
// The journal's realization of a pattern brush: the pattern's bits as they
// lie (1, 4 and 8 bits a pixel) or converted to 24 bits (16, 24 and 32),
// and the translation's colours as its palette. FALSE when the engine gives
// no memory or the pattern's format is not one of these.
BOOL RealizeQEMFBrush(DEVICE& device, BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* xlate);
// The bitmap part of a realized pattern (its header, colour table and
// pixel data, as records 94 and 95 carry it); the colours fold into the
// page flags. False when memory runs out.
bool PatternBitmapPart(DEVICE& device, const DEVBRUSH& pattern, std::vector<BYTE>& out, DWORD& infoBytes);
int SelectPenQEMF(DEVICE& device, XFORMOBJ* xform, BRUSHOBJ* brush, LINEATTRS* line);

// A source area as the bitmap records store it: rows top first, 24 bits a
// pixel for sources above 8 bits, compressed when the device asks for it.
struct StoredBitmap {
  BitmapInfoHeader info{};
  std::vector<DWORD> table;
  std::vector<BYTE> bits;
  DWORD rawSize = 0;
  bool compressed = false;
};
// `rows` rows of `width` pixels from (sx, sy) of the source; the colour
// table folds into the page flags. False when memory runs out.
bool StoreBitmap(DEVICE& device, SURFOBJ* source, XLATEOBJ* xlate, LONG sx, LONG sy, LONG width, LONG rows,
                 StoredBitmap& out);
// The bitmap info header, colour table and pixel data after a record's header.
void WriteStoredBitmap(DEVICE& device, const StoredBitmap& bitmap);

// Record 82 of the font as its transform shows it on the page.
FontRecord FontRecordOf(FONTOBJ* font, const IFIMETRICS& metrics, XFORMOBJ* xform, DWORD index);

// Record 76 of the source's area at `sourceOrigin` drawn into `target`
// with the raster operation: 1 when written (or empty), 0 when memory runs
// out before anything of it is written.
int WriteBitmapRecord(DEVICE& device, const RECTL& target, DWORD rop3, const POINTL* sourceOrigin, SURFOBJ* source,
                      XLATEOBJ* xlate);

// The state records of the shared steps, each written only on change.
void WriteBackgroundMode(DEVICE& device, ULONG mix);
void WriteForegroundMix(DEVICE& device, ULONG mix);
void WriteFillMode(DEVICE& device, FLONG options);
void WriteBrushOrigin(DEVICE& device, const POINTL* origin);

// The device record of a surface in journal mode, or null.
DEVICE* JournalDeviceOf(SURFOBJ* surface);

}  // namespace driver::qemf
