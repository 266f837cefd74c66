// Device contexts and the raster machinery every drawing call shares.
// Internal to the gdi module.
//
// Coordinates: logical (what callers pass) -> device (the mapping mode) ->
// surface (device plus the origin of a window context inside its buffer).
// Each drawing call locks the pixels it may touch (a Canvas over a surface
// rectangle), rasterises its shape into a coverage mask with cairo (no
// anti-aliasing for shapes), and combines the paint with the destination
// pixel by pixel through the mix mode, inside the effective clip (clip
// region, visible region, surface).
#pragma once

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"

#include <functional>
#include <optional>

typedef struct _cairo cairo_t;

namespace platform::gdi {

enum class DcKind { Memory, Screen, Printer, Pixels };

struct DcState {
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT brushOrg{0, 0};
  POINT position{0, 0};
  int graphicsMode = GM_COMPATIBLE;
  int charExtra = 0;
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Bitmap> bitmap;
  std::shared_ptr<Palette> palette;
  bool paletteBackground = false;  // selected to be realised in the background
  std::optional<Rgn> clip;  // device units
};

struct DC : Object {
  static constexpr Kind kKind = Kind::DC;
  DC() : Object(kKind) {}
  ~DC() override;

  DcKind dcKind = DcKind::Memory;
  DcState state;
  std::vector<DcState> saved;
  int dpiX = 96;
  int dpiY = 96;

  // Window contexts (createPixelDC / createBitmapDC).
  std::uint8_t* pixels = nullptr;
  int pixelWidth = 0;
  int pixelHeight = 0;
  std::ptrdiff_t pixelStride = 0;
  std::shared_ptr<Bitmap> windowBitmap;
  POINT origin{0, 0};
  std::optional<Rgn> visible;  // device units

  // The path bracket (BeginPath .. EndPath): surface units, pixel centres
  // at half units, as the rasterizer takes paths.
  enum class PathState { None, Open, Ended };
  PathState pathState = PathState::None;
  PixelPath path;
  bool figureOpen = false;  // the last figure takes further segments

  // Printer contexts.
  std::string device;
  int job = 0;
  int page = 0;
  bool inDoc = false;
  std::shared_ptr<Bitmap> pageBitmap;
  int pageWidth = 0;   // device pixels of the physical page
  int pageHeight = 0;
  int pageOffsetX = 0;
  int pageOffsetY = 0;
  int printableWidth = 0;   // the page bitmap
  int printableHeight = 0;
  std::unique_ptr<PrinterDriverSession> driver;  // the printer's driver, or none
  bool pageTouched = false;  // the page bitmap holds drawing of the page

  // The bitmap the context draws into (null: nothing to draw into).
  Bitmap* target() const;
  int surfaceWidth() const;
  int surfaceHeight() const;

  // Logical -> device (rounded) and the scales of the mapping.
  double scaleX() const;
  double scaleY() const;
  POINT toDevice(LONG x, LONG y) const;
  void toDevice(double x, double y, double* dx, double* dy) const;
  POINT toLogical(LONG x, LONG y) const;
  // Device -> surface.
  POINT toSurface(POINT device) const { return POINT{device.x + origin.x, device.y + origin.y}; }
  // A logical rectangle as a normalised surface rectangle.
  RECT surfaceRect(const RECT& logical) const;

  // Where drawing may land, in surface units.
  Rgn effectiveClip() const;

  // The colour a COLORREF stands for (palette colours resolved) as a pixel.
  std::uint32_t pixelFor(COLORREF color) const;
  bool monochrome() const;
};

// Recomputes the extents of the fixed mapping modes after a change of mode.
void applyMapMode(DC& dc, int mode);
void selectInto(DcState& state, const std::shared_ptr<Object>& object);
// Starts a context's state with the stock objects.
void initState(DcState& state);
// Counts the selections of every object of a state (+1 or -1).
void countSelections(const DcState& state, int delta);

std::shared_ptr<DC> lookupDC(HDC dc);

// The printer driver that takes a printer context's drawing, or null (the
// context draws into its page bitmap).
PrinterDriverSession* drawingDriver(const DC& dc);
// The rectangles of the effective clip; null when it is the whole surface.
const std::vector<RECT>* clipRects(const DC& dc, std::vector<RECT>& storage);

// A bitmap description over a caller's DIB rows (not owned, not in the
// table); null with the error for a bad header.
std::shared_ptr<Bitmap> dibView(const BITMAPINFO* info, UINT usage, HDC dc, const void* bits, DWORD* error);

// ---------------------------------------------------------------- canvas

// The destination pixels locked over `area` (surface units, clipped to the
// surface). The view spans the whole surface; only rows inside `area` are
// valid. A shadowed bitmap gets those rows back when the canvas goes.
class Canvas {
 public:
  // `overwrite`: the caller writes every pixel of the area inside the clip,
  // so a shadowed bitmap is not read first.
  Canvas(DC& dc, const RECT& area, bool overwrite = false);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool valid() const { return valid_; }
  const PixelView& view() const { return view_; }
  const RECT& area() const { return area_; }
  // The effective clip intersected with the area.
  const Rgn& clip() const { return clip_; }
  bool monochrome() const { return monochrome_; }

