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
#include <vector>

typedef struct _cairo cairo_t;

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

// A path in surface units as the drawing module rasterizes it (pixel
// centres at whole numbers plus one half): moves, lines, cubic curves
// (three points each) and closings.
struct PixelPath {
  enum class Op { Move, Line, Curve, Close };
  struct Element {
    Op op;
    double x[3];
    double y[3];
  };
  std::vector<Element> elements;
};
// The path of what `draw` builds on a cairo context in surface units, with
// the same precision the drawing module's rasterizer sees.
PixelPath capturePath(const std::function<void(cairo_t*)>& draw);

// The brush of a drawing a printer's driver takes: a colour, a hatch (an
// 8 x 8 cell of lines in `color` with its gaps in `background`, or left
// alone without an opaque background), or a pattern tile, each aligned to
// `origin` (device units). Colours are 0x00RRGGBB; a monochrome pattern
// comes with the context's colours already applied.
struct PrinterBrush {
  enum class Kind { Solid, Hatch, Pattern };
  Kind kind = Kind::Solid;
  std::uint32_t color = 0;
  std::uint32_t background = 0xFFFFFF;
  bool opaqueBackground = true;
  int hatch = 0;  // HS_*
  POINT origin{0, 0};
  int tileWidth = 0;
  int tileHeight = 0;
  std::vector<std::uint32_t> tile;  // top row first

  static PrinterBrush solid(std::uint32_t color) {
    PrinterBrush brush;
    brush.color = color;
    return brush;
  }
};

// Drawing a path (device units) onto a context the way the drawing module's own
// shapes are drawn: a fill (even-odd or winding) with the brush, or a stroke
// of `width` device pixels (1: pixel by pixel, each line's last point left
// out; wider: round ends and joins) in the solid `color` (0x00RRGGBB),
// through the mix mode `rop2`, inside the context's clip. FALSE with
// ERROR_INVALID_HANDLE for an unknown context.
BOOL fillPixelPath(HDC dc, const PixelPath& path, bool winding, const PrinterBrush& brush, int rop2);
BOOL strokePixelPath(HDC dc, const PixelPath& path, int width, std::uint32_t color, int rop2);

// Whether the display is one of 256 palette colours (the root's setting
// "displaybits" 8).
bool paletteDisplay();

// The window system's part in realising palettes, installed by it once per
// process. `mayTakeForeground` answers whether a context's palette, selected
// for the foreground, may take the system palette: a window's context only
// while its window is the foreground window or inside it (others realise in
// the background, so windows that answer WM_PALETTECHANGED by realising
// their own palette do not take it from each other in turn); a context of
// no window as it asks. `changed` hears of a foreground realisation on a
// context that changed the system palette, outside the drawing module's
// locks. Either may be empty.
struct PaletteWindows {
  std::function<bool(HDC dc)> mayTakeForeground;
  std::function<void(HDC dc)> changed;
};
void setPaletteWindows(PaletteWindows windows);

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
// A block transfer of a printer context: a source image (32-bit
// 0x00RRGGBB, top row first; none for pattern-only operations) stretched
// from `source` to `destination` (surface units, either may be reversed)
// through the rop3 of `rop` and the stretch mode, with the brush.
struct PrinterBlit {
  RECT destination{0, 0, 0, 0};
  RECT source{0, 0, 0, 0};
  int sourceWidth = 0;
  int sourceHeight = 0;
  std::vector<std::uint32_t> sourcePixels;
  DWORD rop = 0;
  int stretchMode = 0;
  PrinterBrush brush;
};
// An alpha blend of a printer context: a source image (32-bit 0xAARRGGBB,
// top row first; the alpha byte counts only under AC_SRC_ALPHA) stretched
// from `source` to `destination` (surface units) and blended over what the
// page holds there by the blend function, as AlphaBlend does.
struct PrinterBlend {
  RECT destination{0, 0, 0, 0};
  RECT source{0, 0, 0, 0};
  int sourceWidth = 0;
  int sourceHeight = 0;
  std::vector<std::uint32_t> sourcePixels;
  BLENDFUNCTION function{AC_SRC_OVER, 0, 255, 0};
};
// Text of a printer context in device pixels: the call and the state that
// shapes it, and each character's origin on the base line (for drivers).
struct PrinterText {
  LOGFONTA font{};
  std::string text;  // ANSI
  POINT reference{0, 0};
  UINT options = 0;
  RECT rect{0, 0, 0, 0};
  bool hasRect = false;
  std::vector<INT> advances;  // empty: the font's own
  UINT align = 0;
  std::uint32_t color = 0;
  std::uint32_t background = 0xFFFFFF;
  int bkMode = 0;
  int charExtra = 0;
  std::vector<POINT> origins;
  int emPixels = 0;  // the font's em height in device pixels
  // The text's cell (its background in OPAQUE mode): the corners top left,
  // top right, bottom right, bottom left, turned with the base line.
  POINT cell[4]{};
};
// Draws a transfer, a blend, or text (device units), onto a context (no printer
// context) the way the drawing module draws it on its own pages. FALSE with
// ERROR_INVALID_HANDLE for an unknown context.
BOOL blitPixels(HDC dc, const PrinterBlit& blit);
BOOL blendPixels(HDC dc, const PrinterBlend& blend);
BOOL textPixels(HDC dc, const PrinterText& text);

