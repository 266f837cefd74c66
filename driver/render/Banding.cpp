// The banding surface. Every work buffer is sized from the format and the
// length of what is written into it, and the band conversion checks the
// sizes before it writes: the 24-bit line of a one-bit band needs three
// bytes a pixel whatever the print mode, so its buffer is never the one-bit
// line size.
#include "driver/render/Banding.h"

#include "driver/render/DriverLog.h"
#include "driver/render/JobStatus.h"
#include "platform/kernel/kernel.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <new>

namespace driver {
namespace {

// Sets up and tears down the surface a print job draws on. In journal mode that is one device
// surface for the whole page. Otherwise a search over free memory yields a byte budget, the budget
// yields a band layout, and the work buffers and the band bitmap are made from that layout. A
// failure on the way leaves its text in the process-wide string that this mutex guards, and the
// band path then undoes itself through DrvDisableSurfaceImpl. The caller gets a null surface.
std::mutex failureLock;
std::string lastFailure;

// The format must take an unsigned long and then a string, in that order; text beyond 8191
// characters is cut. Log runs while failureLock is held, and the mutex is not recursive, so Log
// must not lead back here or to LastSurfaceFailure.
void recordFailure(const char* format, unsigned long line, const char* name) {
  char text[8192];
  std::snprintf(text, sizeof text, format, line, name);
  std::lock_guard<std::mutex> guard(failureLock);
  lastFailure = text;
  Log(LOG_FAILURE, text);
}

const char* allocationName(DWORD code) {
  switch (code) {
    case kFailResultBuffer: return "Result Buffer";
    case kFailErrorDiffusionBuffer: return "Error Diffusion Buffer";
    case kFailLandscapeBuffer: return "Landscape Buffer";
    case kFailHighResBuffer: return "High Resolution Buffer";
    default: return "Undefined exception";
  }
}

// Covers the set-up codes only. A buffer code such as kFailLandscapeBuffer would come out as the
// default text, which is why allocationName is kept apart.
const char* despoolName(DWORD code) {
  switch (code) {
    case kFailNoMemory: return "Not enough Available Physical memory for Bitmap Band (despooling phase)";
    case kFailDetermination:
      return "General Exception Fault occured when determining Bitmap Band Memory (despooling phase)";
    case kFailCreateBitmap: return "EngCreateBitmap (despooling phase)";
    case kFailAssociate: return "EngAssociateSurface (despooling phase)";
    case kFailLock: return "EngLockSurface (despooling phase)";
    default: return "Unknown General Exception Fault";
  }
}

// The bitmap format and the line sizes both hang on this one test, so stride and format of the
// band agree.
bool oneBit(const DEVICE& device) { return device.ulHalftoning == 4; }

ULONG formatOf(const DEVICE& device) { return oneBit(device) ? BMF_1BPP : BMF_24BPP; }

// A size of zero means the mode does not need the buffer: it stays empty and counts as success.
// Otherwise the bytes are zero-filled, and running out of memory becomes a false result instead of
// an exception leaving the driver entry point.
bool allocate(std::vector<BYTE>& buffer, std::size_t size) {
  buffer.clear();
  if (size == 0) return true;
  try {
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

// Both forms give multiples of four bytes. 1000 pixels take 128 bytes at one bit (32 groups of 32)
// and 3000 bytes at 24 bits (250 groups of four); 1001 pixels at 24 bits take 3012.
DWORD LineSize(DWORD pixels, bool oneBitLine) {
  return oneBitLine ? 4 * ((pixels + 31) / 32) : 12 * ((pixels + 3) / 4);
}

BandLayout LayoutForMemory(const DEVICE& device, unsigned long long memory) {
  BandLayout layout;
  const PageGeometry& g = device.geometry;
  // Both sizes are divisors further down, directly or through the line size, so an empty page
  // leaves here with valid still false.
  if (g.cxPrintable <= 0 || g.cyPrintable <= 0) return layout;
  const bool mono = oneBit(device);
  if (!device.landscape()) {
    const unsigned long long line = LineSize(static_cast<DWORD>(g.cxPrintable), mono);
    const unsigned long long lines = memory / line;
    if (lines == 0) return layout;
    // Two rounded-up divisions: first the number of bands, then the rows shared evenly among them.
    // With room for 300 lines and a page of 1000, this gives 4 bands of 250 rather than three of
    // 300 and a remnant of 100.
    const unsigned long long count = (g.cyPrintable + lines - 1) / lines;
    const unsigned long long height = (g.cyPrintable + count - 1) / count;
    layout.width = g.cxPrintable;
    layout.height = static_cast<LONG>(height);
    // Saturating keeps a large value from wrapping in a WORD; a count of 65536 would otherwise
    // become 0 and make the layout invalid.
    layout.cyBand = static_cast<WORD>(std::min<unsigned long long>(height, 0xFFFF));
    layout.cBands = static_cast<WORD>(std::min<unsigned long long>(count, 0xFFFF));
  } else {
    const unsigned long long bytes = memory / static_cast<unsigned long long>(g.cyPrintable);
    // In landscape each of the cyPrintable rows gets an equal share of the bytes, and the padding
    // of LineSize is taken off first, so the rounded-up line still fits its share. The arithmetic
    // is signed because a tiny share makes the result negative, which the next line catches.
    long long columns = mono ? static_cast<long long>(bytes * 8) - 32 : (static_cast<long long>(bytes) - 12) / 3;
    if (columns <= 0) return layout;
    const unsigned long long count = (g.cxPrintable + columns - 1) / columns;
    const unsigned long long width = (g.cxPrintable + count - 1) / count;
    layout.width = static_cast<LONG>(width);
    layout.height = g.cyPrintable;
    layout.cyBand = static_cast<WORD>(std::min<unsigned long long>(width, 0xFFFF));
    layout.cBands = static_cast<WORD>(std::min<unsigned long long>(count, 0xFFFF));
  }
  layout.valid = layout.cBands > 0 && layout.cyBand > 0;
  return layout;
}

// Bisects between one line and the free memory by creating real bitmaps. With a budget of 100000
// and a line of 3000 the first probe is 48500; if it succeeds the next is 74250, and if that fails
// the budget drops to 74250 and the probe to 61375.
unsigned long long DetermineBandMemory(const DEVICE& device, DWORD& failure) {
  failure = 0;
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  // The driver keeps a 32-bit figure of the free memory.
  const unsigned long long available = std::min<unsigned long long>(status.dwAvailPhys, 0xFFFFFFFFu);
  // 0x50000 bytes are held back from the bands; comparing first keeps the unsigned subtraction
  // from wrapping when less than that is free.
  unsigned long long budget = available > 0x50000 ? available - 0x50000 : 0;
  const PageGeometry& g = device.geometry;
  const unsigned long long line =
      LineSize(static_cast<DWORD>(device.landscape() ? g.cyPrintable : g.cxPrintable), oneBit(device));
  if (budget < line) {
    failure = kFailNoMemory;
    return 0;
  }
  unsigned long long low = line;
  unsigned long long best = line;
  unsigned long long candidate = (budget - line) / 2;
  // Each probe halves the distance: at most 64 of them.
  for (int probe = 0; probe < 64; ++probe) {
    // Taken before the probe: once the gap is smaller than one line, a further step could hardly
    // gain a row, so this probe is the last.
    const bool lastStep = budget - low < line;
    const BandLayout layout = LayoutForMemory(device, candidate);
    if (!layout.valid) {
      failure = kFailDetermination;
      return 0;
    }
    HBITMAP bitmap = EngCreateBitmap(SIZEL{layout.width, layout.height},
                                     static_cast<LONG>(LineSize(static_cast<DWORD>(layout.width), oneBit(device))),
                                     formatOf(device), BMF_TOPDOWN | BMF_USERMEM, nullptr);
    if (bitmap) {
      // Only the fact that the bitmap could be made matters. It is deleted at once so that it does
      // not use up the memory the next probe measures.
      EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
      best = std::max(best, candidate);
      // One band already holds the whole page, so more memory would bring nothing.
      if (lastStep || layout.cBands == 1) break;
      low = candidate;
      candidate = candidate + (budget - candidate) / 2;
    } else {
      if (lastStep || best > candidate) break;
      budget = candidate;
      candidate = candidate - (candidate - low) / 2;
    }
  }
  return best;
}

// Landscape bands are cut into columns, so the page line runs along the bitmap's height. The
// result is 0 while no band surface is locked.
DWORD PageLinePixels(const DEVICE& device) {
  if (!device.psoBand) return 0;
  return static_cast<DWORD>(device.landscape() ? device.psoBand->sizlBitmap.cy : device.psoBand->sizlBitmap.cx);
}

std::string LastSurfaceFailure() {
  // The string is copied under the lock, so a failure recorded on another thread cannot change it
  // halfway.
  std::lock_guard<std::mutex> guard(failureLock);
  return lastFailure;
}

HSURF DrvEnableSurfaceImpl(DEVICE& device) {
  // A failure before the lock step runs DrvDisableSurfaceImpl, which would unlock any pointer left
  // here.
  device.psoBand = nullptr;
  if (device.bSpoolMode == SPOOL_JOURNAL) {
    Log(LOG_STEP, "ENABLE:EnableSurfaceSpooling --entry");
    // The surface carries the address of the DEVICE, so the object must stay in place for as long
    // as the surface lives.
    HSURF surface = EngCreateDeviceSurface(&device, SIZEL{device.geometry.cxPrintable, device.geometry.cyPrintable},
                                           BMF_32BPP);
    if (!surface) {
      recordFailure("Enable: line (%lu) -- GDI Function failed: %s \n -- PRINT JOB ABORTED\n (returning a NULL Surface Obj to GDI)\n",
                    __LINE__, "EngCreateDeviceSurface (spool phase)");
      return nullptr;
    }
    // The journal also takes alpha blends: blended over the page at replay,
    // they print as they would have directly.
    if (!EngAssociateSurface(surface, device.hdev, 0x24EB | HOOK_ALPHABLEND)) {
      // The handle is not yet in hsurfSpool, so DrvDisableSurfaceImpl could not find it; it has to
      // be deleted here.
      EngDeleteSurface(surface);
      recordFailure("Enable: line (%lu) -- GDI Function failed: %s \n -- PRINT JOB ABORTED\n (returning a NULL Surface Obj to GDI)\n",
                    __LINE__, "EngAssociateSurface (spool phase)");
      return nullptr;
    }
    device.hsurfSpool = surface;
    Log(LOG_STEP, "ENABLE:EnableSurfaceSpooling --exit");
    Log(LOG_STEP, "ENABLE:DrvEnableSurface -- exit..return hSurfObj");
    return surface;
  }

  const char* despoolText =
      "Enable: line (%lu) -- Enable Surface Function Failure: %s \n -- PRINT JOB ABORTED\n (returning a NULL Surface Obj to GDI)\n";
  // Works at every stage, because the tear-down skips what has not been made. The line number
  // comes from the call, so the message points at the step that failed and not at this lambda.
  auto despoolFailure = [&](DWORD code, unsigned long line) {
    recordFailure(despoolText, line, despoolName(code));
    DrvDisableSurfaceImpl(device);
    return nullptr;
  };
  DWORD failure = 0;
  const unsigned long long memory = DetermineBandMemory(device, failure);
  if (memory == 0) return despoolFailure(failure ? failure : kFailDetermination, __LINE__);
  const BandLayout layout = LayoutForMemory(device, memory);
  if (!layout.valid) return despoolFailure(kFailDetermination, __LINE__);
  device.cyBand = layout.cyBand;
  device.cBands = layout.cBands;

  // Work buffers. The result and landscape buffers hold 24-bit page lines;
  // the high-resolution buffer receives the 24-bit line of a one-bit band,
  // so it is made whenever the band has one bit a pixel, at least three
  // bytes for every pixel of a page line.
  const PageGeometry& g = device.geometry;
  const DWORD resolution = device.wResolution;
  const DWORD pageLine = static_cast<DWORD>(device.landscape() ? layout.height : layout.width);
  std::size_t errorDiffusion = 0;
  if (device.ulHalftoning == 1 || device.ulHalftoning == 5) {
    // Later conditions override earlier ones. At a resolution of 300 the base is 28800 bytes, and
    // print mode 4 raises it to 57600.
    errorDiffusion = resolution * 96;
    if (device.iPrintMode == 4) errorDiffusion = resolution * 192;
    if (device.iPrintMode == 5 && device.devmode.dmPrintModeList.count == 4)
      errorDiffusion = device.devmode.dmResolutionList.entries[3] == 1200 ? resolution * 192 : resolution * 384;
  }
  std::size_t highRes = 0;
  if (device.iPrintMode == 4) highRes = resolution * 48;
  if (device.iPrintMode == 5 && device.devmode.dmPrintModeList.count == 4) highRes = resolution * 96;
  // The larger need wins: a 1000-pixel line raises 0 to 3000 bytes, but leaves the 14400 of print
  // mode 4 at resolution 300 as they are.
  if (oneBit(device)) highRes = std::max<std::size_t>(highRes, LineSize(pageLine, false));
  const struct {
    std::vector<BYTE>* buffer;
    std::size_t size;
    DWORD code;
  } buffers[] = {
      {&device.resultBuffer, std::max<std::size_t>(LineSize(static_cast<DWORD>(g.cxPrintable), false),
                                                   device.landscape() ? LineSize(pageLine, false) : 0),
       kFailResultBuffer},
      {&device.landscapeBuffer, device.landscape() ? std::max(LineSize(static_cast<DWORD>(g.cyPaper), false),
                                                              LineSize(pageLine, false))
                                                   : 0,
       kFailLandscapeBuffer},
      {&device.errorDiffusionBuffer, errorDiffusion, kFailErrorDiffusionBuffer},
      {&device.highResBuffer, highRes, kFailHighResBuffer},
  };
  for (const auto& each : buffers) each.buffer->clear();
  for (const auto& each : buffers) {
    if (!allocate(*each.buffer, each.size)) {
      recordFailure(
          "Enable: line (%lu) -- memory allocation failed for: %s \n -- PRINT JOB ABORTED\n (returning a NULL Surface Obj to GDI)\n",
          __LINE__, allocationName(each.code));
      DrvDisableSurfaceImpl(device);
      return nullptr;
    }
  }

  PostJobStatus(device, kJobStatusStart, 20);
  HBITMAP bitmap = EngCreateBitmap(SIZEL{layout.width, layout.height},
                                   static_cast<LONG>(LineSize(static_cast<DWORD>(layout.width), oneBit(device))),
                                   formatOf(device), BMF_TOPDOWN | BMF_USERMEM, nullptr);
  if (!bitmap) return despoolFailure(kFailCreateBitmap, __LINE__);
  // Stored before the next calls can fail, so that the tear-down in despoolFailure deletes the
  // bitmap.
  device.hsurfBand = reinterpret_cast<HSURF>(bitmap);
  if (EngAssociateSurface(device.hsurfBand, device.hdev, HOOK_TEXTOUT) != TRUE)
    return despoolFailure(kFailAssociate, __LINE__);
  device.psoBand = EngLockSurface(device.hsurfBand);
  if (!device.psoBand) return despoolFailure(kFailLock, __LINE__);
  EngMarkBandingSurface(device.hsurfBand);
  Log(LOG_STEP, "ENABLE:DrvEnableSurface -- exit");
  return device.hsurfBand;
}

// Releases whatever exists and nulls each handle, so it serves a half-finished set-up and may be
// called twice. bSpoolMode must still be what it was at enabling, since it decides which surface
// is released.
void DrvDisableSurfaceImpl(DEVICE& device) {
  Log(LOG_STEP, "ENABLE:DrvDisableSurface --entry");
  if (device.bSpoolMode == SPOOL_JOURNAL) {
    if (device.hsurfSpool) EngDeleteSurface(device.hsurfSpool);
    device.hsurfSpool = nullptr;
  } else {
    // The lock is given back before the surface it belongs to is deleted.
    if (device.psoBand) EngUnlockSurface(device.psoBand);
    device.psoBand = nullptr;
    if (device.hsurfBand) EngDeleteSurface(device.hsurfBand);
    device.hsurfBand = nullptr;
    for (std::vector<BYTE>* buffer :
         {&device.resultBuffer, &device.errorDiffusionBuffer, &device.landscapeBuffer, &device.highResBuffer}) {
      buffer->clear();
      // clear alone keeps the capacity; this asks for the memory itself to be returned.
      buffer->shrink_to_fit();
    }
  }
  Log(LOG_STEP, "ENABLE:DrvDisableSurface --exit");
}

}  // namespace driver
