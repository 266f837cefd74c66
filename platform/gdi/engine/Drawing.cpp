// The engine's drawing onto bitmap surfaces. Each call copies the part of
// the surface it may touch into 32-bit pixels, lets the drawing module draw
// there through a pixel context clipped to the clip object (the same
// rasterizer, lines, text and stretching as the module's own pages), and
// writes the part back in the surface's format. Drawing on a band of a page
// thus gives the pixels the page bitmap would have had.
#include "platform/gdi/engine/Drawing.h"

#include "platform/gdi/engine/Surfaces.h"
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::gdi::engine {
namespace {

// The gate used by the entries and by sourcePixels(). Null surfaces and surfaces without bits fail
// here, and the three formats listed are the only ones that the read and write switches below tell
// apart.
bool drawable(const SURFOBJ* surface) {
  return surface && surface->pvScan0 && surface->sizlBitmap.cx > 0 && surface->sizlBitmap.cy > 0 &&
         (surface->iBitmapFormat == BMF_1BPP || surface->iBitmapFormat == BMF_24BPP ||
          surface->iBitmapFormat == BMF_32BPP);
}

// Sets the last error and yields FALSE, so an entry can check and refuse in one return statement.
BOOL refuse(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Rectangles that do not meet give right < left or bottom < top, not a zero rectangle. Callers
// must test with emptyRect() or loop with `<` before they take a width from the result.
RECTL intersect(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}
bool emptyRect(const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }

// `y` is widened before the multiplication, so the offset is computed at pointer width and a
// negative lDelta steps backwards through memory from row 0.
const BYTE* rowOf(const SURFOBJ* surface, LONG y) {
  return static_cast<const BYTE*>(surface->pvScan0) + static_cast<std::ptrdiff_t>(y) * surface->lDelta;
}

// A rectangle of a bitmap surface as 32-bit pixels under a pixel context;
// written back when it goes.
class PixelWindow {
 public:
  // Reads the current pixels first, because raster operations and partly covered areas need what
  // is already there. An area that is empty after clipping returns early with `dc_` null, which
  // empty() reports and the destructor takes as nothing to write.
  PixelWindow(SURFOBJ* surface, const RECTL& wanted, CLIPOBJ* clip) : surface_(surface) {
    RECTL area = intersect(wanted, RECTL{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy});
    const bool clipped = clip && clip->iDComplexity != DC_TRIVIAL;
    // The bounds only shrink the copied area. The exact shape of the clip is applied by the region
    // built below.
    if (clipped) area = intersect(area, clip->rclBounds);
    if (emptyRect(area)) return;
    area_ = area;
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    pixels_.resize(static_cast<std::size_t>(width) * height);
    for (LONG y = 0; y < height; ++y) {
      const BYTE* row = rowOf(surface, area.top + y);
      std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * width;
      for (LONG x = 0; x < width; ++x) out[x] = readPixel(row, area.left + x);
    }
    // Stays null for a missing or trivial clip, so no region is handed to the context in that
    // case.
    HRGN visible = nullptr;
    if (clipped) {
      // Starts as an empty region and grows by union, so a clip object without rectangles leaves
      // nothing visible.
      visible = CreateRectRgn(0, 0, 0, 0);
      for (const RECTL& r : clipOf(clip)->rects()) {
        HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(visible, visible, part, RGN_OR);
        DeleteObject(part);
      }
    }
    // The origin is minus the area's corner, so callers keep drawing in surface coordinates: with
    // area.left = 100, surface column 110 lands in buffer column 10.
    dc_ = createPixelDC(pixels_.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4,
                        POINT{-area.left, -area.top}, visible);
    if (visible) DeleteObject(visible);
  }
  // Writes back every pixel of the area, touched or not, and does so even if the drawing call
  // failed. In the entries that return the drawing's result, this runs after that result is
  // computed and before the caller gets control back.
  ~PixelWindow() {
    if (!dc_) return;
    // The context goes before the buffer is read and long before `pixels_` is freed, since it
    // draws into that memory.
    DeleteDC(dc_);
    const LONG width = area_.right - area_.left, height = area_.bottom - area_.top;
    for (LONG y = 0; y < height; ++y) {
      BYTE* row = const_cast<BYTE*>(rowOf(surface_, area_.top + y));
      const std::uint32_t* in = pixels_.data() + static_cast<std::size_t>(y) * width;
      for (LONG x = 0; x < width; ++x) writePixel(row, area_.left + x, in[x]);
    }
  }
  // A copy would delete the same context twice and write the area back twice.
  PixelWindow(const PixelWindow&) = delete;
  PixelWindow& operator=(const PixelWindow&) = delete;

  HDC dc() const { return dc_; }
  bool empty() const { return !dc_; }

 private:
  // Gives 0x00RRGGBB for each format; `x` is a surface column, not an offset in the window. In a
  // 1-bit row the leftmost pixel is the high bit: column 10 is byte 1, mask 0x80 >> 2 = 0x20. In a
  // 24-bit row the bytes 10 20 30 (hex) read as 0x302010.
  std::uint32_t readPixel(const BYTE* row, LONG x) const {
    switch (surface_->iBitmapFormat) {
      case BMF_1BPP: return (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      case BMF_24BPP: return (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
      default: {
        std::uint32_t value;
        // memcpy reads the four bytes without asking for an aligned row or breaking aliasing
        // rules.
        std::memcpy(&value, row + x * 4, 4);
        return value & 0xFFFFFF;
      }
    }
  }
  void writePixel(BYTE* row, LONG x, std::uint32_t pixel) const {
    switch (surface_->iBitmapFormat) {
      case BMF_1BPP: {
        // Set bits are white (palette entry 1).
        const unsigned grey = (((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100;
        const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
        // The weights add up to 100, so grey runs from 0 to 255. Pure green gives 150 and turns
        // white, while pure red (76) and pure blue (28) turn black. Only the one bit changes; the
        // other seven pixels in the byte keep theirs.
        if (grey >= 128)
          row[x / 8] |= bit;
        else
          row[x / 8] &= static_cast<BYTE>(~bit);
        break;
      }
      case BMF_24BPP:
        row[x * 3] = static_cast<BYTE>(pixel);
        row[x * 3 + 1] = static_cast<BYTE>(pixel >> 8);
        row[x * 3 + 2] = static_cast<BYTE>(pixel >> 16);
        break;
      default: {
        // The top byte is stored as zero, so a 32-bit surface loses whatever it held there across
        // the whole window area.
        const std::uint32_t value = pixel & 0xFFFFFF;
        std::memcpy(row + x * 4, &value, 4);
      }
    }
  }

  // Not owned. The surface must stay valid until the window is destroyed, because the destructor
  // writes to it.
  SURFOBJ* surface_;
  RECTL area_{0, 0, 0, 0};
  // The context draws straight into this buffer, so it must not be resized or moved while `dc_`
  // exists.
  std::vector<std::uint32_t> pixels_;
  HDC dc_ = nullptr;
};

// The low byte of a mix is the foreground operation. Values outside 1 to 16, zero included, fall
// back to a plain copy; 0x0D0D gives 13, which is R2_COPYPEN itself.
int rop2Of(MIX mix) {
  const int rop2 = static_cast<int>(mix & 0xFF);
  return rop2 >= 1 && rop2 <= 16 ? rop2 : R2_COPYPEN;
}

// A brush's solid colour as a pixel; false for hatches and patterns.
bool solidPixel(BRUSHOBJ* brush, std::uint32_t& pixel) {
  // On false `pixel` is left as it was. EngTextOut relies on that to keep its white default for
  // the background.
  if (!brush || brush->iSolidColor == 0xFFFFFFFF) return false;
  // The colour comes from the engine's own brush object, so the cast requires that the BRUSHOBJ is
  // the base of a BrushObject.
  pixel = bgrToPixel(static_cast<BrushObject*>(brush)->color);
  return true;
}

// Declared ahead because paintBrush() reads patterns through it; the default for `keepAlpha` can
// be given only once, here.
bool sourcePixels(SURFOBJ* source, XLATEOBJ* xlate, const RECTL& rect, std::vector<std::uint32_t>& out,
                  bool keepAlpha = false);

// A brush as the drawing module paints it, aligned to the brush origin: a
// hatch leaves its gaps alone when `gapsKept`; a pattern is read from its
// surface through its translation. False for no brush or an unreadable
// pattern.
bool paintBrush(BRUSHOBJ* brush, const POINTL* origin, bool gapsKept, PrinterBrush& out) {
  if (!brush) return false;
  auto* engine = static_cast<BrushObject*>(brush);
  // Clears whatever the caller's brush held, so no tile or hatch from earlier use survives into
  // the new one.
  out = PrinterBrush{};
  if (origin) out.origin = POINT{origin->x, origin->y};
  if (brush->iSolidColor != 0xFFFFFFFF) {
    out.color = bgrToPixel(engine->color);
    return true;
  }
  // A negative style means the brush has no hatch, and the pattern surface is tried next.
  if (engine->hatchStyle >= 0) {
    out.kind = PrinterBrush::Kind::Hatch;
    out.hatch = static_cast<int>(engine->hatchStyle);
    out.color = bgrToPixel(engine->color);
    out.background = bgrToPixel(engine->background);
    out.opaqueBackground = !gapsKept;
    return true;
  }
  if (!engine->patternSurface) return false;
  SURFOBJ* pattern = EngLockSurface(engine->patternSurface);
  if (!pattern) return false;
  // The size is copied while the surface is locked, because `pattern` must not be used after the
  // unlock.
  const RECTL whole{0, 0, pattern->sizlBitmap.cx, pattern->sizlBitmap.cy};
  const bool read = sourcePixels(pattern, engine->patternXlate, whole, out.tile);
  // Unlocked before the result is tested, so a failed read releases the surface too.
  EngUnlockSurface(pattern);
  if (!read) return false;
  out.kind = PrinterBrush::Kind::Pattern;
  out.tileWidth = whole.right;
  out.tileHeight = whole.bottom;
  return true;
}

// A path in the module's units: a fill's outline as it stands (its edges
// between pixels), a stroke's points moved by `shift` from the pixel
// centres to the rasterizer's half units.
PixelPath pixelPathOf(PATHOBJ* path, double shift) {
  PixelPath out;
  auto element = [shift](PixelPath::Op op, const PathPoint* points, int n) {
    // Moves and lines fill only the first of the three point slots; the others stay zero.
    PixelPath::Element e{op, {0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < n; ++k) {
      // With a shift of 0.5 a coordinate of 10 becomes 10.5; with 0 it passes through unchanged.
      e.x[k] = points[k].x + shift;
      e.y[k] = points[k].y + shift;
    }
    return e;
  };
  for (const auto& figure : pathOf(path)->figures()) {
    out.elements.push_back(element(PixelPath::Op::Move, &figure.start, 1));
    for (const auto& segment : figure.segments)
      out.elements.push_back(segment.bezier ? element(PixelPath::Op::Curve, segment.points, 3)
                                            : element(PixelPath::Op::Line, segment.points, 1));
    // An open figure gets no Close element, so a stroke does not join its end to its start.
    if (figure.closed) out.elements.push_back(PixelPath::Element{PixelPath::Op::Close, {0, 0, 0}, {0, 0, 0}});
  }
  return out;
}

// The bounds are 28.4 fixed point, and the shift by 4 rounds down to whole pixels. The far edges
// get one pixel more than the near ones to make up for that rounding and for being exclusive. With
// margin 0, a left bound of 165 (10.31) gives 9 and a right bound of 320 (20.0) gives 22.
RECTL pathArea(PATHOBJ* path, LONG margin) {
  RECTFX bounds;
  PATHOBJ_vGetBounds(path, &bounds);
  return RECTL{(bounds.xLeft >> 4) - margin - 1, (bounds.yTop >> 4) - margin - 1, (bounds.xRight >> 4) + margin + 2,
               (bounds.yBottom >> 4) + margin + 2};
}

// The width in whole pixels, never below 1. Cosmetic lines carry an integer width that ignores the
// transform; geometric ones carry a float in world units that is scaled by it.
LONG strokeWidth(XFORMOBJ* transform, const LINEATTRS* line) {
  if (!line) return 1;
  if (!(line->fl & LA_GEOMETRIC)) return std::max<LONG>(1, line->elWidth.l);
  double scale = 1;
  if (transform) {
    XFORML m;
    XFORMOBJ_iGetXform(transform, &m);
    // The length of a transformed horizontal unit vector, so a rotation alone does not alter the
    // width. With eM11 = 3 and eM12 = 4 the scale is 5, and a width of 2 becomes 10.
    scale = std::hypot(m.eM11, m.eM12);
  }
  const double width = line->elWidth.e * scale;
  // Written as a negated comparison so that NaN is caught along with zero and negative widths. The
  // upper limit keeps the conversion to LONG in range.
  if (!(width > 0) || width > 1e6) return 1;
  return std::max<LONG>(1, static_cast<LONG>(std::lround(width)));
}

// A source surface's rectangle as 32-bit pixels, colours through the
// translation (and the top byte of a 32-bit source with `keepAlpha`).
// False for a surface without bits or a rectangle outside it.
bool sourcePixels(SURFOBJ* source, XLATEOBJ* xlate, const RECTL& rect, std::vector<std::uint32_t>& out,
                  bool keepAlpha) {
  if (!drawable(source)) return false;
  // The rectangle is not clipped to the source: a single column outside refuses the whole read,
  // and `out` is not touched.
  if (rect.left < 0 || rect.top < 0 || rect.right > source->sizlBitmap.cx || rect.bottom > source->sizlBitmap.cy ||
      emptyRect(rect))
    return false;
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  out.resize(static_cast<std::size_t>(width) * height);
  for (LONG y = 0; y < height; ++y) {
    const BYTE* row = rowOf(source, rect.top + y);
    for (LONG x = 0; x < width; ++x) {
      const LONG sx = rect.left + x;
      std::uint32_t pixel;
      // Only 1-bit sources consult the translation, and only if it is a table; otherwise a set bit
      // is white and a clear one black. Colours of 24-bit and 32-bit sources are taken as stored.
      if (source->iBitmapFormat == BMF_1BPP) {
        const ULONG index = (row[sx / 8] & (0x80 >> (sx % 8))) ? 1 : 0;
        pixel = xlate && (xlate->flXlate & XO_TABLE) ? bgrToPixel(XLATEOBJ_iXlate(xlate, index))
                                                     : (index ? 0xFFFFFF : 0);
      } else if (source->iBitmapFormat == BMF_24BPP) {
        pixel = (static_cast<std::uint32_t>(row[sx * 3 + 2]) << 16) | (row[sx * 3 + 1] << 8) | row[sx * 3];
      } else {
        std::memcpy(&pixel, row + sx * 4, 4);
        if (!keepAlpha) pixel &= 0xFFFFFF;
      }
      out[static_cast<std::size_t>(y) * width + x] = pixel;
    }
  }
  return true;
}

// Swapped edges are put in order, so {50, 0, 10, 20} becomes {10, 0, 50, 20}. The direction is
// lost, so code that mirrors must keep the original rectangle as well.
RECTL normalized(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

// The common path of the block transfers. Brush and source are prepared before the target window
// opens, so bad arguments are reported even when everything is clipped away, and a source
// overlapping the target on the same surface is read in full before any pixel of it is written.
BOOL stretch(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, const RECTL& targetRect,
             const RECTL* sourceRect, ULONG mode, BRUSHOBJ* brush, const POINTL* brushOrigin, ROP4 rop4) {
  if (!drawable(target)) return refuse(ERROR_INVALID_PARAMETER);
  const BYTE rop3 = static_cast<BYTE>(rop4 & 0xFF);
  // A ROP3 byte is a truth table indexed by pattern, source and target bits. Entries that differ
  // only in the source are two apart, so any difference under 0x33 means the source matters; four
  // apart under 0x0F does the same for the pattern. 0xCC (copy source) gives 0x33 and 0, so only
  // the source is used; 0xF0 (copy pattern) gives 0 and 0x0F, so only the brush is.
  const bool sourceUsed = (((rop3 >> 2) ^ rop3) & 0x33) != 0;
  const bool patternUsed = (((rop3 >> 4) ^ rop3) & 0x0F) != 0;
  PrinterBlit blit;
  blit.destination = RECT{targetRect.left, targetRect.top, targetRect.right, targetRect.bottom};
  // GDI keeps the ROP3 index in bits 16 to 23 of a raster operation code.
  blit.rop = static_cast<DWORD>(rop3) << 16;
  // The four GDI stretch modes are 1 to 4; other values fall back to BLACKONWHITE.
  blit.stretchMode = mode >= 1 && mode <= 4 ? static_cast<int>(mode) : BLACKONWHITE;
  // A background operation that keeps the target leaves a hatch's gaps.
  if (patternUsed && !paintBrush(brush, brushOrigin, ((rop4 >> 8) & 0xFF) == 0xAA, blit.brush))
    return refuse(ERROR_NOT_SUPPORTED);
  if (sourceUsed) {
    // A null source rectangle is accepted as long as the operation does not read the source.
    if (!sourceRect) return refuse(ERROR_INVALID_PARAMETER);
    const RECTL part = normalized(*sourceRect);
    if (!sourcePixels(source, xlate, part, blit.sourcePixels)) return refuse(ERROR_INVALID_PARAMETER);
    blit.sourceWidth = part.right - part.left;
    blit.sourceHeight = part.bottom - part.top;
    // Relative to the copied part, with the caller's edge order kept so that mirroring survives. A
    // source running from 50 to 10 is copied as columns 10 to 50 and passed on as 40 to 0.
    blit.source = RECT{sourceRect->left - part.left, sourceRect->top - part.top, sourceRect->right - part.left,
                       sourceRect->bottom - part.top};
  }
  PixelWindow window(target, normalized(targetRect), clip);
  // Nothing visible to draw counts as success.
  if (window.empty()) return TRUE;
  return blitPixels(window.dc(), blit);
}

// Underlines and strike-outs drivers draw as extra rectangles.
BOOL extraRects(SURFOBJ* surface, CLIPOBJ* clip, RECTL* extra, BRUSHOBJ* foreground) {
  // The list ends at an all-zero rectangle, and a null list is simply skipped. An empty rectangle
  // elsewhere, such as {5, 5, 5, 5}, does not end it: it draws nothing and the loop goes on.
  for (RECTL* r = extra; r && !(r->left == 0 && r->top == 0 && r->right == 0 && r->bottom == 0); ++r) {
    if (!EngBitBlt(surface, nullptr, nullptr, clip, nullptr, r, nullptr, nullptr, foreground, nullptr, ROP4_PATCOPY))
      return FALSE;
  }
  return TRUE;
}

// Text in a font the driver takes as outlines: the opaque rectangle, then
// each glyph's outline at its position filled (winding) with the
// foreground colour, which is what a page journal that recorded the
// outlines replays.
BOOL outlineText(SURFOBJ* surface, StringObject& text, FONTOBJ& font, CLIPOBJ* clip, RECTL* opaque,
                 std::uint32_t color, BRUSHOBJ* opaqueBrush, MIX mix) {
  // The background must come first, or it would cover the glyphs.
  if (opaque && !EngBitBlt(surface, nullptr, nullptr, clip, nullptr, opaque, nullptr, nullptr, opaqueBrush, nullptr,
                           ROP4_PATCOPY))
    return FALSE;
  for (const GLYPHPOS& position : text.glyphs) {
    HGLYPH glyph = position.hg;
    PVOID data = nullptr;
    if (FONTOBJ_cGetGlyphs(&font, FO_PATHOBJ, 1, &glyph, &data) != 1 || !data) return FALSE;
    PATHOBJ* path = static_cast<GLYPHDATA*>(data)->gdf.ppo;
    PixelPath outline = pixelPathOf(path, 0.5);
    // A glyph without an outline, such as a space, draws nothing and is not an error.
    if (outline.elements.empty()) continue;
    for (PixelPath::Element& e : outline.elements)
      for (int k = 0; k < 3; ++k) {
        // Outlines are relative to the glyph's own origin, so both the points and the area below
        // are moved by its position on the surface.
        e.x[k] += position.ptl.x;
        e.y[k] += position.ptl.y;
      }
    RECTL area = pathArea(path, 0);
    area = RECTL{area.left + position.ptl.x, area.top + position.ptl.y, area.right + position.ptl.x,
                 area.bottom + position.ptl.y};
    // One window per glyph. It is written back at the end of each turn, so a glyph that overlaps
    // the one before reads that one's finished pixels.
    PixelWindow window(surface, area, clip);
    if (window.empty()) continue;
    if (!fillPixelPath(window.dc(), outline, true, PrinterBrush::solid(color), rop2Of(mix))) return FALSE;
  }
  return TRUE;
}

}  // namespace

// Swaps the red and blue bytes and drops the top one: 0x00102030 becomes 0x00302010. Swapping
// twice restores the colour, which is why pixelToBgr() can use the same code.
std::uint32_t bgrToPixel(ULONG color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
ULONG pixelToBgr(std::uint32_t pixel) { return bgrToPixel(pixel); }

}  // namespace platform::gdi::engine

using namespace platform::gdi::engine;
using platform::gdi::blendPixels;
using platform::gdi::PrinterBrush;
using platform::gdi::PrinterText;
using platform::gdi::textPixels;

// Writes the surface bytes directly, without a window or a clip object. A rectangle wholly outside
// the surface leaves the loops without a turn and still returns TRUE.
BOOL EngEraseSurface(SURFOBJ* surface, RECTL* rect, ULONG color) {
  if (!drawable(surface) || !rect) return refuse(ERROR_INVALID_PARAMETER);
  const RECTL area = intersect(*rect, RECTL{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy});
  for (LONG y = area.top; y < area.bottom; ++y) {
    BYTE* row = const_cast<BYTE*>(rowOf(surface, y));
    for (LONG x = area.left; x < area.right; ++x) {
      switch (surface->iBitmapFormat) {
        case BMF_1BPP: {
          const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
          // On a 1-bit surface the colour is a palette index, so only its lowest bit counts.
          if (color & 1)
            row[x / 8] |= bit;
          else
            row[x / 8] &= static_cast<BYTE>(~bit);
          break;
        }
        case BMF_24BPP:
          // RGB surfaces take 0x00BBGGRR colours.
          row[x * 3] = static_cast<BYTE>(color >> 16);
          row[x * 3 + 1] = static_cast<BYTE>(color >> 8);
          row[x * 3 + 2] = static_cast<BYTE>(color);
          break;
        default: {
          const std::uint32_t pixel = color == 0xFFFFFFFF ? 0xFFFFFF : bgrToPixel(color);
          std::memcpy(row + x * 4, &pixel, 4);
        }
      }
    }
  }
  return TRUE;
}

BOOL EngFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                 FLONG options) {
  if (!drawable(surface) || !path) return refuse(ERROR_INVALID_PARAMETER);
  // A background mix of "no operation" leaves a hatch's gaps.
  PrinterBrush paint;
  // The high byte of the mix is the background operation.
  if (!paintBrush(brush, brushOrigin, ((mix >> 8) & 0xFF) == R2_NOP, paint)) return refuse(ERROR_NOT_SUPPORTED);
  PixelWindow window(surface, pathArea(path, 0), clip);
  if (window.empty()) return TRUE;
  // Any option other than FP_WINDINGMODE fills by the alternate rule. The pixels reach the surface
  // when `window` is destroyed on return.
  return fillPixelPath(window.dc(), pixelPathOf(path, 0), options == FP_WINDINGMODE, paint, rop2Of(mix));
}

BOOL EngStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush, POINTL*,
                   LINEATTRS* line, MIX mix) {
  if (!drawable(surface) || !path) return refuse(ERROR_INVALID_PARAMETER);
  std::uint32_t pixel = 0;
  // Strokes take solid brushes only; hatches, patterns and a missing brush are refused.
  if (!solidPixel(brush, pixel)) return refuse(ERROR_NOT_SUPPORTED);
  const LONG width = strokeWidth(transform, line);
  // The stroke reaches outside the path's bounds, so the full line width is added as margin on
  // every side.
  PixelWindow window(surface, pathArea(path, width), clip);
  if (window.empty()) return TRUE;
  return strokePixelPath(window.dc(), pixelPathOf(path, 0.5), width, pixel, rop2Of(mix));
}

BOOL EngStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* stroke,
                          LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mixFill, FLONG options) {
  // The fill goes first so that the stroke lies on top of it. If the stroke then fails, the fill
  // stays on the surface. `mixFill` applies to the fill alone; the stroke is a plain copy.
  if (fill && !EngFillPath(surface, path, clip, fill, brushOrigin, mixFill, options)) return FALSE;
  return stroke ? EngStrokePath(surface, path, clip, transform, stroke, brushOrigin, line, MIX_COPYPEN) : TRUE;
}

BOOL EngBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
               POINTL* sourcePoint, POINTL*, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
  if (!targetRect || mask) return refuse(mask ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  const RECTL r = normalized(*targetRect);
  // The source rectangle takes the target's size, so the transfer is one to one: a source point of
  // (5, 5) with a 30 by 10 target gives {5, 5, 35, 15}. Without a source point, stretch() gets
  // null and refuses operations that need a source.
  RECTL from{0, 0, 0, 0};
  if (sourcePoint)
    from = RECTL{sourcePoint->x, sourcePoint->y, sourcePoint->x + (r.right - r.left),
                 sourcePoint->y + (r.bottom - r.top)};
  return stretch(target, source, clip, xlate, r, sourcePoint ? &from : nullptr, BLACKONWHITE_MODE, brush, brushOrigin,
                 rop4);
}

BOOL EngCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                 POINTL* sourcePoint) {
  return EngBitBlt(target, source, nullptr, clip, xlate, targetRect, sourcePoint, nullptr, nullptr, nullptr,
                   ROP4_SRCCOPY);
}

BOOL EngStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT*, POINTL*, RECTL* targetRect, RECTL* sourceRect, POINTL*, ULONG mode) {
  if (!targetRect || !sourceRect || mask) return refuse(mask ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  // The target rectangle is passed with its edges as given, since swapped edges ask for mirroring;
  // stretch() normalizes it only for the window.
  return stretch(target, source, clip, xlate, *targetRect, sourceRect, mode, nullptr, nullptr, ROP4_SRCCOPY);
}

BOOL EngStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                      COLORADJUSTMENT*, POINTL*, RECTL* targetRect, RECTL* sourceRect, POINTL*, ULONG mode,
                      BRUSHOBJ* brush, ROP4 rop4) {
  if (!targetRect || mask) return refuse(mask ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  // `sourceRect` may be null here, unlike in EngStretchBlt, because a brush-only operation does
  // not need it.
  return stretch(target, source, clip, xlate, *targetRect, sourceRect, mode, brush, nullptr, rop4);
}

BOOL EngAlphaBlend(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   RECTL* sourceRect, BLENDOBJ* blend) {
  if (!drawable(target) || !targetRect || !sourceRect || !blend) return refuse(ERROR_INVALID_PARAMETER);
  // Both rectangles are normalized, so a blend does not mirror.
  const RECTL part = normalized(*sourceRect);
  platform::gdi::PrinterBlend call;
  if (!sourcePixels(source, xlate, part, call.sourcePixels, true)) return refuse(ERROR_INVALID_PARAMETER);
  call.sourceWidth = part.right - part.left;
  call.sourceHeight = part.bottom - part.top;
  // Starts at zero because the pixels passed along hold only the requested part of the source.
  call.source = RECT{0, 0, call.sourceWidth, call.sourceHeight};
  const RECTL to = normalized(*targetRect);
  call.destination = RECT{to.left, to.top, to.right, to.bottom};
  call.function = blend->BlendFunction;
  // Only 32-bit sources have an alpha byte. For the others the top byte reads as zero, which
  // per-pixel alpha would treat as fully transparent, so the flag is removed and the constant
  // alpha alone decides.
  if (source->iBitmapFormat != BMF_32BPP) call.function.AlphaFormat &= static_cast<BYTE>(~AC_SRC_ALPHA);
  PixelWindow window(target, to, clip);
  if (window.empty()) return TRUE;
  return blendPixels(window.dc(), call);
}

BOOL EngTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL*, MIX mix) {
  if (!drawable(surface) || !string || !font) return refuse(ERROR_INVALID_PARAMETER);
  // The cast requires a string object made by this engine, since the text, font and options are
  // read from its extended part.
  auto* text = static_cast<StringObject*>(string);
  std::uint32_t color = 0, background = 0xFFFFFF;
  if (!solidPixel(foreground, color)) return refuse(ERROR_NOT_SUPPORTED);
  // The result is ignored on purpose of the default: without a solid opaque brush the background
  // stays white.
  solidPixel(opaqueBrush, background);
  if (static_cast<FontObject*>(font)->glyphMode == FO_PATHOBJ) {
    if (!outlineText(surface, *text, *font, clip, opaque, color, opaqueBrush, mix)) return FALSE;
    return extraRects(surface, clip, extra, foreground);
  }
  PrinterText call;
  call.font = text->font;
  // Characters from 0x100 up become a question mark, one byte for each, so the count still matches
  // the original string.
  for (char16_t c : text->text) call.text.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  call.reference = POINT{text->reference.x, text->reference.y};
  call.options = text->options;
  call.hasRect = text->hasRect;
  call.rect = RECT{text->rect.left, text->rect.top, text->rect.right, text->rect.bottom};
  call.advances = text->advances;
  call.align = text->align;
  call.color = color;
  call.background = background;
  call.bkMode = text->bkMode;
  call.charExtra = text->charExtra;
  // The text's reach: its glyphs with a margin of a line height either
  // side, and its rectangle.
  const LONG height = std::max<LONG>(8, std::abs(text->font.lfHeight) * 2 + 8);
  // A font height of 12 or -12 gives a `height` of 32, and zero gives 8.
  RECTL area{text->reference.x - height, text->reference.y - height, text->reference.x + height,
             text->reference.y + height};
  // Each glyph can widen the area, with twice the margin on the right where its body extends. At
  // `height` 32 a glyph at x = 100 needs columns 68 to 164.
  for (const GLYPHPOS& glyph : text->glyphs) {
    area.left = std::min(area.left, glyph.ptl.x - height);
    area.right = std::max(area.right, glyph.ptl.x + height * 2);
    area.top = std::min(area.top, glyph.ptl.y - height);
    area.bottom = std::max(area.bottom, glyph.ptl.y + height);
  }
  if (text->hasRect) {
    area.left = std::min(area.left, text->rect.left);
    area.top = std::min(area.top, text->rect.top);
    area.right = std::max(area.right, text->rect.right);
    area.bottom = std::max(area.bottom, text->rect.bottom);
  }
  {
    // The inner block ends the window before the extra rectangles are drawn. Were it still open,
    // its later write-back would cover the underlines with older pixels.
    PixelWindow window(surface, area, clip);
    if (!window.empty() && !textPixels(window.dc(), call)) return FALSE;
  }
  return extraRects(surface, clip, extra, foreground);
}
