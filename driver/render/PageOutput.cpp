// Page and band output. A portrait band is read row by row, a landscape
// band column by column; lines without ink are not sent but still counted,
// and mirrored printing reverses the lines or their order. Every write into
// a work buffer is checked against the buffer's size first: a buffer too
// small for the band cancels the job instead of writing past it.
#include "driver/render/PageOutput.h"

#include "driver/render/Banding.h"
#include "driver/render/DriverLog.h"
#include "driver/render/Gate.h"
#include "driver/render/JobStatus.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace driver {
namespace {

// Banner pages share one engine page: DirectStartPage calls NewPage for the first only, and
// endsEnginePage keeps it open between them. Landscape banners also keep the unmirrored band
// order.
bool isBanner(const DEVICE& device) { return device.wPaperSize == 274 || device.wPaperSize == 275; }
bool mirrored(const DEVICE& device) { return device.devmode.tz.dmMirror == 1; }
// With halftoning 4 the band holds one bit a pixel; otherwise dump and landump read three bytes a
// pixel.
bool oneBit(const DEVICE& device) { return device.ulHalftoning == 4; }

// An abort reported by the engine is stored in fsJob, so later calls still see the cancel, until
// DirectEndDoc clears the flags.
bool cancelled(DEVICE& device, SURFOBJ* surface) {
  if (EngCheckAbort(surface) || (device.fsJob & JOB_CANCELLED)) {
    device.fsJob |= JOB_CANCELLED;
    SetLastError(ERROR_PRINT_CANCELLED);
    return true;
  }
  return false;
}

// Posts steps 1 to 20 as the page advances. With 2000 lines the step is 100, so step 1 goes out at
// the hundredth line and step 20 at the last. The step added is at least 1, which keeps the
// threshold moving on a page of fewer than 20 lines, where the division gives 0.
void progress(DEVICE& device, LONG last) {
  if (!device.hwndJobStatus || device.iProgress > 20) return;
  if (device.iRow + 1 >= device.iProgressNext || device.iRow == last) {
    PostJobStatus(device, kJobStatusProgress, device.iProgress);
    device.iProgressNext += std::max<LONG>(device.cProgressStep, 1);
    ++device.iProgress;
  }
}

// Bytes of 0xFF are white in both band formats: full colour values at 24 bits, and set bits at one
// bit a pixel.
void fillWhite(SURFOBJ* surface) {
  if (surface && surface->pvBits) std::memset(surface->pvBits, 0xFF, surface->cjBits);
}

bool endsEnginePage(const DEVICE& device) { return device.cPages != 0 && !isBanner(device) && !device.bFastPathCopy; }

// The 24-bit line of a one-bit line (set bits black) in the high-resolution
// buffer; false when the buffer cannot hold it.
bool expandOneBit(DEVICE& device, const std::vector<bool>& black, LONG& first, LONG& last) {
  // Each pixel takes three bytes, so a line of 1240 pixels needs 3720.
  const std::size_t pixels = black.size();
  if (device.highResBuffer.size() < pixels * 3) return false;
  // The buffer still holds the line before, so it is whitened before the black pixels are set.
  std::memset(device.highResBuffer.data(), 0xFF, pixels * 3);
  first = -1;
  last = -1;
  for (std::size_t x = 0; x < pixels; ++x) {
    if (!black[x]) continue;
    std::memset(device.highResBuffer.data() + x * 3, 0, 3);
    if (first < 0) first = static_cast<LONG>(x);
    last = static_cast<LONG>(x);
  }
  return true;
}

// Any answer of SendLine but 0 stops the band, and ProcessBand then reports the job as cancelled.
// The line number is iLine, not iRow: iRow restarts with each page, while DirectStartPage leaves
// iLine running unless the fast path is on, so banner pages continue their numbering.
bool sendOrCancel(DEVICE& device, const BYTE* line, LONG first, LONG last) {
  return SendLine(device, line, first, last, device.iLine) == 0;
}

// Returns false so that a caller can pass the result straight on. The flag it sets makes the
// following page and band calls fail and DirectEndDoc answer FALSE.
bool bufferTooSmall(DEVICE& device) {
  Log(LOG_FAILURE, "PAGE: a work buffer is too small for the band -- job cancelled");
  device.fsJob |= JOB_CANCELLED;
  SetLastError(ERROR_PRINT_CANCELLED);
  return false;
}

}  // namespace

