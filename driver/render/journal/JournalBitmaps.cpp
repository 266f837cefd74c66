// Block transfers in the journal: bitmap transfers (record 76) from the
// source's rows, pattern transfers (108), copies onto the device, and
// alpha blends (114).
#include "driver/render/DriverLog.h"
#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalPaths.h"
#include "driver/render/journal/JournalRecording.h"
#include "platform/spooler/journal/JournalCompression.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace driver::qemf {

namespace {

// Turns block transfers into journal records that carry their own pixels. An entry checks its
// arguments, brings the journal's drawing state (stretch mode, brush, clip) up to date, copies the
// needed source area and writes a fixed record followed by bitmap header, colour table and bits.
// Plain and stretched transfers share StoreBitmap, which keeps palette formats as they are and
// turns deeper ones into 24-bit rows; the alpha blend builds 32-bit pixels itself. State records
// have to precede the transfer they apply to, and the remembered state in pJournal changes along
// with them, so that later calls can skip what is already set.
unsigned bitCountOf(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    default: return 24;
  }
}

// The source's colour table as the journal stores it (blue, green, red, 0),
// folded into the page flags; formats without a table store one zero entry.
std::vector<DWORD> colourTable(DEVICE& device, ULONG format, XLATEOBJ* xlate) {
  if (format > BMF_8BPP) {
    // Pixels of these formats are not looked at one by one, so the page is marked as holding both
    // grey and colour.
    SetPageFlags(device, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR);
    return {0};
  }
  const std::size_t count = format == BMF_1BPP ? 2 : format == BMF_4BPP ? 16 : 256;
  std::vector<DWORD> table(count, 0);
  const ULONG known = xlate && xlate->pulXlate ? xlate->cEntries : 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Entries the translation does not supply become 0. Without any translation, entry 0 is black
    // and the others white, so a 1-bit source gets black and white.
    const ULONG colour = i < known ? xlate->pulXlate[i] : (xlate ? 0 : (i ? 0xFFFFFF : 0));
    // Swaps red and blue: pure red 0x0000FF becomes 0xFF0000, which lies in memory as the bytes 00
    // 00 FF 00.
    table[i] = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    ClassifyColour(device, colour & 0xFFFFFF);
  }
  if (count == 256) SetPageFlags(device, PAGE_PALETTE256);
  return table;
}

// Pixel x of a source row as the translation takes it: a palette index
// (formats 1 to 3) or the pixel's bits (4 to 6).
ULONG sourceValue(ULONG format, const BYTE* row, LONG x) {
  switch (format) {
    case BMF_1BPP:
      // The leftmost pixel is the highest bit: pixel 10 is bit 7 - 2 = 5 of byte 1.
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case BMF_4BPP:
      // An even pixel is the high half of its byte and an odd one the low half, so pixel 3 is the
      // low half of byte 1.
      return (x % 2 ? row[x / 2] : row[x / 2] >> 4) & 0xF;
    case BMF_8BPP:
      return row[x];
    case BMF_16BPP:
      return static_cast<ULONG>(row[2 * x] | (row[2 * x + 1] << 8));
    case BMF_24BPP:
      return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<ULONG>(row[3 * x + 2]) << 16);
    default: {
      ULONG value = 0;
      std::memcpy(&value, row + 4 * x, 4);
      return value;
    }
  }
}

}  // namespace