// The outline of code page text in a font, as the drawing module lays it
// out: the path with the first character's origin on the base line at
// (0, 0) (pixel centres at half units), the advance of the whole text and
// the font's ascent, in device pixels.
struct TextOutline {
  PixelPath path;
  int advance = 0;
  int ascent = 0;
};
TextOutline textOutline(const LOGFONTA& font, const char* text, std::size_t count);

class PrinterDriverSession {
 public:
  virtual ~PrinterDriverSession() = default;
  virtual PrinterPageLayout layout() const = 0;
  // Each answers false with the thread's last error set.
  virtual bool startDoc(const char* documentName) = 0;
  // The spooler's job of the open document; 0 when none spools it.
  virtual DWORD job() const { return 0; }
  virtual bool startPage() = 0;
  // The page: 32-bit pixels (0x00RRGGBB), top row first: what the context
  // drew itself (null when the driver took all of the page's drawing).
  virtual bool endPage(const std::uint8_t* pixels, int width, int height, std::size_t stride) = 0;
  virtual bool endDoc(bool abort) = 0;
  virtual HMODULE driverModule() const = 0;

  // The drawing the driver takes from the context, in surface units of the
  // page (the printable area). `clip` holds the rectangles drawing may
  // touch; null: the whole page. Each answers true when the driver took
  // the drawing (it may still fail later, at the page's end); false leaves
  // the drawing to the context's page bitmap.
  virtual bool takesDrawing() const { return false; }
  virtual bool fillPath(const PixelPath&, bool /*winding*/, const PrinterBrush& /*brush*/, int /*rop2*/,
                        const std::vector<RECT>* /*clip*/) {
    return false;
  }
  virtual bool strokePath(const PixelPath&, int /*width*/, std::uint32_t /*color*/, int /*rop2*/,
                          const std::vector<RECT>* /*clip*/) {
    return false;
  }
  virtual bool blit(const PrinterBlit&, const std::vector<RECT>* /*clip*/) { return false; }
  virtual bool alphaBlend(const PrinterBlend&, const std::vector<RECT>* /*clip*/) { return false; }
  virtual bool text(const PrinterText&, const std::vector<RECT>* /*clip*/) { return false; }
  // ExtEscape: the driver's answer (0: not supported).
  virtual int escape(int /*code*/, int /*inSize*/, const void* /*in*/, int /*outSize*/, void* /*out*/) { return 0; }

  // The printer's document events: the context tells the session about
  // each call on it (`dc` its handle) before the call reaches the driver
  // (after it for the Post steps), and the session passes the event to the
  // printer's interface library. False when the library refused, with its
  // error set; the context then fails the call. A session without such a
  // library takes every step.
  enum class DocumentStep {
    ContextMade,  // CreateDCA made the context (answer not used)
    StartDocPre,  // `document` given
    StartDocPost,
    StartPage,
    EndPage,
    EndDocPre,
    EndDocPost,  // answer not used
    AbortDoc,    // answer not used: the document ends all the same
    DeleteDC,    // answer not used: the context goes all the same
    Escape,      // the escape's arguments given
  };
  struct DocumentStepData {
    const DOCINFOA* document = nullptr;
    int escape = 0;
    int inSize = 0;
    const void* in = nullptr;
    int outSize = 0;
    void* out = nullptr;
  };
  virtual bool documentStep(HDC /*dc*/, DocumentStep /*step*/, const DocumentStepData& /*data*/) { return true; }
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

// The largest count in [0, most] that `fits`, for a test that holds up to
// some count and not past it (a text cut longer only grows wider); 0 when
// none does (0 itself is not asked). The search gallops from the start, so
// its cost follows the answer, not `most`: a few dozen characters that fit
// a label cost a few measurements of a few dozen characters, however long
// the text.
template <class Fits>
std::size_t longestFitting(std::size_t most, Fits fits) {
  std::size_t good = 0, bad = most + 1;  // fits(good) holds (or good is 0), fits(bad) does not (or bad is past most)
  for (std::size_t probe = 1; probe <= most; probe = probe < most / 2 + 1 ? probe * 2 : most) {
    if (!fits(probe)) {
      bad = probe;
      break;
    }
    good = probe;
    if (probe == most) return most;
  }
  while (bad - good > 1) {
    const std::size_t middle = good + (bad - good) / 2;
    if (fits(middle)) good = middle;
    else bad = middle;
  }
  return good;
}

}  // namespace platform::gdi