BOOL DirectStartDoc(DEVICE& device, SURFOBJ*, LPWSTR documentName, DWORD) {
  Log(LOG_STEP, "PAGE:DrvStartDoc() -- entry");
  if (documentName) device.docName = documentName;
  device.cPages = 0;
  DriverDevmode& dm = device.devmode;
  // Source 556 starts no engine document. fsJob is not set here, and while it is 0 DirectEndDoc
  // skips FinishDoc.
  if (dm.pub.dmDefaultSource == 556) return TRUE;
  if (dm.dmAutoMediaList.present) {
    const SHORT source = dm.pub.dmDefaultSource;
    if (dm.dmSourceList.count == 3 && dm.dmAutoMediaList.count == 1) {
      const bool traySecond = dm.dmTrayList.present && dm.dmTrayList.count >= 2 &&
                              device.traySelect == dm.dmTrayList.entries[1];
      // With three sources and a single entry in the media list, automatic media is turned off for
      // source 2, and for source 7 when the selected tray is the second in the tray list.
      if (source == 2 || (dm.dmTrayList.present && source == 7 && traySecond)) dm.tz.dmAutoMedia = 0;
    }
    // Media 257 stands for automatic choice and is replaced by a definite type here. This must
    // come before initDvDataRec, whose result depends on ulMediaType.
    if (dm.pub.dmMediaType == 257) {
      switch (device.autoMediaType) {
        case 1: device.ulMediaType = 261; break;
        case 2: device.ulMediaType = 3; break;
        case 3: device.ulMediaType = 2; break;
        default: device.ulMediaType = 1; break;
      }
    }
  }
  initDvDataRec(device);
  if (device.wDataRecordType == 0) return FALSE;
  // Set before NewDoc, so that DirectEndDoc still calls FinishDoc when NewDoc fails.
  device.fsJob = JOB_STARTED;
  Log(LOG_STEP, "PAGE:DrvStartDoc() -- calling NewDoc");
  return NewDoc(device);
}

BOOL DirectStartPage(DEVICE& device, SURFOBJ* surface) {
  Log(LOG_STEP, "PAGE:DrvStartPage() -- entry");
  if (cancelled(device, surface)) return FALSE;
  const PageGeometry& g = device.geometry;
  // A landscape page is sent column by column, so its number of lines is the printable width.
  device.cProgressStep = (device.landscape() ? g.cxPrintable : g.cyPrintable) / 20;
  device.iProgressNext = device.cProgressStep;
  device.iProgress = 1;
  fillWhite(device.psoBand);
  device.iRow = 0;
  if (device.bFastPathCopy) device.iLine = 0;
  BOOL result = TRUE;
  // The first page always gets an engine page; later ones only if the page before closed its own.
  // This condition and endsEnginePage must agree, or engine pages would be opened and closed
  // unevenly.
  if (device.cPages == 0 || (!isBanner(device) && !device.bFastPathCopy)) result = NewPage(device);
  if (result) {
    ++device.cPages;
    if (device.bFastPathCopy) device.cPages = 1;
  }
  return result;
}

BOOL DirectStartBanding(DEVICE& device, SURFOBJ*, POINTL* origin) {
  if (!origin) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *origin = POINTL{0, 0};
  // Mirrored landscape pages start at the right edge. With a printable width of 2000 and bands of
  // 600, the origins are 1400, 800, 200 and 0.
  if (device.landscape() && mirrored(device) && !isBanner(device))
    *origin = POINTL{device.geometry.cxPrintable - device.cyBand, 0};
  device.iBand = 1;
  return TRUE;
}

BOOL DirectNextBand(DEVICE& device, SURFOBJ* surface, POINTL* origin) {
  if (!origin) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (cancelled(device, surface)) return FALSE;
  // The band is converted before iBand advances, because landump uses iBand to recognise the
  // narrower last band.
  if (!ProcessBand(device, surface)) return FALSE;
  ++device.iBand;
  // The origin -1, -1 together with TRUE tells the graphics engine that no band is left. The
  // engine page ends here, as it does in DirectSendPage for a page drawn in one piece.
  if (device.iBand > device.cBands) {
    *origin = POINTL{-1, -1};
    if (endsEnginePage(device)) FinishPage(device);
    return TRUE;
  }
  if (!device.landscape()) {
    *origin = POINTL{0, device.cyBand * (device.iBand - 1)};
  } else if (mirrored(device) && !isBanner(device)) {
    // The last band can start left of the page, as 2000 - 4 * 600 = -400 does, and is moved to 0.
    const LONG x = device.geometry.cxPrintable - device.cyBand * device.iBand;
    *origin = POINTL{std::max<LONG>(x, 0), 0};
  } else {
    *origin = POINTL{device.cyBand * (device.iBand - 1), 0};
  }
  return TRUE;
}

