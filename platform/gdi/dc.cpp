// Device contexts: making and deleting them, their state (modes, colours,
// mapping, clip region, saved states), object selection, capabilities,
// printing, and the window system's contexts over a window's pixels.
#include "platform/gdi/dc.h"

#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::gdi {

DC::~DC() = default;

// Picks the bitmap that drawing lands in, by kind of context. The result can be null: a printer
// has a page bitmap only from its first StartPage until the document ends, and a screen context
// never has one. The pointer is borrowed from the context, so it must not outlive it.
Bitmap* DC::target() const {
  switch (dcKind) {
    case DcKind::Memory:
      return state.bitmap.get();
    case DcKind::Printer:
      return pageBitmap.get();
    case DcKind::Pixels:
      return windowBitmap.get();
    case DcKind::Screen:
      return nullptr;
  }
  return nullptr;
}

// Without a target the size is 0, which leaves effectiveClip with an empty rectangle. A printer
// context outside a document is in that state.
int DC::surfaceWidth() const {
  if (dcKind == DcKind::Pixels) return pixelWidth;
  const Bitmap* b = target();
  return b ? b->width : 0;
}

int DC::surfaceHeight() const {
  if (dcKind == DcKind::Pixels) return pixelHeight;
  const Bitmap* b = target();
  return b ? b->height : 0;
}

// Device units per logical unit along x, negative when the axis is flipped. In MM_ISOTROPIC both
// axes use the smaller magnitude and each keeps its own sign: a window of 100 x 100 over a
// viewport of 200 x -300 gives 2 and -3, so scaleX returns 2 and scaleY returns -2. The window
// extents must not be zero, which setExtent ensures.
double DC::scaleX() const {
  double sx = static_cast<double>(state.viewportExt.cx) / state.windowExt.cx;
  if (state.mapMode == MM_ISOTROPIC) {
    const double sy = static_cast<double>(state.viewportExt.cy) / state.windowExt.cy;
    sx = std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sx);
  }
  return sx;
}

double DC::scaleY() const {
  double sy = static_cast<double>(state.viewportExt.cy) / state.windowExt.cy;
  if (state.mapMode == MM_ISOTROPIC) {
    const double sx = static_cast<double>(state.viewportExt.cx) / state.windowExt.cx;
    sy = std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sy);
  }
  return sy;
}

// The unrounded mapping: subtract the window origin, scale, then add the viewport origin. The
// POINT overload rounds and clamps what this one returns.
void DC::toDevice(double x, double y, double* dx, double* dy) const {
  *dx = (x - state.windowOrg.x) * scaleX() + state.viewportOrg.x;
  *dy = (y - state.windowOrg.y) * scaleY() + state.viewportOrg.y;
}

