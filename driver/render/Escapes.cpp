// Printer escapes: the direct side's answers and the devmode escapes both
// sides share. Every buffer is read and written within the sizes given.
#include "driver/render/Escapes.h"

#include "driver/render/DriverLog.h"
#include "driver/render/Gate.h"

#include <cstring>
#include <string>

namespace driver {
namespace {

constexpr ULONG kPrefix = 4;
constexpr ULONG kDevmodeOut = kPrefix + kDevmodeSize;  // 1704

bool directSupports(ULONG code) {
  return code == ESC_QUERYESCSUPPORT || code == ESC_SETCOPYCOUNT || code == ESC_PASSTHROUGH ||
         code == EDF_SEPARATOR_DEVMODE || (code >= EDF_DEVMODES_MERGE && code <= SCANNER_JOB) ||
         (code >= SCANNER_FAST_PATH_COPY && code <= SCANNER_SEND_DATA) || code == IS_SCANNER_JOB ||
         code == ENGINENOTIFYESC || (code >= SENDFONTNAMEESC && code <= WRITEQEMFTOFILE) ||
         (code >= NOPAGECOUNTESC && code <= ISMANUALFEEDESC);
}

DriverDevmode readDevmode(const void* from) {
  DriverDevmode devmode;
  std::memcpy(&devmode, from, sizeof devmode);
  return devmode;
}

DWORD read32(const void* from) {
  DWORD value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

}  // namespace

ULONG IsEscapeSupported(ULONG code) { return directSupports(code) ? 1 : 0; }

ULONG EscapeIsManualFeed(const DEVICE& device) {
  return device.wDefaultSource == 4 && device.wPaperSize != 274 && device.wPaperSize != 275 ? 1 : 0;
}

ULONG EscapeSeparatorDevmode(ULONG inSize, const void* in, ULONG outSize, void* out) {
  // The input must hold the devmode it is read for, too.
  if (!in || !out || outSize < inSize || outSize < kDevmodeOut || inSize < kDevmodeOut) return 0;
  std::memmove(out, in, inSize);
  DriverDevmode devmode = readDevmode(static_cast<const BYTE*>(out) + kPrefix);
  if (devmode.pub.dmOrientation == DMORIENT_LANDSCAPE) {
    const PageGeometry old = devmode.geometry;
    devmode.pub.dmOrientation = DMORIENT_PORTRAIT;
    devmode.geometry.cxPaper = old.cyPaper;
    devmode.geometry.cyPaper = old.cxPaper;
    devmode.geometry.cxPrintable = old.cyPrintable;
    devmode.geometry.cyPrintable = old.cxPrintable;
    devmode.geometry.xOffset = old.cyPaper - old.yOffset - old.cyPrintable;
    devmode.geometry.yOffset = old.xOffset;
  }
  devmode.tz.dmMirror = 0;
  std::memcpy(static_cast<BYTE*>(out) + kPrefix, &devmode, sizeof devmode);
  return 1;
}

ULONG EscapeDevmodesMerge(ULONG inSize, const void* in, ULONG outSize, void* out) {
  const ULONG count = inSize >= kPrefix ? (inSize - kPrefix) / kDevmodeSize : 0;
  if (count == 0 || outSize != kDevmodeOut || !in || !out) return kEscapeFailed;
  const BYTE* devmodes = static_cast<const BYTE*>(in) + kPrefix;
  DriverDevmode merged = readDevmode(devmodes);
  for (ULONG k = 1; k < count; ++k) {
    const DriverDevmode other = readDevmode(devmodes + static_cast<std::size_t>(k) * kDevmodeSize);
    if (merged.pub.dmColor != other.pub.dmColor) merged.pub.dmColor = DMCOLOR_COLOR;
    LONG& mode = merged.tz.dmColorMode;
    const LONG theirs = other.tz.dmColorMode;
    if (mode != theirs) {
      if (mode == 0)
        mode = theirs == 3 ? 2 : theirs;
      else if (!((mode == 1 || mode == 2) && theirs == 0))
        mode = 2;
    }
    if (merged.tz.dmHalftoning != other.tz.dmHalftoning) merged.tz.dmHalftoning = 1;
    if (merged.dmPageContent != other.dmPageContent) merged.dmPageContent |= other.dmPageContent;
  }
  std::memcpy(static_cast<BYTE*>(out) + kPrefix, &merged, sizeof merged);
  return 1;
}

ULONG EscapeDevmodeCompatible(ULONG inSize, const void* in, ULONG outSize, void* out) {
  if (inSize != kPrefix + 2 * kDevmodeSize || outSize != 4 || !in || !out) return kEscapeFailed;
  const BYTE* devmodes = static_cast<const BYTE*>(in) + kPrefix;
  const DriverDevmode a = readDevmode(devmodes), b = readDevmode(devmodes + kDevmodeSize);
  const DWORD compatible = a.pub.dmPaperSize == b.pub.dmPaperSize && a.pub.dmPaperLength == b.pub.dmPaperLength &&
                           a.pub.dmPaperWidth == b.pub.dmPaperWidth &&
                           a.pub.dmDefaultSource == b.pub.dmDefaultSource &&
                           a.pub.dmPrintQuality == b.pub.dmPrintQuality && a.pub.dmMediaType == b.pub.dmMediaType &&
                           a.dmQualityId == b.dmQualityId && a.tz.dmCustomPaperLength == b.tz.dmCustomPaperLength &&
                           a.tz.dmCustomPaperWidth == b.tz.dmCustomPaperWidth;
  std::memcpy(out, &compatible, 4);
  return 1;
}

ULONG EscapeGetPhysAttrib(ULONG inSize, const void* in, ULONG outSize, void* out) {
  if (inSize != kDevmodeSize || outSize != 32 || !in || !out) return kEscapeFailed;
  const DriverDevmode devmode = readDevmode(in);
  const PageGeometry& g = devmode.geometry;
  const LONG values[8] = {g.cxPaper,
                          g.cyPaper,
                          g.xOffset,
                          g.yOffset,
                          g.xOffset + g.cxPrintable,
                          g.yOffset + g.cyPrintable,
                          devmode.pub.dmDefaultSource,
                          devmode.dmResolution};
  std::memcpy(out, values, sizeof values);
  return 1;
}

ULONG EscapeScannerSetting(DEVICE& device, ULONG escape, ULONG inSize, const void* in) {
  switch (escape) {
    case SCANNER_JOB: device.devmode.dmScannerJob = inSize == 4 && in ? read32(in) : 24; return 1;
    case SCANNER_MIRROR:
      if (inSize == 4 && in) device.devmode.tz.dmMirror = *static_cast<const BYTE*>(in);
      return 1;
    case SCANNER_PAGE_ORDER:
      if (inSize == 4 && in) device.devmode.tz.dmPageOrder = *static_cast<const BYTE*>(in);
      return 1;
    default: return 0;
  }
}

DWORD PosterTile(const DriverDevmode& devmode, int index) {
  if (index < 0 || index >= kPosterTiles) return 0;
  return static_cast<DWORD>(devmode.tz.dmPosterPages[index]);
}

void SetPosterTile(DriverDevmode& devmode, int index, DWORD flag) {
  if (index >= 0 && index < kPosterTiles) devmode.tz.dmPosterPages[index] = static_cast<LONG>(flag);
}

ULONG IsJournalEscapeSupported(ULONG code) {
  return code == ESC_SETCOPYCOUNT || code == ESC_PASSTHROUGH || code == EDF_SEPARATOR_DEVMODE ||
                 (code >= EDF_DEVMODES_MERGE && code <= SCANNER_PAGE_ORDER) || code == IS_SCANNER_JOB ||
                 (code >= SENDBITMAPESC && code <= WRITEQEMFTOFILE)
             ? 1
             : 0;
}

ULONG JournalEscapeAnswer(DEVICE& device, ULONG escape, ULONG inSize, const void* in, ULONG outSize, void* out,
                          JournalEscapeWork& work) {
  work = JournalEscapeWork::None;
  const auto* input = static_cast<const BYTE*>(in);
  auto logCase = [](const char* name) { Log(LOG_ENTRY, std::string("CMNQEMF:DrvEscapeQEMF() -- case ") + name); };
  DriverDevmode& dm = device.devmode;
  switch (escape) {
    case ESC_QUERYESCSUPPORT: {
      logCase("QUERYESCSUPPORT");
      if (!input || inSize < 4) return 0;
      const DWORD code = read32(input);
      const ULONG supported = IsJournalEscapeSupported(code);
      if (code == EDF_SEPARATOR_DEVMODE || (code >= EDF_DEVMODES_MERGE && code <= SCANNER_PAGE_ORDER) ||
          code == IS_SCANNER_JOB)
        Log(LOG_ENTRY, "CMNQEMF:DrvEscapeQEMF() -- exit Esc is Supported");
      return supported;
    }
    case ESC_SETCOPYCOUNT: {
      logCase("SETCOPYCOUNT");
      if (!input || inSize < 2) return kEscapeFailed;
      WORD count;
      std::memcpy(&count, input, 2);
      if (count >= 100) count = 99;
      const bool changed = dm.pub.dmCopies != static_cast<SHORT>(count);
      dm.pub.dmCopies = static_cast<SHORT>(count);
      if (changed && device.fsJob != 0 && device.cPages > 0) work = JournalEscapeWork::CopyCountChanged;
      if (out && outSize >= 2) std::memcpy(out, &count, 2);
      return 1;
    }
    case ESC_PASSTHROUGH: logCase("PASSTHROUGH"); return 0;
    case EDF_SEPARATOR_DEVMODE: logCase("EDF_SEPARATOR_DEVMODE"); return EscapeSeparatorDevmode(inSize, in, outSize, out);
    case EDF_DEVMODES_MERGE: logCase("EDF_DEVMODES_MERGE"); return EscapeDevmodesMerge(inSize, in, outSize, out);
    case EDF_DEVMODE_COMPATIBLE:
      logCase("EDF_DEVMODE_COMPATIBLE");
      return EscapeDevmodeCompatible(inSize, in, outSize, out);
    case EDF_GET_PHYS_ATTRIB: logCase("EDF_GET_PHYS_ATTRIB"); return EscapeGetPhysAttrib(inSize, in, outSize, out);
    case SCANNER_JOB: logCase("SCANNER_JOB"); return EscapeScannerSetting(device, escape, inSize, in);
    case SCANNER_NUP:
      logCase("SCANNER_NUP");
      dm.tz.dmJFOption = 1;
      if (inSize == 8 && input) {
        dm.tz.dmNupPages = read32(input);
        dm.tz.dmNupPageBorders = read32(input + 4);
      }
      return 1;
    case SCANNER_POSTER:
      logCase("SCANNER_POSTER");
      dm.tz.dmJFOption = 4;
      if (inSize == 80 && input) {
        dm.tz.dmPosterRows = read32(input);
        dm.tz.dmPosterColumns = read32(input + 4);
        dm.tz.dmPosterCropMarks = read32(input + 8);
        for (int i = 0; i < kPosterTiles; ++i) SetPosterTile(dm, i, read32(input + 12 + 4 * i));
        dm.tz.dmPosterOverlap = read32(input + 76);
      }
      return 1;
    case SCANNER_FAST_PATH_COPY: logCase("SCANNER_FAST_PATH_COPY"); return kEscapeFailed;
    case SCANNER_MIRROR: logCase("SCANNER_MIRROR"); return EscapeScannerSetting(device, escape, inSize, in);
    case SCANNER_PAGE_ORDER: logCase("SCANNER_PAGE_ORDER"); return EscapeScannerSetting(device, escape, inSize, in);
    case IS_SCANNER_JOB: logCase("IS_SCANNER_JOB"); return dm.dmScannerJob != 0 ? 1 : 0;
    case SENDBITMAPESC: logCase("SENDBITMAPESC"); work = JournalEscapeWork::HoldBitmap; return 1;
    case WANTBITMAPESC:
      logCase("WANTBITMAPESC");
      return dm.pub.dmDuplex != 1 && dm.tz.dmPrintInstructionSheet == 2 && device.cPages >= 2
                 ? static_cast<ULONG>(dm.pub.dmDuplex)
                 : 0;
    case SENDFONTNAMEESC: logCase("SENDFONTNAMEESC"); work = JournalEscapeWork::HoldFontNames; return 1;
    case ISQEMFESC: logCase("ISQEMFESC"); return 1;
    case WRITEQEMFTOFILE: logCase("WRITEQEMFTOFILE"); device.fsSpool |= 1; return 1;
    default: logCase("DEFAULT"); return 0;
  }
}

ULONG DrvEscapeDirect(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  if (!directSupports(escape)) return 0;
  auto* device = surface ? static_cast<DEVICE*>(surface->dhpdev) : nullptr;
  if (!IsValidDevice(device)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* input = static_cast<const BYTE*>(in);
  switch (escape) {
    case ESC_QUERYESCSUPPORT:
      if (!input || inSize < 4) return 0;
      return IsEscapeSupported(read32(input));
    case ESC_SETCOPYCOUNT: {
      if (!input || inSize < 2) return kEscapeFailed;
      WORD count;
      std::memcpy(&count, input, 2);
      if (count > 98) count = 99;
      device->wCopies = count;
      if (out && outSize >= 2) std::memcpy(out, &count, 2);
      return 1;
    }
    case ESC_PASSTHROUGH: {
      if (!input || inSize < 2) return 0;
      WORD count;
      std::memcpy(&count, input, 2);
      // The count may not reach past the bytes given.
      if (count > inSize - 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      // Printer bytes go out once a page: with its first band.
      if (count > 0 && device->iBand <= 1) SendCommand(device, input + 2, count);
      return count;
    }
    case EDF_SEPARATOR_DEVMODE: return EscapeSeparatorDevmode(inSize, in, outSize, out);
    case EDF_DEVMODES_MERGE: return EscapeDevmodesMerge(inSize, in, outSize, out);
    case EDF_DEVMODE_COMPATIBLE: return EscapeDevmodeCompatible(inSize, in, outSize, out);
    case EDF_GET_PHYS_ATTRIB: return EscapeGetPhysAttrib(inSize, in, outSize, out);
    case SCANNER_JOB:
    case SCANNER_MIRROR:
    case SCANNER_PAGE_ORDER: return EscapeScannerSetting(*device, escape, inSize, in);
    case SCANNER_FAST_PATH_COPY:
      device->bFastPathCopy = inSize == 4 && input ? read32(input) != 0 : true;
      return 1;
    case SCANNER_SEND_DATA: {
      ULONG answer = kEscapeFailed;
      if (input && out && inSize > 0 && outSize == 4) {
        SendCommand(device, input, inSize);
        const DWORD sent = inSize;
        std::memcpy(out, &sent, 4);
        answer = 1;
      }
      if (device->fsJob & JOB_CANCELLED) {
        device->fsJob = 0;
        return kEscapeCancelled;
      }
      return answer;
    }
    case IS_SCANNER_JOB: return device->devmode.dmScannerJob != 0 ? 1 : 0;
    case ENGINENOTIFYESC: return device->devmode.dmPageCountEscapes ? 1 : EscapeIsManualFeed(*device);
    case SENDFONTNAMEESC: return 1;
    case ISQEMFESC: return 0;
    case WRITEQEMFTOFILE: device->fsSpool |= 1; return 1;
    case NOPAGECOUNTESC:
      if (inSize == 1 && input) device->bNoPageCount = (input[0] & 1) != 0;
      return 1;
    case PAGECOUNTESC: {
      if (!device->devmode.dmPageCountEscapes) return EscapeIsManualFeed(*device);
      if (!out || outSize < 4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      if (device->fsJob == 0 || device->bNoPageCount) return 0;
      const WORD pages = device->cPagesPrinted;
      std::memcpy(out, &pages, 2);
      device->cPagesPrinted = 0;
      return pages;
    }
    case ISMANUALFEEDESC: return EscapeIsManualFeed(*device);
    default: return 0;
  }
}

}  // namespace driver