// Palette rows are copied as bytes and their colours go into the table; deeper pixels are
// translated one at a time. False means that the row buffer or the table could not be allocated.
// Both callers make sure that width and rows are above 0. Besides filling `out`, the call marks
// the page's colour flags through the table step.
bool StoreBitmap(DEVICE& device, SURFOBJ* source, XLATEOBJ* xlate, LONG sx, LONG sy, LONG width, LONG rows,
                 StoredBitmap& out) {
  const ULONG format = source->iBitmapFormat;
  const unsigned bits = bitCountOf(format);
  const std::size_t stride = static_cast<std::size_t>(bitmapStride(static_cast<std::uint64_t>(width), bits));
  std::vector<BYTE> raw;
  try {
    // Starting from zeros settles what lies outside the source: index 0 in a palette bitmap, black
    // in a 24-bit one.
    raw.assign(stride * static_cast<std::size_t>(rows), 0);
    out.table = colourTable(device, format, xlate);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Rows are stored top row first (a negative height); only the source's
  // own pixels are read.
  const std::size_t sourceRowBytes = static_cast<std::size_t>(std::abs(source->lDelta));
  for (LONG r = 0; r < rows; ++r) {
    const LONG y = sy + r;
    // A row above or below the source keeps its zeros, as does each row of a surface without
    // readable bits.
    if (y < 0 || y >= source->sizlBitmap.cy || !source->pvScan0) continue;
    // lDelta is negative for a bottom-up source, so the product has to be signed and wide enough
    // for a pointer offset.
    const BYTE* line = static_cast<const BYTE*>(source->pvScan0) + static_cast<std::ptrdiff_t>(y) * source->lDelta;
    BYTE* row = raw.data() + static_cast<std::size_t>(r) * stride;
    if (format <= BMF_8BPP) {
      if (sx < 0) continue;
      const std::size_t first = format == BMF_1BPP ? sx / 8 : format == BMF_4BPP ? sx / 2 : sx;
      const std::size_t bytes = format == BMF_1BPP ? (width + 7) / 8 : format == BMF_4BPP ? (4 * width + 7) / 8 : width;
      // The copy stops at the end of the source row: 100 pixels of 8 bits from column 50 of a 120
      // byte row copy 70 bytes and leave 30 zeros.
      if (first < sourceRowBytes) std::memcpy(row, line + first, std::min(bytes, sourceRowBytes - first));
      continue;
    }
    const std::size_t pixelBytes = format == BMF_16BPP ? 2 : format == BMF_24BPP ? 3 : 4;
    for (LONG x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(sx + x) * pixelBytes;
      // The sign test comes first because `at` is unsigned and would be meaningless for a column
      // left of the source.
      if (sx + x < 0 || sx + x >= source->sizlBitmap.cx || at + pixelBytes > sourceRowBytes) continue;
      const ULONG colour = XLATEOBJ_iXlate(xlate, sourceValue(format, line, sx + x));
      // The translated colour has red in its low byte, while the stored rows want blue first.
      row[x * 3] = static_cast<BYTE>(colour >> 16);
      row[x * 3 + 1] = static_cast<BYTE>(colour >> 8);
      row[x * 3 + 2] = static_cast<BYTE>(colour);
    }
  }
  std::vector<BYTE> code;
  // Compression needs both the device's setting and an encoder that reports success; otherwise the
  // raw rows are stored. The 24-bit encoder works with stride and rows, the palette one on the
  // whole buffer as a single run of bytes.
  out.compressed = device.bCompress && (bits == 24 ? EncodeRle24(raw.data(), stride, rows, code)
                                                   : EncodePackBits(raw.data(), raw.size(), code));
  // Has to be read before the next line, which may move the buffer away.
  out.rawSize = static_cast<DWORD>(raw.size());
  out.bits = out.compressed ? std::move(code) : std::move(raw);
  // The colour count is the table's length for palette formats and 0 for 24 bits, even though one
  // zero entry is still written there.
  out.info = BitmapInfoHeader{40, width, -rows, 1, static_cast<WORD>(bits), 0, 0, 0, 0,
                              format <= BMF_8BPP ? static_cast<DWORD>(out.table.size()) : 0, 0};
  return true;
}

// Must directly follow its record: the record's offsets assume header, table and bits in this
// order with no gap between them.
void WriteStoredBitmap(DEVICE& device, const StoredBitmap& bitmap) {
  JournalWriteRecord(device, bitmap.info);
  JournalWrite(device, bitmap.table.data(), 4 * bitmap.table.size());
  JournalWrite(device, bitmap.bits.data(), bitmap.bits.size());
}

// Record 76 of the source's area at `sourceOrigin` into `target`: 1 when
// written (or nothing to write), 0 when memory runs out.
int WriteBitmapRecord(DEVICE& device, const RECTL& target, DWORD rop3, const POINTL* sourceOrigin, SURFOBJ* source,
                      XLATEOBJ* xlate) {
  JournalState& state = *device.pJournal;
  // Written only when the journal's current mode differs; the remembered value changes together
  // with the record, so a run of copies does not repeat it.
  if (state.iStretchMode != 1) {
    JournalWriteValue(device, REC_STRETCHMODE, 1);
    state.iStretchMode = 1;
  }
  if (state.iBkMode != 2) {
    JournalWriteValue(device, REC_BKMODE, 2);
    state.iBkMode = 2;
  }
  const LONG width = target.right - target.left;
  const LONG height = target.bottom - target.top;
  const LONG sx = sourceOrigin ? sourceOrigin->x : 0;
  const LONG sy = sourceOrigin ? sourceOrigin->y : 0;
  // Rows past the source's height are not stored: a 100 row target with a 60 row source stores 60,
  // while the record keeps the full target height.
  const LONG rows = std::max<LONG>(0, std::min<LONG>(source->sizlBitmap.cy, height));
  if (width <= 0 || rows <= 0) return 1;
  StoredBitmap bitmap;
  if (!StoreBitmap(device, source, xlate, sx, sy, width, rows, bitmap)) return 0;
  // A 1-bit source gives 40 + 2 × 4 = 48 bytes, a 24-bit one 40 + 4 = 44.
  const DWORD cbBmi = static_cast<DWORD>(sizeof bitmap.info + 4 * bitmap.table.size());
  BitBltRecord record{};
  // The flag in the record type tells the reader that the bits are packed. The size counts the
  // bytes as stored, and cbBitsRaw gives the length after unpacking.
  record.hdr = {REC_BITBLT | (bitmap.compressed ? kCompressedBit : 0),
                static_cast<DWORD>(sizeof record + cbBmi + bitmap.bits.size())};
  record.xDest = target.left;
  record.yDest = target.top;
  record.cxDest = width;
  record.cyDest = height;
  record.rop = rop3;
  record.offBmiSrc = sizeof record;
  record.cbBmiSrc = cbBmi;
  record.offBitsSrc = sizeof record + cbBmi;
  record.cbBitsSrc = static_cast<DWORD>(bitmap.bits.size());
  record.cbBitsRaw = bitmap.rawSize;
  JournalWriteRecord(device, record);
  WriteStoredBitmap(device, bitmap);
  return 1;
}

}  // namespace driver::qemf