BOOL DirectSendPage(DEVICE& device, SURFOBJ* surface) {
  if (!ProcessBand(device, surface)) return FALSE;
  if (endsEnginePage(device)) FinishPage(device);
  return TRUE;
}

BOOL DirectEndDoc(DEVICE& device, SURFOBJ*, FLONG flags) {
  Log(LOG_STEP, "PAGE:DrvEndDoc() -- entry");
  if (device.fsJob != 0) {
    // FinishDoc receives only the device, so the end and a possible abort must be in fsJob before
    // the call. The cancel flag is read afterwards, which includes a cancel noted during
    // FinishDoc.
    device.fsJob |= JOB_END;
    if (flags & ED_ABORTDOC) device.fsJob |= JOB_CANCELLED;
    FinishDoc(device);
  }
  const bool wasCancelled = (device.fsJob & JOB_CANCELLED) != 0;
  device.fsJob = 0;
  device.cPages = 0;
  if (wasCancelled) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return FALSE;
  }
  return TRUE;
}

bool ProcessBand(DEVICE& device, SURFOBJ* surface) {
  if (device.cBands > 1) device.iBand = std::min(device.iBand, device.cBands);
  bool ok = true;
  if (device.wDataRecordType != 0) {
    if (!device.landscape()) {
      Log(LOG_STEP, "PAGE:ProcessBand() -- call dump()");
      ok = dump(device, surface);
    } else {
      Log(LOG_STEP, "PAGE:ProcessBand() -- call landump()");
      ok = landump(device, surface);
    }
    // Counted with the first band only, so a page of many bands counts once.
    if (device.iBand <= 1) ++device.cPagesPrinted;
  }
  // The band bitmap is used again for the next band or page and must be white by then, after a
  // failure too.
  fillWhite(device.psoBand);
  if (!ok || (device.fsJob & JOB_CANCELLED)) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return false;
  }
  return true;
}

bool dump(DEVICE& device, SURFOBJ* surface) {
  SURFOBJ* band = device.psoBand;
  if (!band || !band->pvScan0) return true;
  const LONG width = band->sizlBitmap.cx;
  const LONG rows = band->sizlBitmap.cy;
  const LONG last = device.geometry.cyPrintable - 1;
  const bool mirror = mirrored(device);
  std::vector<BYTE> mirrorLine;
  // One-bit lines need no mirror buffer, since their pixels are reversed while the bits are
  // unpacked.
  if (mirror && !oneBit(device)) mirrorLine.assign(static_cast<std::size_t>(width) * 3, 0xFF);
  // The last band can reach below the printable area; the second condition stops at the page's
  // end.
  for (LONG r = 0; r < rows && device.iRow < device.geometry.cyPrintable; ++r) {
    progress(device, last);
    // The product is taken in ptrdiff_t because lDelta is signed: it is negative in a bitmap
    // stored bottom up.
    BYTE* row = static_cast<BYTE*>(band->pvScan0) + static_cast<std::ptrdiff_t>(r) * band->lDelta;
    if (!oneBit(device)) {
      LONG first = -1;
      LONG end = -1;
      for (LONG x = 0; x < width; ++x) {
        const BYTE* pixel = row + x * 3;
        if (pixel[0] != 0xFF || pixel[1] != 0xFF || pixel[2] != 0xFF) {
          if (first < 0) first = x;
          end = x;
        }
      }
      if (first >= 0) {
        if (mirror) {
          std::memset(mirrorLine.data(), 0xFF, mirrorLine.size());
          for (LONG x = first; x <= end; ++x) std::memcpy(&mirrorLine[(width - 1 - x) * 3], row + x * 3, 3);
          // The ink range is reversed with the line: at width 1000, ink from 100 to 249 lands on
          // 750 to 899.
          if (!sendOrCancel(device, mirrorLine.data(), width - 1 - end, width - 1 - first)) return false;
        } else if (!sendOrCancel(device, row, first, end)) {
          return false;
        }
      }
    } else {
      std::vector<bool> black(static_cast<std::size_t>(width));
      bool ink = false;
      for (LONG x = 0; x < width; ++x) {
        // Set bits are white in the band: inverted, they mark ink.
        const bool set = !(row[x / 8] & (0x80 >> (x % 8)));
        black[static_cast<std::size_t>(mirror ? width - 1 - x : x)] = set;
        ink |= set;
      }
      if (ink) {
        LONG first = 0;
        LONG end = 0;
        if (!expandOneBit(device, black, first, end)) return bufferTooSmall(device);
        if (!sendOrCancel(device, device.highResBuffer.data(), first, end)) return false;
      }
    }
    if (cancelled(device, surface)) return false;
    ++device.iRow;
    ++device.iLine;
  }
  return true;
}