 private:
  Bitmap* bitmap_ = nullptr;
  PixelView view_;
  RECT area_{0, 0, 0, 0};
  Rgn clip_;
  bool valid_ = false;
  bool monochrome_ = false;
  bool overwrite_ = false;
};

// Coverage of a shape over a surface rectangle, one byte a pixel.
struct Mask {
  RECT area{0, 0, 0, 0};
  int stride = 0;
  std::vector<std::uint8_t> data;
  std::uint8_t at(int x, int y) const { return data[static_cast<std::size_t>(y - area.top) * stride + (x - area.left)]; }
};
// Draws with cairo into a mask over `area`; the cairo context works in
// surface units. Shapes are not anti-aliased unless `antialias`.
Mask rasterize(const RECT& area, const std::function<void(cairo_t*)>& draw, bool antialias = false);

// The outline of a rectangle with elliptic corners of radii rx and ry (a
// plain rectangle when either is 0), as RoundRect and CreateRoundRectRgn
// draw it.
void roundRectPath(cairo_t* cr, double left, double top, double right, double bottom, double rx, double ry);

// What a shape is filled with: a colour, or a brush's hatch or pattern
// aligned to the brush origin. `at` answers false where nothing is drawn
// (the gaps of a hatch on a transparent background).
struct Paint {
  enum class Type { None, Solid, Hatch, Pattern } type = Type::None;
  std::uint32_t color = 0;
  std::uint32_t background = 0;
  bool opaqueBackground = true;
  int hatch = 0;
  POINT origin{0, 0};  // surface units
  int tileWidth = 0;
  int tileHeight = 0;
  const std::vector<std::uint32_t>* tile = nullptr;  // the brush's tile, or
  std::vector<std::uint32_t> ownTile;                // one coloured for this context
  bool at(int x, int y, std::uint32_t* pixel) const;
};
Paint solidPaint(std::uint32_t pixel);
Paint brushPaint(const DC& dc, const Brush* brush);
Paint penPaint(const DC& dc, const Pen* pen);
// A solid, hatch or pattern paint as the brush a printer's driver takes
// (origin in device units), and back.
PrinterBrush printerBrushOf(const DC& dc, const Paint& paint);
Paint paintOf(const DC& dc, const PrinterBrush& brush);

std::uint32_t applyRop2(int rop2, std::uint32_t pen, std::uint32_t destination);
// A ternary raster operation on pattern, source and destination bits.
std::uint32_t applyRop3(BYTE code, std::uint32_t pattern, std::uint32_t source, std::uint32_t destination);
// A ternary raster operation that does not use the pattern over a run of
// `count` pixels: destination[i] from source[i] and itself, the result's
// top byte cleared (or, with `keepAlpha`, a copy kept whole).
void applyRop3Run(BYTE code, const std::uint32_t* source, std::uint32_t* destination, int count, bool keepAlpha);

// Combines the paint with the canvas where the mask covers at least half a
// pixel (or, with `blend`, in proportion to coverage), through the mix mode.
void paintMask(Canvas& canvas, const Mask& mask, const Paint& paint, int rop2, bool blend = false);
// Fills a surface rectangle (clipped) with the paint.
void paintRect(Canvas& canvas, const RECT& rect, const Paint& paint, int rop2);
void paintRegion(Canvas& canvas, const Rgn& region, const Paint& paint, int rop2);
// Hands pixels sampled to the size of `dst` (surface units, normalized) to
// the printer's driver as one transfer of `rop`; false when the context has
// no such driver or the driver did not take it.
bool routePixels(DC& dc, const RECT& dst, std::vector<std::uint32_t> pixels, DWORD rop);
// Hands a region (surface units) to the printer's driver as one transfer
// of `rop` per rectangle with the paint as brush (null: no pattern used);
// answers what the driver did not take (all of it without such a driver).
Rgn routeRegion(DC& dc, const Rgn& area, DWORD rop, const Paint* paint);

RECT normalized(RECT rect);
RECT intersection(const RECT& a, const RECT& b);
bool isEmpty(const RECT& rect);

}  // namespace platform::gdi