namespace driver {

using namespace qemf;

// The raster operation picks the record. Operations that ignore the source become a short pattern
// record, and the others need a readable source and store its pixels. A brush is selected only
// when the operation uses the pattern. Transfers with a mask are refused.
BOOL DrvBitBltQEMF(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   POINTL* sourceOrigin, POINTL*, BRUSHOBJ* brush, POINTL* brushOrigin, ULONG rop4) {
  Log(LOG_ENTRY, "CMNQEMF:DrvBitBltQEMF -- entry");
  DEVICE* device = JournalDeviceOf(target);
  if (!device || !targetRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (mask) {
    Log(LOG_FAILURE, "CMNQEMF:DrvBitBltQEMF -- exit...return FALSE");
    return FALSE;
  }
  // With no mask the foreground operation in the low byte applies to the whole rectangle.
  const DWORD rop3 = rop4 & 0xFF;
  // An operation outside this list marks the page as using raster operations: 0x5A does, a plain
  // copy 0xCC does not.
  static constexpr DWORD kPlain[] = {0x00, 0xA0, 0xAA, 0xCC, 0xEE, 0xF0, 0xFA, 0xFC, 0xFE, 0xFF};
  if (std::find(std::begin(kPlain), std::end(kPlain), rop3) == std::end(kPlain)) SetPageFlags(*device, PAGE_RASTEROP);
  // No origin given places the pattern from (0, 0).
  static const POINTL kNoBrushOrigin{0, 0};
  // An operation ignores the source when both its hex digits are 0, 5, A or F. If the two digits
  // are also equal it ignores the pattern as well, and those four codes are tested separately
  // below.
  static constexpr DWORD kPatternOnly[] = {0x05, 0x0A, 0x0F, 0x50, 0x5A, 0x5F, 0xA0, 0xA5, 0xAF, 0xF0, 0xF5, 0xFA};
  const bool patternOnly = std::find(std::begin(kPatternOnly), std::end(kPatternOnly), rop3) != std::end(kPatternOnly);
  const bool targetOnly = rop3 == 0x00 || rop3 == 0x55 || rop3 == 0xAA || rop3 == 0xFF;
  const RECTL& r = *targetRect;
  if (patternOnly || targetOnly) {
    if (patternOnly) {
      if (!brush) return FALSE;
      // A background operation of 0xAA leaves the target alone, which is transparent mode: 0xAAF0
      // gives 1, 0xF0F0 gives 2.
      const DWORD mode = ((rop4 >> 8) & 0xFF) == 0xAA ? 1 : 2;
      if (mode != device->pJournal->iBkMode) {
        JournalWriteValue(*device, REC_BKMODE, mode);
        device->pJournal->iBkMode = mode;
      }
      WriteBrushOrigin(*device, brushOrigin ? brushOrigin : &kNoBrushOrigin);
      // If no brush gets selected, the call ends as a success with no transfer recorded and the
      // page not marked as drawn on.
      if (!SelectBrushQEMF(*device, brush)) return TRUE;
    }
    // The clip goes in before the record, since it governs what follows it in the journal.
    DrvDoClipQEMF(*device, clip);
    JournalWriteRecord(*device, PatBltRecord{{REC_PATBLT, sizeof(PatBltRecord)}, {}, r.left, r.top, r.right - r.left,
                                             r.bottom - r.top, rop3});
  } else {
    // Formats above 32 bits per pixel in this numbering are compressed ones, whose rows cannot be
    // read by position.
    if (!source || source->iBitmapFormat < BMF_1BPP || source->iBitmapFormat > BMF_32BPP) {
      SetLastError(ERROR_INVALID_PIXEL_FORMAT);
      return FALSE;
    }
    // Equal hex digits mean that the pattern plays no part: 0xCC is 12 × 0x11 and needs no brush,
    // while 0xB8 leaves a remainder and does.
    if (rop3 % 0x11 != 0) {
      if (!brush) return FALSE;
      WriteBrushOrigin(*device, brushOrigin ? brushOrigin : &kNoBrushOrigin);
      if (!SelectBrushQEMF(*device, brush)) return TRUE;
    }
    DrvDoClipQEMF(*device, clip);
    if (!WriteBitmapRecord(*device, r, rop3, sourceOrigin, source, xlate)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
  }
  SetPageFlags(*device, PAGE_DRAWING);
  return TRUE;
}

BOOL DrvCopyBitsQEMF(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                     POINTL* sourceOrigin) {
  Log(LOG_ENTRY, "CMNQEMF:DrvCopyBitsQEMF -- entry");
  // A source that is not a bitmap has no rows to record, so the target is erased to white. This is
  // settled before the target is checked.
  if (!source || source->iType != STYPE_BITMAP) return EngEraseSurface(target, targetRect, 0xFFFFFFFF);
  if (!target || target->iType != STYPE_DEVICE) {
    Log(LOG_FAILURE,
        "CMNQEMF:DrvCopyBitsQEMF -- psoDest->iType != STYPE_DEVICE...Cannot copy to NON-DEVICE destination... "
        "return FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DEVICE* device = JournalDeviceOf(target);
  if (!device || !targetRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only reversed edges are refused. An empty rectangle passes and then records no bitmap.
  if (targetRect->bottom < targetRect->top || targetRect->right < targetRect->left ||
      source->iBitmapFormat > BMF_32BPP) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  DrvDoClipQEMF(*device, clip);
  // 0xCC copies the source as it is, so no brush is needed.
  if (!WriteBitmapRecord(*device, *targetRect, 0xCC, sourceOrigin, source, xlate)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  SetPageFlags(*device, PAGE_DRAWING);
  return TRUE;
}

namespace {

// Steps shared by both stretches once the call is known to be recordable:
// the state records, then record 81 of the part of the source that the
// clip leaves (a simple clip) or of the source's rows (a complex one).
BOOL recordStretch(DEVICE& device, const char* name, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, const RECTL& dest, const RECTL& src,
                   ULONG mode, bool withRop, BRUSHOBJ* brush, DWORD rop) {
  JournalState& state = *device.pJournal;
  // Halftoning of a colour source is left to the despooling side only when
  // asked for: any other mode of a source above 1 bit records colour on
  // colour.
  if (!withRop && source->iBitmapFormat != BMF_1BPP && mode != HALFTONE_MODE) {
    JournalWriteValue(device, REC_STRETCHMODE, 3);
    state.iStretchMode = 3;
  } else if (mode != state.iStretchMode) {
    // Reached by 1-bit sources, by halftone mode and by stretches with a raster operation; these
    // keep the caller's mode, written only when it changes.
    JournalWriteValue(device, REC_STRETCHMODE, mode);
    state.iStretchMode = mode;
  }
  if (mode == HALFTONE_MODE) {
    const POINTL origin = halftoneOrigin ? *halftoneOrigin : POINTL{0, 0};
    // Halftoning lines its pattern up with the brush origin, so the origin is recorded in that
    // form and remembered for later brushes.
    JournalWritePoint(device, REC_BRUSHORIGIN, origin.x, origin.y);
    state.ptlBrushOrigin = origin;
  }
  if (adjustment) {
    ColorAdjustmentRecord record{{REC_COLORADJUSTMENT, sizeof(ColorAdjustmentRecord)}, {}};
    std::memcpy(record.fields, adjustment, sizeof record.fields);
    JournalWriteRecord(device, record);
  }
  if (withRop && brush && !SelectBrushQEMF(device, brush)) return TRUE;

  const LONG sw = src.right - src.left, sh = src.bottom - src.top;
  const LONG dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  RECTL placed = dest;
  // These values serve a complex clip or none at all: whole source rows are stored from column 0,
  // and xSrc points to the wanted part within them.
  LONG firstColumn = 0, firstRow = src.top, width = source->sizlBitmap.cx, partWidth = sw, partHeight = sh;
  LONG xSrc = src.left;
  if (clip && clip->iDComplexity != DC_COMPLEX) {
    // Only the part of the source under the clip rectangle is stored.
    const RECTL bounds = clip->iDComplexity == DC_RECT ? clip->rclBounds : dest;
    // Trimming the rectangles does the clipping here, so no clip is passed to the journal.
    DrvDoClipQEMF(device, nullptr);
    placed = RECTL{std::max(bounds.left, dest.left), std::max(bounds.top, dest.top),
                   std::min(bounds.right, dest.right), std::min(bounds.bottom, dest.bottom)};
    // Nothing visible counts as success. The size tests also keep the divisions below from
    // dividing by 0.
    if (placed.right <= placed.left || placed.bottom <= placed.top || dw <= 0 || dh <= 0) return TRUE;
    const auto scale = [](LONG a, LONG b, LONG c) {
      // The product is taken in 64 bits: 100000 × 100000 would not fit in 32.
      return static_cast<LONG>(static_cast<std::int64_t>(a) * b / c);
    };
    const LONG cw = placed.right - placed.left, ch = placed.bottom - placed.top;
    // Rounding down could leave nothing: 2 visible columns of a 4 to 100 stretch give 8 / 100 = 0,
    // which is raised to 1.
    partWidth = std::max<LONG>(1, scale(cw, sw, dw));
    partHeight = std::max<LONG>(1, scale(ch, sh, dh));
    // For a source 0 to 100 stretched to 0 to 200 and clipped to 50 to 150, the part is 100 × 100
    // / 200 = 50 columns wide and starts at 100 × 50 / 200 = 25.
    firstColumn = src.left + scale(sw, placed.left - dest.left, dw);
    firstRow = src.top + scale(sh, placed.top - dest.top, dh);
    width = partWidth;
    // The stored bitmap now begins at the visible part itself, so the column offset drops to 0.
    xSrc = 0;
  } else {
    DrvDoClipQEMF(device, clip);
  }
  const LONG rows = std::min<LONG>(source->sizlBitmap.cy, partHeight);
  if (width <= 0 || rows <= 0) return TRUE;
  StoredBitmap bitmap;
  if (!StoreBitmap(device, source, xlate, firstColumn, firstRow, width, rows, bitmap)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const DWORD cbBmi = static_cast<DWORD>(sizeof bitmap.info + 4 * bitmap.table.size());
  StretchBitsRecord record{};
  record.hdr = {REC_STRETCHBITS | (bitmap.compressed ? kCompressedBit : 0),
                static_cast<DWORD>(sizeof record + cbBmi + bitmap.bits.size())};
  record.xDest = placed.left;
  record.yDest = placed.top;
  record.xSrc = xSrc;
  // Rows are stored from firstRow on in both cases, so the part starts at the bitmap's first row.
  record.ySrc = 0;
  record.cxSrc = partWidth;
  record.cySrc = partHeight;
  record.offBmiSrc = sizeof record;
  record.cbBmiSrc = cbBmi;
  record.offBitsSrc = sizeof record + cbBmi;
  record.cbBitsSrc = static_cast<DWORD>(bitmap.bits.size());
  record.cbBitsRaw = bitmap.rawSize;
  record.rop = rop;
  record.cxDest = placed.right - placed.left;
  record.cyDest = placed.bottom - placed.top;
  JournalWriteRecord(device, record);
  WriteStoredBitmap(device, bitmap);
  SetPageFlags(device, PAGE_DRAWING);
  Log(LOG_ENTRY, std::string("CMNQEMF:") + name + " -- exit...return TRUE");
  return TRUE;
}

// Equal edges do not count as inverted, so an empty rectangle goes on to the recording step.
bool invertedRect(const RECTL& r) { return r.top > r.bottom || r.right < r.left; }

}  // namespace

BOOL DrvStretchBltQEMF(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                       COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                       POINTL* maskOrigin, ULONG mode) {
  Log(LOG_ENTRY, "CMNQEMF:DrvStretchBltQEMF -- entry");
  DEVICE* device = JournalDeviceOf(target);
  if (!device || !source || !targetRect || !sourceRect) {
    Log(LOG_FAILURE, "CMNQEMF:DrvStretchBltQEMF -- invalid pDevice return FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (mask) return FALSE;
  if (source->iBitmapFormat < BMF_1BPP || source->iBitmapFormat > BMF_32BPP) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // A mirrored target is handed to the engine's stretch instead of being recorded here.
  if (invertedRect(*targetRect))
    return EngStretchBlt(target, source, nullptr, clip, xlate, adjustment, halftoneOrigin, targetRect, sourceRect,
                         maskOrigin, mode);
  return recordStretch(*device, "DrvStretchBltQEMF", source, clip, xlate, adjustment, halftoneOrigin, *targetRect,
                       *sourceRect, mode, false, nullptr, 0xCC);
}

BOOL DrvStretchBltQEMFROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                          COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                          POINTL* maskOrigin, ULONG mode, BRUSHOBJ* brush, DWORD rop4) {
  Log(LOG_ENTRY, "CMNQEMF:DrvStretchBltQEMFROP -- entry");
  DEVICE* device = JournalDeviceOf(target);
  if (!device || !source || !targetRect || !sourceRect) {
    Log(LOG_FAILURE, "CMNQEMF:DrvStretchBltQEMFROP invalid pDevice. returning FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (mask) return FALSE;
  if (source->iBitmapFormat < BMF_1BPP || source->iBitmapFormat > BMF_32BPP) {
    Log(LOG_FAILURE, "CMNQEMF:DrvStretchBltQEMFROP- psoSrc->iBitmapFormat> 32bpp return FALSE");
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  if (invertedRect(*targetRect) && !EngStretchBlt(target, source, nullptr, clip, xlate, adjustment, halftoneOrigin,
                                                  targetRect, sourceRect, maskOrigin, mode)) {
    Log(LOG_FAILURE, "CMNQEMF:DrvStretchBltQEMFROP-- EngStretchBlt() failed.returning FALSE");
    return FALSE;
  }
  // The flag keeps the caller's stretch mode and lets the brush be selected, which the plain
  // stretch does not do.
  return recordStretch(*device, "DrvStretchBltQEMFROP", source, clip, xlate, adjustment, halftoneOrigin,
                       *targetRect, *sourceRect, mode, true, brush, rop4);
}

// Record 114: the source part as 32-bit pixels with their alpha (a source
// of another format has none, and the record says so), blended at replay
// over what the page holds.
BOOL DrvAlphaBlendQEMF(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                       RECTL* sourceRect, BLENDOBJ* blend) {
  Log(LOG_ENTRY, "CMNQEMF:DrvAlphaBlendQEMF -- entry");
  DEVICE* device = JournalDeviceOf(target);
  if (!device || !source || !targetRect || !sourceRect || !blend) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ULONG format = source->iBitmapFormat;
  // The rows are read straight from pvScan0 below, so it has to be present here, unlike in
  // StoreBitmap, which skips such rows.
  if (format < BMF_1BPP || format > BMF_32BPP || !source->pvScan0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // Reversed edges are swapped, so left 10 and right 2 become 2 and 10; the record does not keep
  // the mirroring.
  const RECTL part{std::min(sourceRect->left, sourceRect->right), std::min(sourceRect->top, sourceRect->bottom),
                   std::max(sourceRect->left, sourceRect->right), std::max(sourceRect->top, sourceRect->bottom)};
  const RECTL to{std::min(targetRect->left, targetRect->right), std::min(targetRect->top, targetRect->bottom),
                 std::max(targetRect->left, targetRect->right), std::max(targetRect->top, targetRect->bottom)};
  // The pixel loop has no bounds test of its own and depends on the part lying wholly inside the
  // source.
  if (part.left < 0 || part.top < 0 || part.right > source->sizlBitmap.cx || part.bottom > source->sizlBitmap.cy ||
      part.right <= part.left || part.bottom <= part.top) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // An empty target is a success with nothing recorded, but only once the source has passed its
  // checks.
  if (to.right <= to.left || to.bottom <= to.top) return TRUE;
  const LONG width = part.right - part.left, rows = part.bottom - part.top;
  std::vector<BYTE> pixels;
  try {
    // Four bytes per pixel make each row a multiple of 4, so rows follow one another without
    // padding.
    pixels.assign(static_cast<std::size_t>(width) * rows * 4, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const bool ownAlpha = format == BMF_32BPP;
  for (LONG r = 0; r < rows; ++r) {
    const BYTE* line =
        static_cast<const BYTE*>(source->pvScan0) + static_cast<std::ptrdiff_t>(part.top + r) * source->lDelta;
    BYTE* out = pixels.data() + static_cast<std::size_t>(r) * width * 4;
    for (LONG x = 0; x < width; ++x) {
      const ULONG value = sourceValue(format, line, part.left + x);
      // The alpha byte is removed before the translation: 0x80112233 is looked up as 0x112233, and
      // 0x80 goes into the fourth byte below.
      const ULONG colour = XLATEOBJ_iXlate(xlate, ownAlpha ? value & 0xFFFFFF : value);
      out[4 * x] = static_cast<BYTE>(colour >> 16);
      out[4 * x + 1] = static_cast<BYTE>(colour >> 8);
      out[4 * x + 2] = static_cast<BYTE>(colour);
      out[4 * x + 3] = ownAlpha ? static_cast<BYTE>(value >> 24) : 0;
    }
  }
  BLENDFUNCTION function = blend->BlendFunction;
  // The pixels of other formats were stored with alpha 0, so leaving this flag set would make them
  // vanish. The constant alpha still applies.
  if (!ownAlpha) function.AlphaFormat &= static_cast<BYTE>(~AC_SRC_ALPHA);
  DrvDoClipQEMF(*device, clip);
  const BitmapInfoHeader info{sizeof(BitmapInfoHeader), width, -rows, 1, 32, 0, 0, 0, 0, 0, 0};
  // The 4 extra bytes are the single zero table entry written after the header.
  const DWORD cbBmi = sizeof info + 4;
  AlphaBlendRecord record{};
  // The pixels are stored unpacked, so the type carries no compression bit and the size is that of
  // the plain rows.
  record.hdr = {REC_ALPHABLEND, static_cast<DWORD>(sizeof record + cbBmi + pixels.size())};
  record.xDest = to.left;
  record.yDest = to.top;
  record.cxDest = to.right - to.left;
  record.cyDest = to.bottom - to.top;
  std::memcpy(&record.blend, &function, sizeof record.blend);
  record.offBmiSrc = sizeof record;
  record.cbBmiSrc = cbBmi;
  record.offBitsSrc = sizeof record + cbBmi;
  record.cbBitsSrc = static_cast<DWORD>(pixels.size());
  // Source and target sizes are recorded separately, which leaves the scaling to the replay.
  record.cxSrc = width;
  record.cySrc = rows;
  JournalWriteRecord(*device, record);
  JournalWriteRecord(*device, info);
  JournalWriteRecord(*device, DWORD{0});
  JournalWrite(*device, pixels.data(), pixels.size());
  // An image without a colour table, mixed with what lies under it.
  SetPageFlags(*device, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR | PAGE_DRAWING | PAGE_RASTEROP);
  Log(LOG_ENTRY, "CMNQEMF:DrvAlphaBlendQEMF -- exit...return TRUE");
  return TRUE;
}

}  // namespace driver