bool landump(DEVICE& device, SURFOBJ* surface) {
  SURFOBJ* band = device.psoBand;
  if (!band || !band->pvScan0) return true;
  const LONG height = band->sizlBitmap.cy;
  const LONG bandWidth = band->sizlBitmap.cx;
  const PageGeometry& g = device.geometry;
  LONG columns = device.cyBand;
  // The last band takes the columns that remain: 2000 - 3 * 600 = 200. The clamp below keeps the
  // number within the bitmap and never negative.
  if (device.iBand >= device.cBands) columns = g.cxPrintable - (device.cBands - 1) * device.cyBand;
  columns = std::clamp<LONG>(columns, 0, bandWidth);
  const bool reverse = mirrored(device) && !isBanner(device);
  const LONG last = g.cxPrintable - 1;
  const std::size_t lineBytes = static_cast<std::size_t>(height) * 3;
  // Checked once for the whole band, as all its lines have the same length. One-bit lines use
  // another buffer, which expandOneBit checks.
  if (!oneBit(device) && device.landscapeBuffer.size() < lineBytes) return bufferTooSmall(device);
  for (LONG i = 0; i < columns && device.iRow < g.cxPrintable; ++i) {
    // Mirrored bands arrive from right to left, so the columns inside each are read the same way;
    // otherwise the order would jump at every band edge.
    const LONG c = reverse ? columns - 1 - i : i;
    if (!oneBit(device)) {
      BYTE* line = device.landscapeBuffer.data();
      LONG first = -1;
      LONG end = -1;
      for (LONG k = 0; k < height; ++k) {
        // Each column is read from its lowest row up, which turns the page by a quarter; first and
        // end count along this turned line.
        const LONG y = height - 1 - k;
        const BYTE* pixel = static_cast<const BYTE*>(band->pvScan0) + static_cast<std::ptrdiff_t>(y) * band->lDelta + c * 3;
        std::memcpy(line + k * 3, pixel, 3);
        if (pixel[0] != 0xFF || pixel[1] != 0xFF || pixel[2] != 0xFF) {
          if (first < 0) first = k;
          end = k;
        }
      }
      if (first >= 0 && !sendOrCancel(device, line, first, end)) return false;
    } else {
      std::vector<bool> black(static_cast<std::size_t>(height));
      bool ink = false;
      for (LONG k = 0; k < height; ++k) {
        // Read from the top down; unmirrored lines run bottom to top.
        const LONG y = mirrored(device) ? k : height - 1 - k;
        const BYTE* row = static_cast<const BYTE*>(band->pvScan0) + static_cast<std::ptrdiff_t>(y) * band->lDelta;
        const bool set = !(row[c / 8] & (0x80 >> (c % 8)));
        black[static_cast<std::size_t>(k)] = set;
        ink |= set;
      }
      if (ink) {
        LONG first = 0;
        LONG end = 0;
        if (!expandOneBit(device, black, first, end)) return bufferTooSmall(device);
        if (!sendOrCancel(device, device.highResBuffer.data(), first, end)) return false;
      }
    }
    progress(device, last);
    // In landscape iRow counts columns, which is why it is compared with cxPrintable.
    ++device.iRow;
    ++device.iLine;
    if (cancelled(device, surface)) return false;
  }
  return true;
}

}  // namespace driver
