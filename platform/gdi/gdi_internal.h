// What the rest of the layer needs from the drawing module beyond the Win32
// calls: device contexts over a window's pixels (the window system makes
// its window and client contexts with these) and the hand-over of printed
// pages (the printer driver). Internal to platform/: code above the layer
// reaches drawing through gdi.h only.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::gdi {

// A context drawing into 32-bit pixels (0x00RRGGBB, top row first) that the
// caller owns and keeps alive until DeleteDC: `stride` bytes between rows
// (at least width * 4). Device point (0, 0) of the context is the pixel
// `origin` of the buffer (a child window's client area inside its top-level
// window's pixels); `visible`, when given, is copied as the visible region
// in device units (the parts of the window not covered), and drawing never
// leaves it, nor the buffer. Answers NULL with ERROR_INVALID_PARAMETER for a
// null buffer or a bad size. The context answers GetDeviceCaps as the
// screen, reports OBJ_DC, and refuses SelectObject of a bitmap.
HDC createPixelDC(void* pixels, int width, int height, std::ptrdiff_t stride, POINT origin, HRGN visible);

// The same over the bits of a 32-bit DIB section (or compatible bitmap) that
// the window system keeps per top-level window. The bitmap stays alive with
// the context and may not be selected into a memory context meanwhile.
HDC createBitmapDC(HBITMAP bitmap, POINT origin, HRGN visible);

// Replaces the visible region of a context made above (null: the whole
// buffer) and moves its origin: windows move and overlap while a context is
// held. FALSE with ERROR_INVALID_HANDLE for another context.
BOOL setDCVisibleRegion(HDC dc, POINT origin, HRGN visible);

// Resets the state of a context made above to its defaults (objects, colours,
// modes, mapping, clip region), as a window context taken again starts
// afresh.
BOOL resetDC(HDC dc);

// The printer driver receives each finished page of a printer context: the
// device name given to CreateDCA, the job number of StartDocA, the page
// number (1 for the first) and the page bitmap (valid during the call).
// One sink per process; null removes it.
using PrintPageSink = std::function<void(const std::string& device, int job, int page, HBITMAP pageBitmap)>;
void setPrintPageSink(PrintPageSink sink);

// A printer's driver behind a printer context: the graphics engine
// (platform/gdi/engine) makes one for each printer context whose printer
// has a driver. The context draws each page into a page bitmap of the
// printable area at the layout's resolution and hands it to the session.
struct PrinterPageLayout {
  int dpiX = 300;
  int dpiY = 300;
  int physicalWidth = 0;
  int physicalHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
  int printableWidth = 0;
  int printableHeight = 0;
};
class PrinterDriverSession {
 public:
  virtual ~PrinterDriverSession() = default;
  virtual PrinterPageLayout layout() const = 0;
  // Each answers false with the thread's last error set.
  virtual bool startDoc(const char* documentName) = 0;
  virtual bool startPage() = 0;
  // The page: 32-bit pixels (0x00RRGGBB), top row first.
  virtual bool endPage(const std::uint8_t* pixels, int width, int height, std::size_t stride) = 0;
  virtual bool endDoc(bool abort) = 0;
  virtual HMODULE driverModule() const = 0;
};
// Asked at CreateDCA for a printer context (the device name and the devmode
// given). Null with the last error 0: the printer has no driver, and the
// pages go to the page sink; null with an error: CreateDCA fails with it.
using PrinterDriverFactory =
    std::function<std::unique_ptr<PrinterDriverSession>(const std::string& device, const void* devMode)>;
void setPrinterDriverFactory(PrinterDriverFactory factory);
// The session of a printer context, or null.
PrinterDriverSession* printerDriverSession(HDC dc);

// The device name a printer context was made with; empty for another kind.
std::string printerDeviceName(HDC dc);

// Number of GDI objects and contexts alive in the process (for tests that
// check nothing is leaked).
std::size_t liveObjectCount();

}  // namespace platform::gdi
