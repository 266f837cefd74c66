// Paths, the clip, pens and brushes in the journal, and the path hooks.
#include "driver/render/journal/JournalPaths.h"

#include "driver/render/Brush.h"
#include "driver/render/DriverLog.h"
#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>

namespace driver::qemf {

namespace {

// Appends the raw bytes of a value, so T has to be a plain record without pointers. The resize may
// move the buffer, so value must not refer to something inside out.
template <typename T>
void append(std::vector<BYTE>& out, const T& value) {
  const std::size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Packs stored blue, green, red bytes into a colour with red in the lowest byte. Bytes 11 22 33
// (hex) give 0x00112233. It undoes the store lambda in DrvRealizeBrushQEMF.
DWORD colourOf(const BYTE (&bgr)[3]) {
  return static_cast<DWORD>(bgr[2]) | (static_cast<DWORD>(bgr[1]) << 8) | (static_cast<DWORD>(bgr[0]) << 16);
}

// The journal state mirrors what the replay has in effect at this point of the stream. Each write
// of such a value must update the mirror too; otherwise a later equal value would be skipped, or a
// stale one kept. The device must have a journal, as pJournal is dereferenced unchecked.
void setBackgroundColour(DEVICE& device, DWORD colour) {
  JournalState& state = *device.pJournal;
  if (colour == state.crBkColor) return;
  JournalWriteValue(device, REC_BKCOLOR, colour);
  state.crBkColor = colour;
  ClassifyColour(device, colour);
}

// Returns the object index of a solid brush, writing a brush record on first use and reusing the
// index afterwards. The colour is the lookup key, so callers mask off the top byte first to keep
// equal colours equal.
LONG solidBrush(DEVICE& device, DWORD colour) {
  LONG index = FindBrush(device, 0, colour);
  if (index != -1) return index;
  index = NextObjectIndex(device);
  JournalWriteRecord(device, BrushRecord{{REC_BRUSH, sizeof(BrushRecord)}, static_cast<DWORD>(index), 0, colour, 0});
  AddBrush(device, 0, colour, index);
  ClassifyColour(device, colour);
  return index;
}

// Uses the realization already attached to the brush, or has the engine make one, which comes back
// through the brush realization hook. The record belongs to the engine's brush object and must not
// be freed here; the result is null when realization fails.
const DEVBRUSH* realized(BRUSHOBJ* brush) {
  void* record = brush->pvRbrush ? brush->pvRbrush : BRUSHOBJ_pvGetRbrush(brush);
  return static_cast<const DEVBRUSH*>(record);
}

// Bits a pixel of a pattern format for sizing its bits area (the formats
// above 8 bits are sized at 32 and stored at 24).
unsigned sizingBits(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    default: return 32;
  }
}

// Patterns of 16, 24 and 32 bits are all converted to this one format when realized, so
// PatternBitmapPart has just four formats to handle.
constexpr DWORD kPatFormat24 = BMF_24BPP;

}  // namespace

// Builds the realization of a pattern brush as one engine-owned block: the DEVBRUSH, then the bits
// area, then the palette. Nothing goes to the journal yet; SelectBrushQEMF or SelectPenQEMF writes
// the pattern when it is used.
BOOL RealizeQEMFBrush(DEVICE& device, BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* xlate) {
  // The upper bound also keeps out the run-length and compressed formats, whose numbers follow
  // BMF_32BPP and whose rows have no fixed length. Positive dimensions are needed because they are
  // turned into unsigned 64-bit values below.
  if (!brush || !pattern || !pattern->pvScan0 || pattern->iBitmapFormat < BMF_1BPP ||
      pattern->iBitmapFormat > BMF_32BPP || pattern->sizlBitmap.cx <= 0 || pattern->sizlBitmap.cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Sizes are worked out in 64 bits so that a large pattern cannot wrap to a small allocation. A
  // 40000 by 40000 pattern sized at 32 bits needs 160000 * 40000 = 6400000000 bytes, beyond the
  // 4294967295 limit, and is refused.
  const ULONG format = pattern->iBitmapFormat;
  const std::uint64_t cx = static_cast<std::uint64_t>(pattern->sizlBitmap.cx);
  const std::uint64_t cy = static_cast<std::uint64_t>(pattern->sizlBitmap.cy);
  const std::uint64_t rowSize = bitmapStride(cx, sizingBits(format));
  const std::uint64_t bitsArea = rowSize * cy;
  const ULONG colours = xlate ? XLATEOBJ_cGetPalette(xlate, XO_SRCPALETTE, 0, nullptr) : 0;
  const std::uint64_t total = sizeof(DEVBRUSH) + bitsArea + 4ull * colours;
  // The engine refuses what it cannot hold; a size beyond 32 bits is never
  // asked for.
  if (total > 0xFFFFFFFFull) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  auto* record = static_cast<DEVBRUSH*>(BRUSHOBJ_pvAllocRbrush(brush, static_cast<ULONG>(total)));
  if (!record) return FALSE;
  // Clearing the whole block matters beyond the header fields: bits that the source does not
  // supply, and the unused tail of the bits area, stay zero.
  std::memset(record, 0, static_cast<std::size_t>(total));
  BYTE* bits = reinterpret_cast<BYTE*>(record) + sizeof(DEVBRUSH);
  // The palette is found by its offset from the start of the record. It follows the reserved bits
  // area, not the bytes actually filled, so it stays in place when 24-bit rows use less than was
  // reserved.
  record->offPalette = static_cast<DWORD>(sizeof(DEVBRUSH) + bitsArea);
  record->cPalette = colours;
  if (colours)
    XLATEOBJ_cGetPalette(xlate, XO_SRCPALETTE, colours,
                         reinterpret_cast<ULONG*>(reinterpret_cast<BYTE*>(record) + record->offPalette));
  record->usLevel = 256;
  record->jKind = kBrushPattern;
  JournalState* state = JournalOf(device);
  // The identity is the object number that is next at realization time. The brush cache is
  // searched by it when the brush is selected; without a journal it is 0.
  record->iBrushId = state ? state->iNextObject : 0;
  record->cxPattern = static_cast<DWORD>(cx);
  record->cyPattern = static_cast<DWORD>(cy);
  // BMF_TOPDOWN is bit 1, the same bit PatternBitmapPart tests to choose the sign of the bitmap
  // height.
  record->flPattern = pattern->fjBitmap & BMF_TOPDOWN;
  if (format >= BMF_16BPP) {
    // Read from the first scan line downwards and stored top row first.
    const std::size_t stride = static_cast<std::size_t>(bitmapStride(cx, 24));
    // Source pixels are 2, 3 or 4 bytes wide while stored ones take 3. Eight pixels fill 24 of the
    // 32 bytes reserved for them, so the converted rows fit.
    const std::size_t pixelBytes = format == BMF_16BPP ? 2 : format == BMF_24BPP ? 3 : 4;
    for (std::uint64_t y = 0; y < cy; ++y) {
      // lDelta is signed: for a bottom-up surface it is negative and pvScan0 is the top row. Hence
      // y is made signed before multiplying, and the walk goes down the picture in either layout.
      const BYTE* line = static_cast<const BYTE*>(pattern->pvScan0) + static_cast<std::ptrdiff_t>(y) * pattern->lDelta;
      BYTE* row = bits + y * stride;
      for (std::uint64_t x = 0; x < cx; ++x) {
        const BYTE* p = line + x * pixelBytes;
        ULONG value = 0;
        if (pixelBytes == 2)
          value = static_cast<ULONG>(p[0] | (p[1] << 8));
        else if (pixelBytes == 3)
          value = p[0] | (p[1] << 8) | (static_cast<ULONG>(p[2]) << 16);
        else
          std::memcpy(&value, p, 4);
        const ULONG colour = XLATEOBJ_iXlate(xlate, value);
        // The translated colour has red in its lowest byte, while a 24-bit bitmap row wants blue
        // first. 0x00112233 is stored as 11 22 33.
        row[3 * x] = static_cast<BYTE>(colour >> 16);
        row[3 * x + 1] = static_cast<BYTE>(colour >> 8);
        row[3 * x + 2] = static_cast<BYTE>(colour);
      }
    }
    record->iPatFormat = kPatFormat24;
    // The rows were just laid out top first whatever the source direction was, so the flag is
    // forced on here, unlike in the indexed branch.
    record->flPattern |= 1;
  } else {
    // As the bits lie in memory, from their start; the direction stays the
    // pattern's own.
    const BYTE* start = static_cast<const BYTE*>(pattern->pvBits ? pattern->pvBits : pattern->pvScan0);
    const std::size_t available = pattern->cjBits ? pattern->cjBits : static_cast<std::size_t>(bitsArea);
    // Copies no more than the surface holds and no more than was reserved. If the surface has
    // fewer bytes, the remaining rows keep the zeros set above.
    std::memcpy(bits, start, static_cast<std::size_t>(std::min<std::uint64_t>(bitsArea, available)));
    record->iPatFormat = format;
  }
  return TRUE;
}

// Turns a realized pattern into header, colour table and pixels, with infoBytes giving the length
// of the first two. The pattern must be the record at the head of its engine block, not a copy,
// because bits and palette are read from the memory behind it. It writes nothing to the journal
// but does mark the page's colour flags.
bool PatternBitmapPart(DEVICE& device, const DEVBRUSH& pattern, std::vector<BYTE>& out, DWORD& infoBytes) {
  const DWORD format = pattern.iPatFormat;
  if (format != BMF_1BPP && format != BMF_4BPP && format != BMF_8BPP && format != kPatFormat24) return false;
  const WORD bitCount = format == BMF_1BPP ? 1 : format == BMF_4BPP ? 4 : format == BMF_8BPP ? 8 : 24;
  // Indexed formats get a full table: 2, 16 or 256 entries for 1, 4 or 8 bits. At 24 bits there is
  // no table to count.
  const DWORD used = bitCount == 24 ? 0 : (1u << bitCount);
  const std::uint64_t rows = pattern.cyPattern;
  const std::uint64_t pixelBytes = format == kPatFormat24 ? bitmapStride(pattern.cxPattern, 24) * rows
                                                          : bitmapStride(pattern.cxPattern, bitCount) * rows;
  const LONG height = static_cast<LONG>(pattern.cyPattern);
  // A negative height marks rows stored top first: an 8-row pattern gets -8 when the flag is set,
  // and 8 when it is bottom-up.
  const BitmapInfoHeader header{sizeof(BitmapInfoHeader), static_cast<LONG>(pattern.cxPattern),
                                (pattern.flPattern & 1) ? -height : height, 1, bitCount, 0, 0, 0, 0, used, 0};
  // At least one table entry is kept even when none is used. With the 40-byte header that makes 44
  // bytes at 24 bits, 48 at 1 bit and 1064 at 8 bits.
  infoBytes = static_cast<DWORD>(sizeof header + 4 * std::max<DWORD>(used, 1));
  try {
    out.resize(infoBytes + static_cast<std::size_t>(pixelBytes));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memcpy(out.data(), &header, sizeof header);
  const auto* base = reinterpret_cast<const BYTE*>(&pattern);
  std::vector<DWORD> table(std::max<DWORD>(used, 1), 0);
  for (DWORD i = 0; i < used; ++i) {
    DWORD colour = 0;
    // The realized palette may be shorter than the format's full table; entries past its end come
    // out black instead of being read from beyond the block.
    if (i < pattern.cPalette) std::memcpy(&colour, base + pattern.offPalette + 4 * i, 4);
    colour &= 0x00FFFFFF;
    // Swaps red and blue, since bitmap table entries keep blue in the lowest byte. Pure red
    // 0x000000FF becomes 0x00FF0000. ClassifyColour gets the unswapped form, as it does from the
    // other callers.
    table[i] = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    ClassifyColour(device, colour);
  }
  if (used == 256) SetPageFlags(device, PAGE_PALETTE256);
  // The pixels of a 24-bit pattern are not examined one by one; the page is marked as holding
  // grey, chromatic and true colour at once.
  if (used == 0) SetPageFlags(device, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR);
  std::memcpy(out.data() + sizeof header, table.data(), 4 * table.size());
  std::memcpy(out.data() + infoBytes, base + sizeof(DEVBRUSH), static_cast<std::size_t>(pixelBytes));
  return true;
}

// Length of the vector (a, b), rounded up to a whole number: (3, 4) gives 5, (1, 1) gives 2 and
// (10, 1) gives 11. With one leg zero the other is returned exactly. The result is the smallest
// whole number whose square reaches the sum, so floating-point error in the first estimate does
// not matter.
LONG IntHypot(LONG a, LONG b) {
  const long long x = std::llabs(a), y = std::llabs(b);
  if (x == 0) return static_cast<LONG>(y);
  if (y == 0) return static_cast<LONG>(x);
  // The square root found directly rather than by counting up, then put
  // right by whole steps.
  const long long target = x * x + y * y;
  long long r = std::max({x, y, static_cast<long long>(std::sqrt(static_cast<long double>(target)))});
  while (r > std::max(x, y) && (r - 1) * (r - 1) >= target) --r;
  while (r * r < target) ++r;
  return static_cast<LONG>(r);
}

// Gate for the drawing hooks: a non-null result has passed IsValidDevice and has a journal, which
// is what lets the writers below dereference pJournal without a check. The validity test must stay
// ahead of the pJournal read.
DEVICE* JournalDeviceOf(SURFOBJ* surface) {
  if (!surface) return nullptr;
  auto* device = static_cast<DEVICE*>(surface->dhpdev);
  return IsValidDevice(device) && device->pJournal ? device : nullptr;
}

// The second byte of the mix is the background mix. 0x0B0D has 11 there and gives mode 1; 0x0D0D
// gives mode 2. A record is written when the mode differs from the one in effect.
void WriteBackgroundMode(DEVICE& device, ULONG mix) {
  const DWORD mode = ((mix >> 8) & 0xFF) == 11 ? 1 : 2;
  if (mode == device.pJournal->iBkMode) return;
  JournalWriteValue(device, REC_BKMODE, mode);
  device.pJournal->iBkMode = mode;
}

// The low byte of the mix is the foreground operation. The page is marked as using raster
// operations for values other than the five listed, such as 7.
void WriteForegroundMix(DEVICE& device, ULONG mix) {
  const DWORD rop2 = mix & 0xFF;
  if (rop2 == device.pJournal->iRop2) return;
  JournalWriteValue(device, REC_ROP2, rop2);
  device.pJournal->iRop2 = rop2;
  if (rop2 != 1 && rop2 != 11 && rop2 != 13 && rop2 != 15 && rop2 != 16) SetPageFlags(device, PAGE_RASTEROP);
}

// The comparison is with the exact value, so options that carry another bit beside FP_WINDINGMODE
// count as mode 1.
void WriteFillMode(DEVICE& device, FLONG options) {
  const DWORD mode = options == FP_WINDINGMODE ? 2 : 1;
  if (mode == device.pJournal->iFillMode) return;
  JournalWriteValue(device, REC_FILLMODE, mode);
  device.pJournal->iFillMode = mode;
}

// A null origin stands for (0, 0) and is written each time. A given origin other than (0, 0) is
// also written each time, even when it repeats the last one.
void WriteBrushOrigin(DEVICE& device, const POINTL* origin) {
  JournalState& state = *device.pJournal;
  const POINTL point = origin ? *origin : POINTL{0, 0};
  // A given (0, 0) is left out only while the replay's origin is (0, 0)
  // already: after another origin it would keep placing patterns there.
  const bool atZero = state.ptlBrushOrigin.x == 0 && state.ptlBrushOrigin.y == 0;
  if (origin && point.x == 0 && point.y == 0 && atZero) return;
  JournalWritePoint(device, REC_BRUSHORIGIN, point.x, point.y);
  state.ptlBrushOrigin = point;
}

// Converts a path, batch by batch, into path records in out, bracketed by begin and end records.
// On failure out is left empty, so the caller has no partial path to write. An optional offset in
// whole pixels is added to each point.
BOOL PathRecords(const PathBatches& next, const POINTL* offset, std::vector<BYTE>& out) {
  out.clear();
  append(out, EmptyRecord{{REC_BEGINPATH, sizeof(EmptyRecord)}});
  const LONG dx = offset ? offset->x : 0, dy = offset ? offset->y : 0;
  BOOL more = TRUE;
  while (more) {
    PATHDATA batch{};
    // The engine answers false together with the last batch, so the answer ends the loop only
    // after that batch has been converted. Testing it first would lose the tail of the path.
    more = next(batch);
    std::size_t first = 0;
    // Path coordinates are fixed point with 4 fraction bits, and the shift rounds towards minus
    // infinity: 40 (2.5) becomes 2 and -8 (-0.5) becomes -1. The offset is added after the shift
    // because it is already in pixels.
    auto pointAt = [&](std::size_t i) { return JPoint{(batch.pptfx[i].x >> 4) + dx, (batch.pptfx[i].y >> 4) + dy}; };
    // Only a batch that begins a subpath spends its first point on a move. A continuation batch
    // goes on from the current position, so all its points belong to segments.
    if ((batch.flags & PD_BEGINSUBPATH) && batch.count > 0) {
      const JPoint start = pointAt(0);
      append(out, PointRecord{{REC_MOVETO, sizeof(PointRecord)}, start.x, start.y});
      first = 1;
    }
    const std::size_t n = batch.count - first;
    const bool beziers = (batch.flags & PD_BEZIERS) != 0;
    // Each curve takes two control points and an end point after the current position. A starting
    // batch of 7 points leaves 6, two curves; one of 6 leaves 5 and is rejected.
    if (beziers && n % 3 != 0) {
      Log(LOG_FAILURE,
          "CMNQEMF:DrvCommonPathQEMF -- path contains Bezier Curves but not a multiple of 3...return FALSE");
      out.clear();
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // A figure of its start point alone has no segments to write.
    if (n > 0) {
      // The size covers the points that follow, 8 bytes each. Four points that begin a subpath
      // give one move and a record with n = 3 and 24 bytes of points.
      append(out, PolyRecord{{beziers ? REC_POLYBEZIERTO : REC_POLYLINETO,
                              static_cast<DWORD>(sizeof(PolyRecord) + 8 * n)},
                             {},
                             static_cast<DWORD>(n)});
      for (std::size_t i = first; i < batch.count; ++i) append(out, pointAt(i));
    }
    // The close record needs both flags; a subpath that ends without the close flag stays open.
    if ((batch.flags & PD_ENDSUBPATH) && (batch.flags & PD_CLOSEFIGURE))
      append(out, EmptyRecord{{REC_CLOSEFIGURE, sizeof(EmptyRecord)}});
  }
  append(out, EmptyRecord{{REC_ENDPATH, sizeof(EmptyRecord)}});
  return TRUE;
}

// Restarts the enumeration, collects the path in memory and writes it in one go. A path that fails
// to convert therefore leaves no open path bracket in the journal.
BOOL DrvCommonPathQEMF(DEVICE& device, PATHOBJ* path, const POINTL* offset) {
  if (!path) return FALSE;
  PATHOBJ_vEnumStart(path);
  // A path of the engine ends; the bound keeps a broken one from looping.
  std::size_t batches = 0;
  std::vector<BYTE> records;
  const BOOL built = PathRecords(
      [path, &batches](PATHDATA& batch) { return ++batches < (1u << 20) && PATHOBJ_bEnum(path, &batch); }, offset,
      records);
  if (!built) return FALSE;
  JournalWrite(device, records.data(), records.size());
  return TRUE;
}

// Brings the replay's clip in line with the one given, writing nothing when the tracked clip
// already matches. A complex clip is sent as its outline, others as their bounding rectangle.
// Since a clip is built as a path and then selected, this must run before the path to be drawn is
// written.
BOOL DrvDoClipQEMF(DEVICE& device, CLIPOBJ* clip) {
  JournalState& state = *device.pJournal;
  if (!clip || clip->iDComplexity == DC_TRIVIAL) {
    // With no clip in effect there is nothing to undo. After a reset the tracked values are
    // cleared so that the next clip, even the same one, is written again.
    if (state.bClipActive) {
      JournalWriteRecord(device, ClipResetRecord{{REC_CLIPRESET, sizeof(ClipResetRecord)}, 0, 5, 0});
      state.bClipActive = false;
      state.iClipUniq = 0;
      state.iClipComplexity = 0;
      state.rclClip = {};
    }
    return TRUE;
  }
  if (clip->iDComplexity == DC_COMPLEX) {
    if (state.bClipActive && state.iClipComplexity == 3 && state.iClipUniq == clip->iUniq) return TRUE;
    PATHOBJ* outline = CLIPOBJ_ppoGetPath(clip);
    if (!outline) {
      Log(LOG_FAILURE, "CMNQEMF:DrvDoClipQEMF-CLIPOBJ_ppoGetPath(pco) failed.return FALSE");
      return FALSE;
    }
    if (state.iFillMode != 1) {
      JournalWriteValue(device, REC_FILLMODE, 1);
      state.iFillMode = 1;
    }
    const BOOL written = DrvCommonPathQEMF(device, outline, nullptr);
    // The outline obtained from the clip object belongs to the caller, so it is released before
    // the result is looked at; otherwise the failure return would leak it.
    EngDeletePath(outline);
    if (!written) return FALSE;
    JournalWriteValue(device, REC_SELECTCLIPPATH, 5);
    state.bClipActive = true;
    state.iClipComplexity = 3;
    state.iClipUniq = clip->iUniq;
    state.rclClip = {};
    return TRUE;
  }
  const RECTL& r = clip->rclBounds;
  const JRect bounds{r.left, r.top, r.right, r.bottom};
  if (state.bClipActive && state.iClipComplexity == 1 && std::memcmp(&state.rclClip, &bounds, sizeof bounds) == 0)
    return TRUE;
  // The rectangle is traced from its top left corner down, across and up, and the close record
  // supplies the fourth side. For (0, 0, 100, 50) the points are (0, 0), (0, 50), (100, 50), (100,
  // 0).
  JournalWriteEmpty(device, REC_BEGINPATH);
  JournalWritePoint(device, REC_MOVETO, r.left, r.top);
  // The header announces 3 points, 24 bytes, and the three writes below supply them. No other
  // record may come in between, or it would be read as points.
  JournalWriteRecord(device, PolyRecord{{REC_POLYLINETO, sizeof(PolyRecord) + 24}, {}, 3});
  JournalWriteRecord(device, JPoint{r.left, r.bottom});
  JournalWriteRecord(device, JPoint{r.right, r.bottom});
  JournalWriteRecord(device, JPoint{r.right, r.top});
  JournalWriteEmpty(device, REC_CLOSEFIGURE);
  JournalWriteEmpty(device, REC_ENDPATH);
  JournalWriteValue(device, REC_SELECTCLIPPATH, 5);
  state.bClipActive = true;
  state.iClipComplexity = 1;
  state.iClipUniq = 0;
  state.rclClip = bounds;
  return TRUE;
}

// Makes the brush the replay's current object and returns 1, or 0 when it cannot be expressed and
// no selection was written. Recorded brushes are found again under a kind number and a key: the
// colour for solid ones (0), the realization's identity for hatches (2) and patterns (3).
int SelectBrushQEMF(DEVICE& device, BRUSHOBJ* brush) {
  if (!brush) return 0;
  LONG index = -1;
  if (brush->iSolidColor != 0xFFFFFFFF) {
    index = solidBrush(device, brush->iSolidColor & 0x00FFFFFF);
  } else {
    const DEVBRUSH* record = realized(brush);
    if (!record) return 0;
    if (record->jKind == kBrushSolid) {
      index = solidBrush(device, colourOf(record->ajFore));
    } else if (record->jKind == kBrushHatch) {
      // The background colour is not part of the brush record, so it is brought up to date even
      // when the hatch brush itself is already in the journal.
      setBackgroundColour(device, colourOf(record->ajBack));
      index = FindBrush(device, 2, record->iBrushId);
      if (index == -1) {
        index = NextObjectIndex(device);
        const DWORD colour = colourOf(record->ajFore);
        JournalWriteRecord(device, BrushRecord{{REC_BRUSH, sizeof(BrushRecord)}, static_cast<DWORD>(index), 2, colour,
                                               static_cast<DWORD>(record->usLevel % 512)});
        AddBrush(device, 2, record->iBrushId, index);
        ClassifyColour(device, colour);
      }
    } else if (record->jKind == kBrushPattern) {
      index = FindBrush(device, 3, record->iBrushId);
      if (index == -1) {
        // The whole record is built before any of it is written.
        std::vector<BYTE> part;
        DWORD infoBytes = 0;
        // A pattern that cannot be built returns before an object index is taken, so the failure
        // leaves neither a numbering gap nor a half record.
        if (!PatternBitmapPart(device, *record, part, infoBytes)) return 0;
        index = NextObjectIndex(device);
        const DWORD size = static_cast<DWORD>(sizeof(PatternBrushRecord) + part.size());
        // Offsets count from the start of the record. The header and table begin right after the
        // fixed fields and the pixels infoBytes further on; the part is written next and must
        // follow directly.
        JournalWriteRecord(device, PatternBrushRecord{{REC_PATTERNBRUSH, size}, static_cast<DWORD>(index), 0,
                                                      sizeof(PatternBrushRecord), infoBytes,
                                                      static_cast<DWORD>(sizeof(PatternBrushRecord) + infoBytes),
                                                      static_cast<DWORD>(part.size() - infoBytes)});
        JournalWrite(device, part.data(), part.size());
        AddBrush(device, 3, record->iBrushId, index);
      }
    } else {
      return 0;
    }
  }
  // Written on each successful call, including when the brush was found in the cache; the current
  // selection is not tracked here.
  JournalWriteValue(device, REC_SELECTOBJECT, static_cast<DWORD>(index));
  return 1;
}

// Writes and selects a pen, returning 0 if it cannot. Plain solid cosmetic lines use a small pen
// record that is cached by width and colour. Geometric, styled, alternate or non-solid lines get
// an extended pen record, made anew on each call.
int SelectPenQEMF(DEVICE& device, XFORMOBJ* xform, BRUSHOBJ* brush, LINEATTRS* line) {
  if (!brush || !line) return 0;
  JournalState& state = *device.pJournal;
  const bool solid = brush->iSolidColor != 0xFFFFFFFF;
  if (solid && !(line->fl & (LA_GEOMETRIC | LA_ALTERNATE)) && !line->pstyle) {
    // The width is a union: a whole number for cosmetic lines, a float for geometric ones. Reading
    // the wrong member would take a geometric width of 1.0 as 1065353216.
    const DWORD width = static_cast<DWORD>(line->elWidth.l);
    const DWORD colour = brush->iSolidColor & 0x00FFFFFF;
    LONG index = FindPen(device, width, colour);
    if (index == -1) {
      index = NextObjectIndex(device);
      JournalWriteRecord(device, PenRecord{{REC_PEN, sizeof(PenRecord)}, static_cast<DWORD>(index), 0,
                                           static_cast<LONG>(width), 0, colour});
      AddPen(device, width, colour, index);
      ClassifyColour(device, colour);
    }
    JournalWriteValue(device, REC_SELECTOBJECT, static_cast<DWORD>(index));
    return 1;
  }
  // Style bits add up from type, join, end cap and dash kind; round joins and caps add nothing. A
  // geometric line with mitred joins, butt caps and a dash array gives 0x10000 + 0x2000 + 0x200 +
  // 7 = 0x12207.
  const bool geometric = (line->fl & LA_GEOMETRIC) != 0;
  DWORD style = 0;
  if (geometric) {
    style |= 0x10000;
    if (line->iJoin == JOIN_BEVEL) style |= 0x1000;
    if (line->iJoin == JOIN_MITER) style |= 0x2000;
    if (line->iEndCap == ENDCAP_SQUARE) style |= 0x100;
    if (line->iEndCap == ENDCAP_BUTT) style |= 0x200;
  }
  const ULONG entries = line->pstyle ? line->cstyle : 0;
  if (entries >= 1)
    style |= 7;
  else if (line->fl & LA_ALTERNATE)
    style |= 8;
  XFORML matrix{1, 0, 0, 1, 0, 0};
  if (geometric && xform) XFORMOBJ_iGetXform(xform, &matrix);
  // Scales a length by the transform's second row, that is, as a vertical vector. Each product is
  // cut to a whole number before IntHypot: 2.5 with eM21 = 0 and eM22 = 4 gives 10, and 1 with 3
  // and 4 gives 5. Without a transform the identity matrix applies.
  auto transformed = [&matrix](float value) {
    return IntHypot(static_cast<LONG>(value * matrix.eM21), static_cast<LONG>(value * matrix.eM22));
  };
  const DWORD width = geometric ? static_cast<DWORD>(transformed(line->elWidth.e)) : static_cast<DWORD>(line->elWidth.l);
  std::vector<DWORD> styleEntries;
  // Dash lengths follow the same rule as the width, scaled floats for geometric lines and unscaled
  // whole numbers for cosmetic ones, so dashes and width stay in proportion.
  for (ULONG i = 0; i < entries; ++i)
    styleEntries.push_back(geometric ? static_cast<DWORD>(transformed(line->pstyle[i].e))
                                     : static_cast<DWORD>(line->pstyle[i].l));
  DWORD brushStyle = 0, colour = 0, hatch = 0;
  std::vector<BYTE> part;  // the bitmap part of a pattern
  DWORD infoBytes = 0;
  // The returns with 0 in this step come before the first journal write for an extended pen. Keep
  // it so, or a failed realization would leave pen attributes without a pen.
  if (solid) {
    colour = brush->iSolidColor & 0x00FFFFFF;
  } else {
    const DEVBRUSH* record = realized(brush);
    if (!record) return 0;
    if (record->jKind == kBrushPattern) {
      if (!PatternBitmapPart(device, *record, part, infoBytes)) return 0;
      brushStyle = 6;
    } else {
      colour = colourOf(record->ajFore);
    }
    if (record->jKind == kBrushHatch) {
      brushStyle = 2;
      hatch = record->usLevel % 512;
    }
  }
  // The limit is a float, so its 4 bytes are copied as they are into the value record; a cast
  // would drop the fraction. It matters for geometric lines alone and is written on change.
  if (geometric && line->eMiterLimit != state.eMiterLimit) {
    DWORD bits = 0;
    std::memcpy(&bits, &line->eMiterLimit, 4);
    JournalWriteValue(device, REC_MITERLIMIT, bits);
    state.eMiterLimit = line->eMiterLimit;
  }
  if (!solid && brushStyle == 2) {
    const DEVBRUSH* record = realized(brush);
    setBackgroundColour(device, colourOf(record->ajBack));
  }
  // A pattern's colours were already classified while its bitmap part was built.
  if (brushStyle != 6) ClassifyColour(device, colour);
  const LONG index = NextObjectIndex(device);
  // At least one style entry is reserved: 3 dashes add 12 bytes, none still adds 4, filled by the
  // zero written below. The bitmap part starts at this offset, so size and writes must agree.
  const DWORD header = entries ? static_cast<DWORD>(sizeof(ExtPenRecord) + 4 * entries) : sizeof(ExtPenRecord) + 4;
  const DWORD pixelBytes = part.empty() ? 0 : static_cast<DWORD>(part.size() - infoBytes);
  ExtPenRecord pen{{REC_EXTPEN, static_cast<DWORD>(header + part.size())},
                   static_cast<DWORD>(index),
                   part.empty() ? 0 : header,
                   infoBytes,
                   part.empty() ? 0 : header + infoBytes,
                   pixelBytes,
                   style,
                   width,
                   brushStyle,
                   colour,
                   hatch,
                   static_cast<DWORD>(entries)};
  JournalWriteRecord(device, pen);
  if (entries)
    JournalWrite(device, styleEntries.data(), 4 * styleEntries.size());
  else
    JournalWriteRecord(device, DWORD{0});
  if (!part.empty()) JournalWrite(device, part.data(), part.size());
  JournalWriteValue(device, REC_SELECTOBJECT, static_cast<DWORD>(index));
  return 1;
}

}  // namespace driver::qemf

namespace driver {

using namespace qemf;

// Realizes a brush in one of three kinds, told apart by the hatch argument: a dithered colour, a
// hatch index below HS_DDI_MAX, or else a bitmap pattern. The engine owns the block; FALSE means
// it could not be made.
BOOL DrvRealizeBrushQEMF(DEVICE& device, BRUSHOBJ* brush, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* xlate, ULONG hatch) {
  Log(LOG_ENTRY, "CMNQEMF:DrvRealizeBrushQEMF -- entry");
  if (!brush) return FALSE;
  // The dither flag is the top bit, so a flagged value is also larger than HS_DDI_MAX. Without the
  // flag test, solid colours would be sent down the pattern path.
  if (!(hatch & RB_DITHERCOLOR) && hatch >= HS_DDI_MAX) return RealizeQEMFBrush(device, brush, pattern, xlate);
  auto* record = static_cast<DEVBRUSH*>(BRUSHOBJ_pvAllocRbrush(brush, sizeof(DEVBRUSH)));
  if (!record) return FALSE;
  std::memset(record, 0, sizeof *record);
  auto store = [](BYTE (&bgr)[3], ULONG colour) {
    bgr[0] = static_cast<BYTE>(colour >> 16);
    bgr[1] = static_cast<BYTE>(colour >> 8);
    bgr[2] = static_cast<BYTE>(colour);
  };
  if (hatch & RB_DITHERCOLOR) {
    // The low 24 bits carry the colour itself: 0x80FF0000 is pure blue, stored as FF 00 00.
    const ULONG colour = hatch & 0x00FFFFFF;
    record->jKind = kBrushSolid;
    store(record->ajFore, colour);
    record->usLevel = GreyLevel(colour);
  } else {
    record->jKind = kBrushHatch;
    // usLevel serves two purposes: the grey level for a solid brush, the hatch index for a hatch.
    // Check jKind before reading it.
    record->usLevel = static_cast<USHORT>(hatch);
    // A hatch is treated as a two-colour pattern: index 1 is the line colour, index 0 the ground.
    // Without a translation it is black on white.
    store(record->ajFore, xlate ? XLATEOBJ_iXlate(xlate, 1) : 0);
    store(record->ajBack, xlate ? XLATEOBJ_iXlate(xlate, 0) : 0xFFFFFF);
    JournalState* state = JournalOf(device);
    record->iBrushId = state ? state->iNextObject : 0;
  }
  return TRUE;
}

// Writes the drawing attributes, the brush, the clip, the path and finally the fill record, which
// acts on what precedes it. A null brush records nothing and still answers TRUE.
BOOL DrvFillPathQEMF(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, ULONG mix,
                     FLONG options) {
  Log(LOG_ENTRY, "CMNQEMF:DrvFillPathQEMF -- entry");
  DEVICE* device = JournalDeviceOf(surface);
  if (!device) {
    Log(LOG_FAILURE, "CMNQEMF:DrvFillPathQEMF -- invalid pDevice return FALSE");
    return FALSE;
  }
  if (!brush) return TRUE;
  WriteFillMode(*device, options);
  WriteBackgroundMode(*device, mix);
  WriteForegroundMix(*device, mix);
  WriteBrushOrigin(*device, brushOrigin);
  // An unusable brush drops the fill but reports success. The attributes already written stay in
  // the journal, and the tracked state agrees with them.
  if (!SelectBrushQEMF(*device, brush)) return TRUE;
  // A clip may write and select a path of its own, so it has to be finished before the path to be
  // filled is begun.
  DrvDoClipQEMF(*device, clip);
  if (!DrvCommonPathQEMF(*device, path, nullptr)) return FALSE;
  JournalWriteRecord(*device, PathDrawRecord{{REC_FILLPATH, sizeof(PathDrawRecord)}, {}});
  SetPageFlags(*device, PAGE_DRAWING);
  return TRUE;
}

// Same sequence as the fill, with a pen in place of the brush and no fill mode. The transform is
// used only to scale the pen; the path points are written without it.
BOOL DrvStrokePathQEMF(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                       POINTL* brushOrigin, LINEATTRS* line, ULONG mix) {
  Log(LOG_ENTRY, "CMNQEMF:DrvStrokePathQEMF -- entry");
  DEVICE* device = JournalDeviceOf(surface);
  if (!device) return FALSE;
  if (!brush) return TRUE;
  WriteBackgroundMode(*device, mix);
  WriteForegroundMix(*device, mix);
  WriteBrushOrigin(*device, brushOrigin);
  SelectPenQEMF(*device, xform, brush, line);
  DrvDoClipQEMF(*device, clip);
  if (!DrvCommonPathQEMF(*device, path, nullptr)) return FALSE;
  JournalWriteRecord(*device, PathDrawRecord{{REC_STROKEPATH, sizeof(PathDrawRecord)}, {}});
  SetPageFlags(*device, PAGE_DRAWING);
  return TRUE;
}

// Draws outline and interior from one copy of the path with a single record. Brush and pen are
// both selected beforehand, and the fill mix applies to both.
BOOL DrvStrokeAndFillPathQEMF(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* strokeBrush,
                              LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, ULONG fillMix,
                              FLONG options) {
  Log(LOG_ENTRY, "CMNQEMF:DrvStrokeAndFillPathQEMF -- entry");
  DEVICE* device = JournalDeviceOf(surface);
  if (!device) return FALSE;
  // With one brush missing the call falls back to the plain fill or stroke and answers TRUE
  // whatever that returns. With both missing, the fill hook sees a null brush and records nothing.
  if (!strokeBrush) {
    DrvFillPathQEMF(surface, path, clip, fillBrush, brushOrigin, fillMix, options);
    return TRUE;
  }
  if (!fillBrush) {
    // The stroke alone does not take over the fill mix: 0x0D0D gives foreground operation 13 and
    // background mode 2.
    DrvStrokePathQEMF(surface, path, clip, xform, strokeBrush, brushOrigin, line, 0x0D0D);
    return TRUE;
  }
  WriteFillMode(*device, options);
  WriteBackgroundMode(*device, fillMix);
  WriteForegroundMix(*device, fillMix);
  WriteBrushOrigin(*device, brushOrigin);
  if (!SelectBrushQEMF(*device, fillBrush)) return TRUE;
  SelectPenQEMF(*device, xform, strokeBrush, line);
  DrvDoClipQEMF(*device, clip);
  if (!DrvCommonPathQEMF(*device, path, nullptr)) return FALSE;
  JournalWriteRecord(*device, PathDrawRecord{{REC_STROKEANDFILLPATH, sizeof(PathDrawRecord)}, {}});
  SetPageFlags(*device, PAGE_DRAWING);
  return TRUE;
}

}  // namespace driver