namespace {

// Device coordinates are kept within 2^27, as the system's are, so that
// nothing later overflows; anything beyond is off every surface anyway.
LONG clampCoordinate(double value) {
  constexpr double kLimit = 1 << 27;
  // The clamp comes before lround so that a huge value never reaches the integer conversion.
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<LONG>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

// In MM_TEXT both extents are 1, so the scale can be skipped and only the origins matter: with a
// window origin of 10 and a viewport origin of 50, x = 30 gives 70. The sum is done in double
// because LONG arithmetic on extreme coordinates could overflow before the clamp.
POINT DC::toDevice(LONG x, LONG y) const {
  if (state.mapMode == MM_TEXT)
    return POINT{clampCoordinate(static_cast<double>(x) - state.windowOrg.x + state.viewportOrg.x),
                 clampCoordinate(static_cast<double>(y) - state.windowOrg.y + state.viewportOrg.y)};
  double dx, dy;
  toDevice(x, y, &dx, &dy);
  return POINT{clampCoordinate(dx), clampCoordinate(dy)};
}

// The inverse of toDevice, undoing its steps in reverse order. It divides by the scale, so a zero
// viewport extent would break it just as a zero window extent breaks scaleX. Rounding means that a
// round trip need not return the starting point when the scale is not 1.
POINT DC::toLogical(LONG x, LONG y) const {
  const double lx = (static_cast<double>(x) - state.viewportOrg.x) / scaleX() + state.windowOrg.x;
  const double ly = (static_cast<double>(y) - state.viewportOrg.y) / scaleY() + state.windowOrg.y;
  return POINT{clampCoordinate(lx), clampCoordinate(ly)};
}

// Maps two opposite corners instead of a position and a size. A negative scale, as in the metric
// modes, swaps top and bottom, and the final normalized call is there for that case.
RECT DC::surfaceRect(const RECT& logical) const {
  const POINT a = toSurface(toDevice(logical.left, logical.top));  // within 2^27: no overflow below
  const POINT b = toSurface(toDevice(logical.right, logical.bottom));
  return normalized(RECT{a.x, a.y, b.x, b.y});
}

// The area that drawing may touch, in surface coordinates: the surface bounds cut by the visible
// region and then by the application's clip region. Both regions are stored relative to the
// context's origin, so each is copied and the copy shifted; translating the stored one would move
// it again on every call.
Rgn DC::effectiveClip() const {
  Rgn clipRegion(RECT{0, 0, surfaceWidth(), surfaceHeight()});
  if (visible) {
    Rgn v = *visible;
    v.translate(origin.x, origin.y);
    clipRegion.intersect(v);
  }
  if (state.clip) {
    Rgn c = *state.clip;
    c.translate(origin.x, origin.y);
    clipRegion.intersect(c);
  }
  return clipRegion;
}

// Returns the driver only inside an open document, when it takes drawing itself and both scales
// are exactly 1. Shifted origins do not rule it out. The pointer is borrowed from the context.
PrinterDriverSession* drawingDriver(const DC& dc) {
  // Only the identity mapping: the driver receives device pixels.
  if (dc.dcKind != DcKind::Printer || !dc.driver || !dc.inDoc || !dc.driver->takesDrawing()) return nullptr;
  if (dc.scaleX() != 1.0 || dc.scaleY() != 1.0) return nullptr;
  return dc.driver.get();
}

// Null means that nothing is clipped, while a pointer to an empty vector means that nothing is
// visible, so callers must keep the two apart. A returned pointer refers to the caller's storage
// and holds until that storage changes.
const std::vector<RECT>* clipRects(const DC& dc, std::vector<RECT>& storage) {
  const Rgn clip = dc.effectiveClip();
  storage.clear();
  for (int i = 0; i < clip.count(); ++i) storage.push_back(clip.rect(i));
  const RECT whole{0, 0, dc.surfaceWidth(), dc.surfaceHeight()};
  if (storage.size() == 1 && EqualRect(&storage[0], &whole)) return nullptr;
  return &storage;
}

bool DC::monochrome() const {
  const Bitmap* b = target();
  return b && b->bitCount == 1;
}

std::uint32_t DC::pixelFor(COLORREF color) const {
  // A high byte of 1 marks a palette index, with the index in the low 16 bits, rather than a
  // colour. An entry of red 255, green 128, blue 0 gives 0xFF8000. An index past the palette's
  // end, or a context with no palette, gives 0, which is black.
  if ((color & 0xFF000000u) == 0x01000000u) {
    const WORD index = static_cast<WORD>(color & 0xFFFF);
    const Palette* palette = state.palette.get();
    if (palette && index < palette->entries.size()) {
      const PALETTEENTRY& e = palette->entries[index];
      return (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
    }
    return 0;
  }
  // Other flag bytes are dropped, so a PALETTERGB value is drawn as its plain colour.
  return pixelOf(color & 0x00FFFFFF);
}

// Overwrites the whole state without touching selection counts. A caller reusing a live state must
// count its objects down first and count the new ones up afterwards, as resetDC does. No bitmap is
// selected here; CreateCompatibleDC adds one later.
void initState(DcState& state) {
  state = DcState{};
  state.pen = lookup<Pen>(stockObject(BLACK_PEN));
  state.brush = lookup<Brush>(stockObject(WHITE_BRUSH));
  state.font = lookup<Font>(stockObject(SYSTEM_FONT));
  state.palette = lookup<Palette>(stockObject(DEFAULT_PALETTE));
}

// Adds delta to the selection count of each object the state holds. DeleteObject refuses an object
// whose count is above zero, so each +1 needs a matching -1 before the state is replaced or
// dropped. Only current states are counted, not the copies on the saved stack.
void countSelections(const DcState& state, int delta) {
  for (const Object* object :
       {static_cast<const Object*>(state.pen.get()), static_cast<const Object*>(state.brush.get()),
        static_cast<const Object*>(state.font.get()), static_cast<const Object*>(state.palette.get())})
    if (object) const_cast<Object*>(object)->selections += delta;
  if (state.bitmap) {
    state.bitmap->selections += delta;
    // Bitmaps carry a second count, which SelectObject reads to keep a bitmap out of two memory
    // contexts at once.
    state.bitmap->selectedDCs += delta;
  }
}

// Sets the mode and, for the fixed ones, the extents; the origins stay as they were. A unit count
// is the number of logical units per inch, so at 300 dpi MM_LOMETRIC pairs a window of 254 with a
// viewport of 300 and -300, and y = 254 lands 300 pixels above the origin.
void applyMapMode(DC& dc, int mode) {
  DcState& s = dc.state;
  s.mapMode = mode;
  int units = 0;
  switch (mode) {
    case MM_TEXT:
      s.windowExt = SIZE{1, 1};
      s.viewportExt = SIZE{1, 1};
      return;
    case MM_LOMETRIC: units = 254; break;
    case MM_HIMETRIC: units = 2540; break;
    case MM_LOENGLISH: units = 100; break;
    case MM_HIENGLISH: units = 1000; break;
    case MM_TWIPS: units = 1440; break;
    default:
      return;  // the free modes keep the extents they have
  }
  s.windowExt = SIZE{units, units};
  // The negative height makes y grow upwards, as the metric and English modes require.
  s.viewportExt = SIZE{dc.dpiX, -dc.dpiY};
}

// The returned shared_ptr keeps the context alive for the rest of the caller's work, even if its
// handle is removed meanwhile.
std::shared_ptr<DC> lookupDC(HDC dc) { return lookup<DC>(dc); }

bool paletteDisplay() { return rootSetting("displaybits") == "8"; }

namespace {

// Reads a positive number from the root settings. Empty text, text that does not start with a
// number, zero, negative values and anything above 16384 give the fallback; "800" gives 800.
int screenSetting(const char* name, int fallback) {
  const std::string value = rootSetting(name);
  if (value.empty()) return fallback;
  const int n = std::atoi(value.c_str());
  return n > 0 && n <= 16384 ? n : fallback;
}

// Gives a context its default state, counts those objects and registers it. Since initState
// replaces the whole state, anything a caller wants to select must be set after this call. Fields
// outside the state, such as the kind and the dpi, can be set before it.
HDC makeDC(std::shared_ptr<DC> dc) {
  initState(dc->state);
  countSelections(dc->state, +1);
  return static_cast<HDC>(insertObject(std::move(dc)));
}

// Guards both the page sink and the driver factory. Users copy the function under the lock and
// call the copy after releasing it, so a callback may itself call a setter without deadlocking on
// this non-recursive mutex.
std::mutex printMutex;
PrintPageSink& printSink() {
  // Allocated once and never deleted, so it stays usable while other static objects are being
  // destroyed at exit.
  static PrintPageSink* sink = new PrintPageSink;
  return *sink;
}
// The last job number handed out to a document without a spooler job; the first such document gets
// 1.
std::atomic<int> lastJob{0};
PrinterDriverFactory& driverFactory() {
  static PrinterDriverFactory* factory = new PrinterDriverFactory;
  return *factory;
}

constexpr int kPrinterDpi = 300;

}  // namespace

// Created on first use and held by the static pointer for the life of the process. The stock flag
// makes DeleteObject report success without removing it, and lets many contexts select it at once.
std::shared_ptr<Bitmap> stockBitmap() {
  static std::shared_ptr<Bitmap> bitmap = [] {
    auto b = makeBitmap(1, 1, 1, false, true, BI_RGB, nullptr, {});
    b->stock = true;
    insertObject(b);
    return b;
  }();
  return bitmap;
}

// Replaces only the pointer in the slot that matches the object's kind; the caller adjusts the
// selection counts. Kinds without a slot are ignored. The casts rely on kind naming the object's
// real type.
void selectInto(DcState& state, const std::shared_ptr<Object>& object) {
  switch (object->kind) {
    case Kind::Pen: state.pen = std::static_pointer_cast<Pen>(object); break;
    case Kind::Brush: state.brush = std::static_pointer_cast<Brush>(object); break;
    case Kind::Font: state.font = std::static_pointer_cast<Font>(object); break;
    case Kind::Bitmap: state.bitmap = std::static_pointer_cast<Bitmap>(object); break;
    case Kind::Palette: state.palette = std::static_pointer_cast<Palette>(object); break;
    default: break;
  }
}

// --------------------------------------------------------- internal hooks

HDC createPixelDC(void* pixels, int width, int height, std::ptrdiff_t stride, POINT origin, HRGN visible) {
  // Pixels take four bytes each, so a row of 100 needs a stride of at least 400 in either
  // direction.
  if (!pixels || width <= 0 || height <= 0 || std::abs(stride) < static_cast<std::ptrdiff_t>(width) * 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_shared<DC>();
  dc->dcKind = DcKind::Pixels;
  // A bitmap object over the caller's pixels, so that every drawing path
  // reaches them the same way.
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitCount = 32;
  bitmap->dib = true;
  // The caller's pointer is the top row, and the sign of the stride says where the next one lies.
  // With a height of 3 and a stride of -400, row 2 starts at pixels - 800, and that is where bits
  // must point.
  bitmap->topDown = stride > 0;
  bitmap->rowBytes = static_cast<std::size_t>(std::abs(stride));
  // Bits start at the lowest address (as a DIB's do); a negative stride is
  // a bottom-up buffer whose first row in memory is the last one.
  bitmap->bits = static_cast<std::uint8_t*>(pixels) + (stride < 0 ? stride * (height - 1) : 0);
  bitmap->bytes = 0;  // not owned
  dc->windowBitmap = bitmap;
  dc->pixels = static_cast<std::uint8_t*>(pixels);
  dc->pixelWidth = width;
  dc->pixelHeight = height;
  dc->pixelStride = stride;
  dc->origin = origin;
  if (visible) {
    auto region = lookup<Region>(visible);
    if (!region) return nullptr;
    // Takes the region's shape rather than its handle, so later changes to what the context may
    // show go through setDCVisibleRegion.
    dc->visible = region->rgn;
  }
  return makeDC(dc);
}

// Makes a window context over an existing 32-bit bitmap. The context shares ownership, so the
// bitmap object outlives the removal of its handle. It sits in windowBitmap and not in the
// selected state, so it adds nothing to the selection counts.
HDC createBitmapDC(HBITMAP handle, POINT origin, HRGN visible) {
  auto bitmap = lookup<Bitmap>(handle);
  if (!bitmap) return nullptr;
  if (bitmap->bitCount != 32 || !bitmap->direct()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_shared<DC>();
  dc->dcKind = DcKind::Pixels;
  dc->windowBitmap = bitmap;
  dc->pixelWidth = bitmap->width;
  dc->pixelHeight = bitmap->height;
  dc->origin = origin;
  if (visible) {
    auto region = lookup<Region>(visible);
    if (!region) return nullptr;
    dc->visible = region->rgn;
  }
  return makeDC(dc);
}

BOOL setDCVisibleRegion(HDC handle, POINT origin, HRGN visible) {
  auto dc = lookupDC(handle);
  if (!dc || dc->dcKind != DcKind::Pixels) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The region is resolved before anything is changed, so a bad handle leaves the old origin and
  // visible region in place. A null handle passes an empty optional on, which lifts the
  // restriction.
  std::optional<Rgn> region;
  if (visible) {
    auto r = lookup<Region>(visible);
    if (!r) return FALSE;
    region = r->rgn;
  }
  dc->origin = origin;
  dc->visible = std::move(region);
  return TRUE;
}

// Returns the selected objects, colours, modes and mapping to their defaults and drops the saved
// states. The origin, the visible region and the pixels lie outside the state and survive.
BOOL resetDC(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  // The old objects are counted down while the state still points to them; after initState they
  // could no longer be reached.
  countSelections(dc->state, -1);
  for (const DcState& s : dc->saved) (void)s;
  dc->saved.clear();
  initState(dc->state);
  countSelections(dc->state, +1);
  return TRUE;
}

void setPrintPageSink(PrintPageSink sink) {
  std::lock_guard lock(printMutex);
  printSink() = std::move(sink);
}

void setPrinterDriverFactory(PrinterDriverFactory factory) {
  std::lock_guard lock(printMutex);
  driverFactory() = std::move(factory);
}

// The session still belongs to the context, so the pointer is good only while that context exists.
PrinterDriverSession* printerDriverSession(HDC handle) {
  auto dc = lookupDC(handle);
  return dc && dc->dcKind == DcKind::Printer ? dc->driver.get() : nullptr;
}

std::string printerDeviceName(HDC handle) {
  auto dc = lookupDC(handle);
  return dc && dc->dcKind == DcKind::Printer ? dc->device : std::string();
}

}  // namespace platform::gdi

using namespace platform::gdi;

// ------------------------------------------------------- making contexts

HDC CreateCompatibleDC(HDC handle) {
  auto dc = std::make_shared<DC>();
  dc->dcKind = DcKind::Memory;
  if (handle) {
    auto other = lookupDC(handle);
    if (!other) return nullptr;
    dc->dpiX = other->dpiX;
    dc->dpiY = other->dpiY;
  }
  HDC result = makeDC(dc);
  // makeDC has already reset and counted the state, so the stock bitmap is put in afterwards and
  // both of its counts are raised by hand. DeleteDC and SelectObject lower them again.
  auto mono = stockBitmap();
  dc->state.bitmap = mono;
  mono->selections += 1;
  mono->selectedDCs += 1;
  return result;
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode) {
  (void)port;
  (void)devMode;
  // One of the two names is enough. For a printer the device name wins, and the driver name stands
  // in when it is empty.
  if (!driver && !device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_shared<DC>();
  const std::string driverName = driver ? driver : "";
  const std::string deviceName = device ? device : "";
  if (platform::equalsIgnoreCase(driverName, "DISPLAY") || platform::equalsIgnoreCase(deviceName, "DISPLAY") ||
      platform::equalsIgnoreCase(deviceName, "\\\\.\\DISPLAY1")) {
    dc->dcKind = DcKind::Screen;
  } else {
    dc->dcKind = DcKind::Printer;
    dc->device = deviceName.empty() ? driverName : deviceName;
    dc->dpiX = dc->dpiY = kPrinterDpi;
    // Defaults for a printer without a driver session: 8.5 by 11 inches at 300 dpi is 2550 x 3300
    // pixels. Multiplying by 17 before halving keeps the half inch, which 17 / 2 in integers would
    // lose. A quarter-inch margin of 75 on each side leaves 2400 x 3150 printable.
    dc->pageWidth = kPrinterDpi * 17 / 2;
    dc->pageHeight = kPrinterDpi * 11;
    dc->pageOffsetX = dc->pageOffsetY = kPrinterDpi / 4;
    PrinterDriverFactory factory;
    {
      std::lock_guard lock(printMutex);
      factory = driverFactory();
    }
    if (factory) {
      // Clearing the error lets a null session mean two things: with no error set, the printer
      // simply has no driver and the defaults apply; with one set, opening it failed and so does
      // this call.
      SetLastError(0);
      dc->driver = factory(dc->device, devMode);
      if (!dc->driver && GetLastError() != 0) return nullptr;
    }
    if (dc->driver) {
      // The driver's own layout replaces every default set above, the dpi included.
      const PrinterPageLayout layout = dc->driver->layout();
      dc->dpiX = layout.dpiX;
      dc->dpiY = layout.dpiY;
      dc->pageWidth = layout.physicalWidth;
      dc->pageHeight = layout.physicalHeight;
      dc->pageOffsetX = layout.offsetX;
      dc->pageOffsetY = layout.offsetY;
      dc->printableWidth = layout.printableWidth;
      dc->printableHeight = layout.printableHeight;
    } else {
      dc->printableWidth = dc->pageWidth - 2 * dc->pageOffsetX;
      dc->printableHeight = dc->pageHeight - 2 * dc->pageOffsetY;
    }
  }
  HDC made = makeDC(dc);
  // The driver is told only now because the step takes the context's handle, which exists only
  // once makeDC has registered it. Its answer does not affect the result.
  if (dc->driver) dc->driver->documentStep(made, PrinterDriverSession::DocumentStep::ContextMade, {});
  return made;
}

// An information context is made as an ordinary context, with the same capabilities and state.
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode) {
  return CreateDCA(driver, device, port, devMode);
}

BOOL DeleteDC(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (dc->dcKind == DcKind::Printer && dc->driver) {
    // A document left open is abandoned first, so that the printer's
    // interface library sees it end before the context goes.
    if (dc->inDoc) AbortDoc(handle);
    dc->driver->documentStep(handle, PrinterDriverSession::DocumentStep::DeleteDC, {});
  }
  // Counts are lowered while the state still names its objects, then the state is emptied so that
  // their references go at once, even if another caller still holds the context.
  countSelections(dc->state, -1);
  dc->state = DcState{};
  dc->saved.clear();
  removeObject(handle);
  return TRUE;
}

// The returned depth is the level that RestoreDC accepts to come back to this state. The copy
// holds references that keep its objects alive but does not raise their selection counts.
int SaveDC(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // Negative levels count back from the newest state: with three saved, -1 means the third and -3
  // the first, while a positive 2 means the second.
  const int target = level < 0 ? depth + level + 1 : level;  // the depth whose state comes back
  if (level == 0 || target < 1 || target > depth) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The outgoing state is counted down before it is overwritten and the incoming one up after it.
  // The restored state leaves the stack together with all newer ones, so going back to level 2 of
  // 3 leaves one saved.
  countSelections(dc->state, -1);
  dc->state = std::move(dc->saved[target - 1]);
  dc->saved.resize(target - 1);
  countSelections(dc->state, +1);
  return TRUE;
}

// Every context that is not a printer reports the configured screen, including memory and window
// contexts whose own surface has another size. An unknown index gives 0.
int GetDeviceCaps(HDC handle, int index) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  const bool printer = dc->dcKind == DcKind::Printer;
  // Each root setting is read only for the capabilities that depend on it:
  // windows ask for their resolution at every font and picture they make.
  auto palette = [printer] { return !printer && paletteDisplay(); };
  auto width = [&] { return printer ? dc->printableWidth : screenSetting("screenwidth", 1024); };
  auto height = [&] { return printer ? dc->printableHeight : screenSetting("screenheight", 768); };
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres come from pixels and dpi: 2400 printable pixels at 300 dpi are 203.2 mm,
    // reported as 203.
    case HORZSIZE: return static_cast<int>(std::lround(width() * 25.4 / dc->dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(height() * 25.4 / dc->dpiY));
    case HORZRES: return width();
    case VERTRES: return height();
    case BITSPIXEL: return printer ? 24 : palette() ? 8 : 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    // -1 is the documented answer for a device with more than 256 colours; a palette display
    // reports its 20 fixed ones.
    case NUMCOLORS: return palette() ? 20 : -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of a 36 x 36 pixel aspect: 36 times the square root of 2 is about 51.
    case ASPECTXY: return 51;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (palette() ? RC_PALETTE : 0);
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case SIZEPALETTE: return palette() ? 256 : 0;
    case NUMRESERVED: return palette() ? 20 : 0;
    case COLORRES: return palette() ? 18 : 24;
    case PHYSICALWIDTH: return printer ? dc->pageWidth : 0;
    case PHYSICALHEIGHT: return printer ? dc->pageHeight : 0;
    case PHYSICALOFFSETX: return printer ? dc->pageOffsetX : 0;
    case PHYSICALOFFSETY: return printer ? dc->pageOffsetY : 0;
    case VREFRESH: return printer ? 0 : 60;
    case SHADEBLENDCAPS: return printer ? 0 : 0x3;
    default: return 0;
  }
}

// ------------------------------------------------------------- mapping

int SetMapMode(HDC handle, int mode) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  // The MM_ constants run without gaps from MM_TEXT to MM_ANISOTROPIC, so a range test covers them
  // all. None of them is 0, which leaves 0 free to signal failure.
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int previous = dc->state.mapMode;
  applyMapMode(*dc, mode);
  return previous;
}

int GetMapMode(HDC handle) {
  auto dc = lookupDC(handle);
  return dc ? dc->state.mapMode : 0;
}

namespace {

// Looks up the context and runs f on it, or returns FALSE when the handle names none. The local
// reference keeps the context alive until f returns.
template <class F>
BOOL withDC(HDC handle, F f) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  return f(*dc);
}

BOOL setPoint(POINT& field, int x, int y, LPPOINT previous) {
  // The old value is handed out before the field is overwritten; a null previous means that the
  // caller does not want it.
  if (previous) *previous = field;
  field = POINT{x, y};
  return TRUE;
}

BOOL setExtent(DC& dc, SIZE& field, int x, int y, LPSIZE previous) {
  if (previous) *previous = field;
  // In the fixed modes the extents belong to the mode, so the request is ignored but still
  // succeeds, with the current extent reported.
  if (dc.state.mapMode != MM_ISOTROPIC && dc.state.mapMode != MM_ANISOTROPIC) return TRUE;
  // A zero extent would make scaleX, scaleY or toLogical divide by zero, so it is refused and the
  // old extent stays.
  if (x == 0 || y == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  field = SIZE{x, y};
  return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return withDC(dc, [&](DC& d) { return setPoint(d.state.windowOrg, x, y, previous); });
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return withDC(dc, [&](DC& d) { return setPoint(d.state.viewportOrg, x, y, previous); });
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return withDC(dc, [&](DC& d) {
    // The new origin is worked out from the current one before setPoint runs, so previous receives
    // the origin from before the shift.
    return setPoint(d.state.windowOrg, d.state.windowOrg.x + dx, d.state.windowOrg.y + dy, previous);
  });
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return withDC(dc, [&](DC& d) {
    return setPoint(d.state.viewportOrg, d.state.viewportOrg.x + dx, d.state.viewportOrg.y + dy, previous);
  });
}
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous) {
  return withDC(dc, [&](DC& d) { return setExtent(d, d.state.windowExt, x, y, previous); });
}
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous) {
  return withDC(dc, [&](DC& d) { return setExtent(d, d.state.viewportExt, x, y, previous); });
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) {
  // The comma expression stores the value and then yields TRUE; a null output pointer yields
  // FALSE. The other getters of this form work the same way.
  return withDC(dc, [&](DC& d) { return origin ? (*origin = d.state.windowOrg, TRUE) : FALSE; });
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  return withDC(dc, [&](DC& d) { return origin ? (*origin = d.state.viewportOrg, TRUE) : FALSE; });
}
BOOL GetWindowExtEx(HDC dc, LPSIZE extent) {
  return withDC(dc, [&](DC& d) { return extent ? (*extent = d.state.windowExt, TRUE) : FALSE; });
}
BOOL GetViewportExtEx(HDC dc, LPSIZE extent) {
  return withDC(dc, [&](DC& d) { return extent ? (*extent = d.state.viewportExt, TRUE) : FALSE; });
}
BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  return withDC(dc, [&](DC& d) {
    // A null array fails only when there are points to convert. A count of zero or less converts
    // nothing and succeeds.
    if (!points && count > 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = d.toLogical(points[i].x, points[i].y);
    return TRUE;
  });
}
BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  return withDC(dc, [&](DC& d) {
    if (!points && count > 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = d.toDevice(points[i].x, points[i].y);
    return TRUE;
  });
}

// --------------------------------------------------------- modes, colours

namespace {

// Like withDC, but the caller chooses the failure value, since 0 is a legitimate answer for some
// of these settings. The type of that value fixes the return type.
template <class T, class F>
T exchange(HDC handle, T failure, F field) {
  auto dc = lookupDC(handle);
  if (!dc) return failure;
  return field(*dc);
}

// A mode setter: the old mode, or 0 with ERROR_INVALID_PARAMETER for a mode
// outside the ones the call knows.
int setMode(HDC handle, int DcState::*mode, int value, bool known) {
  return exchange(handle, 0, [&](DC& d) {
    if (!known) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // Stores the new mode and returns the old one. A refused mode never gets here, so the context
    // keeps what it had.
    return std::exchange(d.state.*mode, value);
  });
}

}  // namespace

int SetGraphicsMode(HDC dc, int mode) {
  return exchange(dc, 0, [&](DC& d) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
    return std::exchange(d.state.graphicsMode, mode);
  });
}
int GetGraphicsMode(HDC dc) { return exchange(dc, 0, [](DC& d) { return d.state.graphicsMode; }); }
COLORREF SetTextColor(HDC dc, COLORREF color) {
  // The colour is stored exactly as given, with any palette-index flag, and is turned into a pixel
  // value by pixelFor rather than here.
  return exchange(dc, CLR_INVALID, [&](DC& d) { return std::exchange(d.state.textColor, color); });
}
COLORREF GetTextColor(HDC dc) { return exchange(dc, CLR_INVALID, [](DC& d) { return d.state.textColor; }); }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return exchange(dc, CLR_INVALID, [&](DC& d) { return std::exchange(d.state.bkColor, color); });
}
COLORREF GetBkColor(HDC dc) { return exchange(dc, CLR_INVALID, [](DC& d) { return d.state.bkColor; }); }
int SetBkMode(HDC dc, int mode) {
  return setMode(dc, &DcState::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE);
}
int GetBkMode(HDC dc) { return exchange(dc, 0, [](DC& d) { return d.state.bkMode; }); }
int SetROP2(HDC dc, int mode) {
  // The raster operations are numbered without gaps from R2_BLACK to R2_WHITE, so comparing the
  // ends is enough; the stretch modes below are tested the same way.
  return setMode(dc, &DcState::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE);
}
int GetROP2(HDC dc) { return exchange(dc, 0, [](DC& d) { return d.state.rop2; }); }
int SetStretchBltMode(HDC dc, int mode) {
  return setMode(dc, &DcState::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE);
}
int GetStretchBltMode(HDC dc) { return exchange(dc, 0, [](DC& d) { return d.state.stretchMode; }); }
int SetPolyFillMode(HDC dc, int mode) {
  return setMode(dc, &DcState::polyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}
int GetPolyFillMode(HDC dc) { return exchange(dc, 0, [](DC& d) { return d.state.polyFillMode; }); }
UINT SetTextAlign(HDC dc, UINT align) {
  // Left, top alignment is 0, so failure has to be reported as GDI_ERROR instead.
  return exchange(dc, static_cast<UINT>(GDI_ERROR), [&](DC& d) { return std::exchange(d.state.textAlign, align); });
}
UINT GetTextAlign(HDC dc) {
  return exchange(dc, static_cast<UINT>(GDI_ERROR), [](DC& d) { return d.state.textAlign; });
}
int SetTextCharacterExtra(HDC dc, int extra) {
  // Zero is the ordinary spacing, so a value outside any sensible spacing signals failure.
  return exchange(dc, static_cast<int>(0x80000000u), [&](DC& d) { return std::exchange(d.state.charExtra, extra); });
}
int GetTextCharacterExtra(HDC dc) {
  return exchange(dc, static_cast<int>(0x80000000u), [](DC& d) { return d.state.charExtra; });
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return withDC(dc, [&](DC& d) { return setPoint(d.state.brushOrg, x, y, previous); });
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT origin) {
  return withDC(dc, [&](DC& d) { return origin ? (*origin = d.state.brushOrg, TRUE) : FALSE; });
}
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  return withDC(dc, [&](DC& d) {
    // Inside a path bracket the move begins the next figure there.
    if (d.pathState == DC::PathState::Open) d.figureOpen = false;
    // The position is stored unmapped, so a later change of mapping mode does not convert it.
    return setPoint(d.state.position, x, y, previous);
  });
}
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  return withDC(dc, [&](DC& d) { return position ? (*position = d.state.position, TRUE) : FALSE; });
}
COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  return exchange(dc, CLR_INVALID, [&](DC& d) { return std::exchange(d.state.dcBrushColor, color); });
}
COLORREF SetDCPenColor(HDC dc, COLORREF color) {
  return exchange(dc, CLR_INVALID, [&](DC& d) { return std::exchange(d.state.dcPenColor, color); });
}

