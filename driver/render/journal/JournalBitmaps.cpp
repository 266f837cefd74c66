// Block transfers in the journal: bitmap transfers (record 76) from the
// source's rows, pattern transfers (108), and copies onto the device.
#include "driver/render/DriverLog.h"
#include "driver/render/journal/JournalCompression.h"
#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalPaths.h"
#include "driver/render/journal/JournalRecording.h"

#include <algorithm>
#include <cstring>

namespace driver::qemf {

// Source bitmaps of a compressed format.
inline constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

namespace {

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
    SetPageFlags(device, PAGE_GREY | PAGE_CHROMATIC | PAGE_TRUECOLOUR);
    return {0};
  }
  const std::size_t count = format == BMF_1BPP ? 2 : format == BMF_4BPP ? 16 : 256;
  std::vector<DWORD> table(count, 0);
  const ULONG known = xlate && xlate->pulXlate ? xlate->cEntries : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const ULONG colour = i < known ? xlate->pulXlate[i] : (xlate ? 0 : (i ? 0xFFFFFF : 0));
    table[i] = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    ClassifyColour(device, colour & 0xFFFFFF);
  }
  if (count == 256) SetPageFlags(device, PAGE_PALETTE256);
  return table;
}

}  // namespace

// Record 76 of the source's area at `sourceOrigin` into `target`: 1 when
// written (or nothing to write), 0 when memory runs out.
int WriteBitmapRecord(DEVICE& device, const RECTL& target, DWORD rop3, const POINTL* sourceOrigin, SURFOBJ* source,
                      XLATEOBJ* xlate) {
  JournalState& state = *device.pJournal;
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
  const ULONG format = source->iBitmapFormat;
  const unsigned bits = bitCountOf(format);
  const LONG sx = sourceOrigin ? sourceOrigin->x : 0;
  const LONG sy = sourceOrigin ? sourceOrigin->y : 0;
  const LONG rows = std::max<LONG>(0, std::min<LONG>(source->sizlBitmap.cy, height));
  if (width <= 0 || rows <= 0) return 1;
  const std::size_t stride = static_cast<std::size_t>(bitmapStride(static_cast<std::uint64_t>(width), bits));
  const std::size_t rawSize = stride * static_cast<std::size_t>(rows);
  std::vector<BYTE> raw;
  try {
    raw.assign(rawSize, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const std::vector<DWORD> table = colourTable(device, format, xlate);
  // Rows are stored top row first (a negative height); only the source's
  // own pixels are read.
  const std::size_t sourceRowBytes = static_cast<std::size_t>(std::abs(source->lDelta));
  for (LONG r = 0; r < rows; ++r) {
    const LONG y = sy + r;
    if (y < 0 || y >= source->sizlBitmap.cy || !source->pvScan0) continue;
    const BYTE* line = static_cast<const BYTE*>(source->pvScan0) + static_cast<std::ptrdiff_t>(y) * source->lDelta;
    BYTE* out = raw.data() + static_cast<std::size_t>(r) * stride;
    if (format <= BMF_8BPP) {
      const std::size_t first = format == BMF_1BPP ? sx / 8 : format == BMF_4BPP ? sx / 2 : sx;
      const std::size_t bytes = format == BMF_1BPP ? (width + 7) / 8 : format == BMF_4BPP ? (4 * width + 7) / 8 : width;
      if (first < sourceRowBytes) std::memcpy(out, line + first, std::min(bytes, sourceRowBytes - first));
      continue;
    }
    const std::size_t pixelBytes = format == BMF_16BPP ? 2 : format == BMF_24BPP ? 3 : 4;
    for (LONG x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(sx + x) * pixelBytes;
      if (sx + x < 0 || sx + x >= source->sizlBitmap.cx || at + pixelBytes > sourceRowBytes) continue;
      ULONG pixel = 0;
      std::memcpy(&pixel, line + at, pixelBytes);
      const ULONG colour = XLATEOBJ_iXlate(xlate, pixel);
      out[x * 3] = static_cast<BYTE>(colour >> 16);
      out[x * 3 + 1] = static_cast<BYTE>(colour >> 8);
      out[x * 3 + 2] = static_cast<BYTE>(colour);
    }
  }
  std::vector<BYTE> code;
  const bool compressed = device.bCompress && (bits == 24 ? EncodeRle24(raw.data(), stride, rows, code)
                                                          : EncodePackBits(raw.data(), raw.size(), code));
  const std::vector<BYTE>& stored = compressed ? code : raw;
  BitmapInfoHeader info{40, width, -rows, 1, static_cast<WORD>(bits), 0, 0, 0, 0,
                        format <= BMF_8BPP ? static_cast<DWORD>(table.size()) : 0, 0};
  const DWORD cbBmi = static_cast<DWORD>(sizeof info + 4 * table.size());
  BitBltRecord record{};
  record.hdr = {REC_BITBLT | (compressed ? kCompressedBit : 0),
                static_cast<DWORD>(sizeof record + cbBmi + stored.size())};
  record.xDest = target.left;
  record.yDest = target.top;
  record.cxDest = width;
  record.cyDest = height;
  record.rop = rop3;
  record.offBmiSrc = sizeof record;
  record.cbBmiSrc = cbBmi;
  record.offBitsSrc = sizeof record + cbBmi;
  record.cbBitsSrc = static_cast<DWORD>(stored.size());
  record.cbBitsRaw = static_cast<DWORD>(raw.size());
  JournalWriteRecord(device, record);
  JournalWriteRecord(device, info);
  JournalWrite(device, table.data(), 4 * table.size());
  JournalWrite(device, stored.data(), stored.size());
  return 1;
}

}  // namespace driver::qemf

namespace driver {

using namespace qemf;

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
  const DWORD rop3 = rop4 & 0xFF;
  static constexpr DWORD kPlain[] = {0x00, 0xA0, 0xAA, 0xCC, 0xEE, 0xF0, 0xFA, 0xFC, 0xFE, 0xFF};
  if (std::find(std::begin(kPlain), std::end(kPlain), rop3) == std::end(kPlain)) SetPageFlags(*device, PAGE_RASTEROP);
  static constexpr DWORD kPatternOnly[] = {0x05, 0x0A, 0x0F, 0x50, 0x5A, 0x5F, 0xA0, 0xA5, 0xAF, 0xF0, 0xF5, 0xFA};
  const bool patternOnly = std::find(std::begin(kPatternOnly), std::end(kPatternOnly), rop3) != std::end(kPatternOnly);
  const bool targetOnly = rop3 == 0x00 || rop3 == 0x55 || rop3 == 0xAA || rop3 == 0xFF;
  const RECTL& r = *targetRect;
  if (patternOnly || targetOnly) {
    if (patternOnly) {
      if (!brush) return FALSE;
      const DWORD mode = ((rop4 >> 8) & 0xFF) == 0xAA ? 1 : 2;
      if (mode != device->pJournal->iBkMode) {
        JournalWriteValue(*device, REC_BKMODE, mode);
        device->pJournal->iBkMode = mode;
      }
      if (brushOrigin && (brushOrigin->x != 0 || brushOrigin->y != 0)) WriteBrushOrigin(*device, brushOrigin);
      if (!SelectBrushQEMF(*device, brush)) return TRUE;
    }
    DrvDoClipQEMF(*device, clip);
    JournalWriteRecord(*device, PatBltRecord{{REC_PATBLT, sizeof(PatBltRecord)}, {}, r.left, r.top, r.right - r.left,
                                             r.bottom - r.top, rop3});
  } else {
    if (!source || source->iBitmapFormat < BMF_1BPP || source->iBitmapFormat > BMF_32BPP) {
      SetLastError(ERROR_INVALID_PIXEL_FORMAT);
      return FALSE;
    }
    if (rop3 % 0x11 != 0) {
      if (!brush) return FALSE;
      if (brushOrigin && (brushOrigin->x != 0 || brushOrigin->y != 0)) WriteBrushOrigin(*device, brushOrigin);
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
  if (targetRect->bottom < targetRect->top || targetRect->right < targetRect->left ||
      source->iBitmapFormat > BMF_32BPP) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  DrvDoClipQEMF(*device, clip);
  if (!WriteBitmapRecord(*device, *targetRect, 0xCC, sourceOrigin, source, xlate)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  SetPageFlags(*device, PAGE_DRAWING);
  return TRUE;
}

}  // namespace driver