// ------------------------------------------------------------ selection

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
  auto dc = lookupDC(handle);
  if (!dc) return nullptr;
  auto object = lookupObject(objectHandle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DcState& s = dc->state;
  std::shared_ptr<Object> previous;
  switch (object->kind) {
    case Kind::Region: {
      const int kind = SelectClipRgn(handle, static_cast<HRGN>(objectHandle));
      // A region has no previous handle to return; the caller gets the kind of the resulting clip
      // region, or GDI_ERROR. Selection counts are not involved.
      return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(kind == ERROR ? GDI_ERROR : kind));
    }
    case Kind::Pen: previous = s.pen; break;
    case Kind::Brush: previous = s.brush; break;
    case Kind::Font: previous = s.font; break;
    case Kind::Bitmap: {
      auto bitmap = std::static_pointer_cast<Bitmap>(object);
      if (dc->dcKind != DcKind::Memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      // Selecting the bitmap already in place must succeed. Without this shortcut the check below
      // would refuse it, because its own selection here already counts.
      if (bitmap == s.bitmap) return objectHandle;
      // A bitmap lives in one memory context at a time; the stock 1 x 1
      // bitmap is shared by every new one.
      if (bitmap->selectedDCs > 0 && !bitmap->stock) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      // Taking a reference first keeps the old bitmap alive after the slot is overwritten, so its
      // handle can still be returned.
      previous = s.bitmap;
      if (s.bitmap) {
        s.bitmap->selections -= 1;
        s.bitmap->selectedDCs -= 1;
      }
      s.bitmap = bitmap;
      bitmap->selections += 1;
      bitmap->selectedDCs += 1;
      return handleOf(previous.get());
    }
    // Palettes arrive here too and are refused, although the state has a slot for one.
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
  }
  // Lowering before raising makes it harmless to select the same object again: its count goes from
  // 1 to 0 and back to 1.
  if (previous) previous->selections -= 1;
  object->selections += 1;
  selectInto(s, object);
  return handleOf(previous.get());
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  auto dc = lookupDC(handle);
  if (!dc) return nullptr;
  const Object* object = nullptr;
  switch (type) {
    case OBJ_PEN: object = dc->state.pen.get(); break;
    case OBJ_BRUSH: object = dc->state.brush.get(); break;
    case OBJ_FONT: object = dc->state.font.get(); break;
    // Uses target rather than the selected bitmap, so a window context answers with the bitmap
    // over its pixels and a printer with its current page.
    case OBJ_BITMAP: object = dc->target(); break;
    case OBJ_PAL: object = dc->state.palette.get(); break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  return handleOf(object);
}

DWORD GetObjectType(HGDIOBJ handle) {
  auto object = lookupObject(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (object->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    case Kind::DC: return static_cast<const DC&>(*object).dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Icon: return 0;
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto object = lookupObject(handle);
  // Contexts and icons share the handle table but are not deleted through this call; contexts go
  // through DeleteDC, which also ends an open document.
  if (!object || object->kind == Kind::DC || object->kind == Kind::Icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // This test must come before the selection test: stock objects are selected into every new
  // context, so their counts are usually above zero, yet deleting one has to report success.
  if (object->stock) return TRUE;
  if (object->selections > 0) return FALSE;
  return removeObject(handle) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = lookupObject(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Shared ending for all kinds: a null buffer asks for the size needed, and a short buffer
  // receives only the first bytes. The return value is the number of bytes copied, or 0 when size
  // is not positive.
  auto give = [&](const void* data, int bytes) {
    if (!buffer) return bytes;
    if (size <= 0) return 0;
    const int n = std::min(size, bytes);
    std::memcpy(buffer, data, static_cast<std::size_t>(n));
    return n;
  };
  switch (object->kind) {
    case Kind::Pen: {
      const Pen& p = static_cast<const Pen&>(*object);
      // A LOGPEN carries the width in x alone; y is unused and set to 0.
      LOGPEN lp{static_cast<UINT>(p.style), POINT{p.width, 0}, p.color};
      return give(&lp, sizeof(lp));
    }
    case Kind::Brush: {
      const Brush& b = static_cast<const Brush&>(*object);
      LOGBRUSH lb{b.style, b.color, 0};
      // The meaning of lbHatch depends on the style: a hatch number, a pattern bitmap's handle, or
      // 0 for the rest.
      if (b.style == BS_HATCHED) lb.lbHatch = static_cast<ULONG_PTR>(b.hatch);
      if (b.style == BS_PATTERN) lb.lbHatch = reinterpret_cast<ULONG_PTR>(handleOf(b.patternBitmap.get()));
      return give(&lb, sizeof(lb));
    }
    case Kind::Font: {
      const Font& f = static_cast<const Font&>(*object);
      return give(&f.logFont, sizeof(f.logFont));
    }
    case Kind::Palette: {
      // For a palette the answer is the number of entries as a two-byte WORD, not the entries
      // themselves.
      const WORD count = static_cast<WORD>(static_cast<const Palette&>(*object).entries.size());
      return give(&count, sizeof(count));
    }
    case Kind::Bitmap: {
      const Bitmap& b = static_cast<const Bitmap&>(*object);
      DIBSECTION ds{};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = b.width;
      ds.dsBm.bmHeight = b.height;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(b.bitCount);
      if (b.dib) {
        ds.dsBm.bmWidthBytes = static_cast<LONG>(b.rowBytes);
        ds.dsBm.bmBits = b.bits;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = b.width;
        // A negative height marks rows stored from the top down, as usual in DIB headers.
        ds.dsBmih.biHeight = b.topDown ? -b.height : b.height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(b.bitCount);
        ds.dsBmih.biCompression = b.compression;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(b.rowBytes * static_cast<std::size_t>(b.height));
        ds.dsBmih.biClrUsed = static_cast<DWORD>(b.colors.size());
        std::memcpy(ds.dsBitfields, b.masks, sizeof(ds.dsBitfields));
        // The full DIBSECTION is given only to a buffer that can hold all of it; a smaller one
        // gets the plain BITMAP part. A null buffer is answered with the size of BITMAP even for a
        // DIB section.
        if (size >= static_cast<int>(sizeof(DIBSECTION)) || !buffer) {
          if (!buffer) return sizeof(BITMAP);
          return give(&ds, sizeof(ds));
        }
      } else {
        // Rows of a device-dependent bitmap are padded to 16 bits: 17 pixels at 1 bit need 17
        // bits, so two words, or 4 bytes. bmBits stays null because such a bitmap exposes no
        // pixels.
        ds.dsBm.bmWidthBytes = static_cast<LONG>(((static_cast<std::size_t>(b.width) * b.bitCount + 15) / 16) * 2);
      }
      return give(&ds.dsBm, sizeof(BITMAP));
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}

// ------------------------------------------------------------- printing

namespace {

using Step = PrinterDriverSession::DocumentStep;

// A document event of the printer's interface library with no arguments.
bool documentStep(const std::shared_ptr<DC>& dc, HDC handle, Step step) {
  // A context without a driver counts as accepting every step, so callers need only one test.
  return !dc->driver || dc->driver->documentStep(handle, step, {});
}

}  // namespace

int StartDocA(HDC handle, const DOCINFOA* info) {
  auto dc = lookupDC(handle);
  if (!dc || dc->dcKind != DcKind::Printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  if (dc->driver) {
    PrinterDriverSession::DocumentStepData data;
    data.document = info;
    // The library is asked before the driver starts anything, so a refusal here leaves the context
    // without an open document.
    if (!dc->driver->documentStep(handle, Step::StartDocPre, data)) return SP_ERROR;
  }
  if (dc->driver && !dc->driver->startDoc(info && info->lpszDocName ? info->lpszDocName : "")) return SP_ERROR;
  // The spooler's job, which the application's SetJob and the job's records
  // name; a context no spooler serves counts its own documents.
  const DWORD spooled = dc->driver ? dc->driver->job() : 0;
  dc->job = spooled ? static_cast<int>(spooled) : ++lastJob;
  dc->page = 0;
  // This must be set before StartDocPost is sent: if that step is refused, AbortDoc is called, and
  // it works only on an open document. The page number starts at 0 because StartPage raises it
  // first.
  dc->inDoc = true;
  if (!documentStep(dc, handle, Step::StartDocPost)) {
    // The library refused the document it was told of: it is abandoned.
    const DWORD error = GetLastError();
    AbortDoc(handle);
    SetLastError(error);
    return SP_ERROR;
  }
  return dc->job;
}

int StartPage(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc || dc->dcKind != DcKind::Printer || !dc->inDoc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  // The page bitmap is made at the first page, at printable size, and reused for the later ones
  // until the document ends.
  if (!dc->pageBitmap) {
    dc->pageBitmap = makeBitmap(dc->printableWidth, dc->printableHeight, 32, false, true, BI_RGB, nullptr, {});
    if (!dc->pageBitmap) return SP_ERROR;
  }
  if (!documentStep(dc, handle, Step::StartPage)) return SP_ERROR;
  // Setting every byte to 0xFF gives white paper in 32-bit pixels and wipes the previous page.
  std::memset(dc->pageBitmap->bits, 0xFF, dc->pageBitmap->bytes);
  // EndPage reads this flag to decide whether the bitmap has to be sent, so it starts false on
  // each page.
  dc->pageTouched = false;
  dc->page += 1;
  if (dc->driver && !dc->driver->startPage()) return SP_ERROR;
  return 1;
}

int EndPage(HDC handle) {
  auto dc = lookupDC(handle);
  // Requiring a page bitmap rejects an EndPage that comes before the document's first StartPage.
  if (!dc || dc->dcKind != DcKind::Printer || !dc->inDoc || !dc->pageBitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  if (dc->driver) {
    if (!documentStep(dc, handle, Step::EndPage)) return SP_ERROR;
    const Bitmap& page = *dc->pageBitmap;
    // A driver that took every drawing of the page gets no page bitmap.
    const bool drawn = dc->pageTouched || !dc->driver->takesDrawing();
    return dc->driver->endPage(drawn ? page.bits : nullptr, page.width, page.height, page.rowBytes) ? 1 : SP_ERROR;
  }
  PrintPageSink sink;
  {
    std::lock_guard lock(printMutex);
    // The sink is copied under the lock and called without it, so it may take as long as it needs
    // or install another sink.
    sink = printSink();
  }
  if (sink) {
    // The page gets a handle only for the length of the call. The context still owns the bitmap
    // and will reuse it, so a sink that wants to keep the picture must copy the pixels before
    // returning.
    HGDIOBJ page = insertObject(dc->pageBitmap);
    sink(dc->device, dc->job, dc->page, static_cast<HBITMAP>(page));
    removeObject(page);
  }
  return 1;
}

namespace {

// EndDoc and AbortDoc: the document ends, the driver told whether it was
// abandoned.
int endDocument(HDC handle, bool aborted) {
  auto dc = lookupDC(handle);
  if (!dc || dc->dcKind != DcKind::Printer || !dc->inDoc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  // An abandoned document ends whatever the library answers; an ending
  // one the library refuses stays open.
  if (aborted) documentStep(dc, handle, Step::AbortDoc);
  else if (!documentStep(dc, handle, Step::EndDocPre)) return SP_ERROR;
  // The context leaves the document before the driver is told, so the document counts as closed
  // even if endDoc fails, and a second EndDoc or AbortDoc is rejected.
  dc->inDoc = false;
  dc->pageBitmap.reset();
  const bool ended = !dc->driver || dc->driver->endDoc(aborted);
  // The EndDocPost step may change the last error, so the one left by endDoc is saved first and
  // restored on failure.
  const DWORD error = GetLastError();
  if (!aborted) documentStep(dc, handle, Step::EndDocPost);
  if (!ended) {
    SetLastError(error);
    return SP_ERROR;
  }
  return 1;
}

}  // namespace

int EndDoc(HDC handle) { return endDocument(handle, false); }

int ExtEscape(HDC handle, int escape, int inSize, LPCSTR in, int outSize, LPSTR out) {
  auto dc = lookupDC(handle);
  if (!dc || dc->dcKind != DcKind::Printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A size of zero allows a null pointer; a positive size needs a real buffer behind it.
  if (inSize < 0 || outSize < 0 || (inSize > 0 && !in) || (outSize > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Without a driver no escape is supported, and 0 is the customary answer for that.
  if (!dc->driver) return 0;
  PrinterDriverSession::DocumentStepData data;
  data.escape = escape;
  data.inSize = inSize;
  data.in = in;
  data.outSize = outSize;
  data.out = out;
  // The library sees the escape before the driver does, and its refusal stops the call with
  // SP_ERROR.
  if (!dc->driver->documentStep(handle, Step::Escape, data)) return SP_ERROR;
  return dc->driver->escape(escape, inSize, in, outSize, out);
}

int Escape(HDC dc, int escape, int inSize, LPCSTR in, LPVOID out) {
  // This older call has no parameter for the output size, so 0 is passed along with the buffer.
  return ExtEscape(dc, escape, inSize, in, 0, static_cast<LPSTR>(out));
}

int AbortDoc(HDC handle) { return endDocument(handle, true); }
