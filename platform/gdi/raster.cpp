// The raster machinery: locking a context's pixels, coverage masks drawn
// with cairo, paints (colours, hatches, patterns) and the binary and
// ternary raster operations.
#include "platform/gdi/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace platform::gdi {

// Puts the corners in order, so {50, 40, 5, 5} becomes {5, 5, 50, 40}. A rectangle without width
// or height stays that way.
RECT normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Right and bottom are exclusive, so rectangles that merely touch do not overlap: {0, 0, 10, 10}
// and {10, 0, 20, 10} meet at left = right = 10. An empty result comes back as zeros, whatever the
// inputs were.
RECT intersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

// Also true for a rectangle with its corners swapped, so normalized() has to come first where the
// order is not known.
bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// ---------------------------------------------------------------- canvas

Canvas::Canvas(DC& dc, const RECT& area, bool overwrite) : overwrite_(overwrite) {
  // Each early return leaves valid_ false, which makes the paint functions and the destructor do
  // nothing.
  bitmap_ = dc.target();
  if (!bitmap_) return;
  area_ = intersection(area, RECT{0, 0, dc.surfaceWidth(), dc.surfaceHeight()});
  if (isEmpty(area_)) return;
  clip_ = dc.effectiveClip();
  // Keeps the clip within the area, which is itself cut to the surface. Painters that walk clip()
  // therefore stay inside the rows and columns prepared here.
  clip_.intersect(area_);
  // Marks the page as soon as a canvas with a non-empty area is opened, even if the clip then
  // leaves nothing to paint.
  if (dc.dcKind == DcKind::Printer) dc.pageTouched = true;
  monochrome_ = bitmap_->bitCount == 1;
  // A direct bitmap is painted in place. Other formats are painted in a 32-bit shadow copy, which
  // the destructor converts back.
  if (bitmap_->direct()) {
    view_ = bitmap_->view();
  } else {
    const std::size_t pixels = static_cast<std::size_t>(bitmap_->width) * bitmap_->height;
    // The shadow covers the whole bitmap and stays with it for later canvases. It is not cleared
    // between uses, so outside the area read below it may hold old pixels.
    if (bitmap_->shadow.size() != pixels) bitmap_->shadow.assign(pixels, 0);
    view_.top = reinterpret_cast<std::uint8_t*>(bitmap_->shadow.data());
    view_.stride = static_cast<std::ptrdiff_t>(bitmap_->width) * 4;
    view_.width = bitmap_->width;
    view_.height = bitmap_->height;
    // Skips reading the old pixels. In return the caller has to paint everything in the clip,
    // because the destructor writes all of it back, stale shadow pixels included.
    if (overwrite_) {
      valid_ = true;
      return;
    }
    // Raster operations and blending mix with what is already there, and the destructor compares
    // against it, so the shadow has to start from the stored pixels.
    bitmap_->readRows(area_.top, area_.bottom, area_.left, area_.right, bitmap_->shadow.data(), view_.stride);
  }
  valid_ = true;
}

Canvas::~Canvas() {
  // valid_ is tested first because bitmap_ may be null when it is false.
  if (!valid_ || bitmap_->direct()) return;
  if (overwrite_) {
    for (int r = 0; r < clip_.count(); ++r) {
      const RECT rect = clip_.rect(r);
      bitmap_->writeRows(rect.top, rect.bottom, rect.left, rect.right, bitmap_->shadow.data(), view_.stride);
    }
    return;
  }
  // Only pixels a call changed are written back (compared with the bits as
  // they are): an indexed bitmap whose table repeats a colour keeps its
  // indices.
  std::vector<std::uint32_t> stored(static_cast<std::size_t>(bitmap_->width));
  for (int y = area_.top; y < area_.bottom; ++y) {
    const std::uint32_t* row = view_.row(y);
    // The stride of 0 puts whichever row is read at the start of the one-row buffer. Columns keep
    // their positions, so stored is indexed by x just as the shadow row is.
    bitmap_->readRows(y, y + 1, area_.left, area_.right, stored.data(), 0);
    int x = area_.left;
    while (x < area_.right) {
      if (row[x] == stored[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < area_.right && row[end] != stored[static_cast<std::size_t>(end)]) ++end;
      // Writes one run of changed pixels. If columns 3, 4 and 7 differ, the runs are 3 to 5 and 7
      // to 8, with the end exclusive.
      bitmap_->writeRows(y, y + 1, x, end, bitmap_->shadow.data(), view_.stride);
      x = end;
    }
  }
}

// ------------------------------------------------------------------ masks

Mask rasterize(const RECT& area, const std::function<void(cairo_t*)>& draw, bool antialias) {
  Mask mask;
  mask.area = area;
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The mask goes back without data, which paintMask takes as nothing to paint.
  if (width <= 0 || height <= 0) return mask;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  // On failure cairo returns a surface in an error state, not a null pointer, and that surface
  // still has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    mask.area = RECT{0, 0, 0, 0};
    return mask;
  }
  cairo_t* cr = cairo_create(surface);
  // Lets the callback draw in surface coordinates: the area's top left corner lands on pixel (0,
  // 0) of the mask.
  cairo_translate(cr, -area.left, -area.top);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  draw(cr);
  cairo_destroy(cr);
  // Cairo may hold drawing back, so it is flushed before the bytes are read directly.
  cairo_surface_flush(surface);
  mask.stride = width;
  mask.data.resize(static_cast<std::size_t>(width) * height);
  // Cairo pads its rows, so a width of 5 can have a stride of 8. Copying row by row packs the mask
  // to a stride equal to its width.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y)
    std::memcpy(mask.data.data() + static_cast<std::size_t>(y) * width, data + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(width));
  // Comes after the copy, since the data pointer dies with the surface.
  cairo_surface_destroy(surface);
  return mask;
}

// ----------------------------------------------------------------- paints

bool Paint::at(int x, int y, std::uint32_t* pixel) const {
  // A result of false means the paint leaves this pixel alone, and *pixel is then not set.
  switch (type) {
    case Type::None:
      return false;
    case Type::Solid:
      *pixel = color;
      return true;
    case Type::Hatch: {
      // In C++ the remainder of a negative number is negative, so 8 is added before a second
      // remainder: a distance of -3 gives 5. The pattern thus runs on unbroken to the left of and
      // above the origin.
      const int u = ((x - origin.x) % 8 + 8) % 8, v = ((y - origin.y) % 8 + 8) % 8;
      bool on = false;
      switch (hatch) {
        case HS_HORIZONTAL: on = v == 0; break;
        case HS_VERTICAL: on = u == 0; break;
        case HS_FDIAGONAL: on = u == v; break;
        case HS_BDIAGONAL: on = u + v == 7; break;
        case HS_CROSS: on = u == 0 || v == 0; break;
        case HS_DIAGCROSS: on = u == v || u + v == 7; break;
      }
      if (on) {
        *pixel = color;
        return true;
      }
      // In transparent mode the gaps between the hatch lines keep what is on the surface.
      if (!opaqueBackground) return false;
      *pixel = background;
      return true;
    }
    case Type::Pattern: {
      // Wraps as the hatch does, by the tile's own size, which has to be above 0.
      const int u = ((x - origin.x) % tileWidth + tileWidth) % tileWidth;
      const int v = ((y - origin.y) % tileHeight + tileHeight) % tileHeight;
      // The paint's own tile goes before the borrowed one. When ownTile is empty, tile must point
      // at the brush's pixels.
      const std::vector<std::uint32_t>& t = ownTile.empty() ? *tile : ownTile;
      *pixel = t[static_cast<std::size_t>(v) * tileWidth + u];
      return true;
    }
  }
  return false;
}

Paint solidPaint(std::uint32_t pixel) {
  Paint p;
  p.type = Paint::Type::Solid;
  p.color = pixel;
  return p;
}

Paint brushPaint(const DC& dc, const Brush* brush) {
  Paint p;
  // The returned paint has type None, which the paint functions skip.
  if (!brush || brush->style == BS_NULL) return p;
  // These two kinds of brush take their colour when painting starts, not from brush->color, so
  // they are settled before the style is looked at.
  if (brush->dcBrush) return solidPaint(dc.pixelFor(dc.state.dcBrushColor));
  if (brush->sysColor >= 0) return solidPaint(sysColorPixel(brush->sysColor));
  // Hatches and patterns are aligned to the brush origin on the surface, not to the shape being
  // filled.
  p.origin = dc.toSurface(dc.state.brushOrg);
  switch (brush->style) {
    case BS_SOLID:
      return solidPaint(dc.pixelFor(brush->color));
    case BS_HATCHED:
      p.type = Paint::Type::Hatch;
      p.color = dc.pixelFor(brush->color);
      p.background = dc.pixelFor(dc.state.bkColor);
      p.opaqueBackground = dc.state.bkMode == OPAQUE;
      p.hatch = brush->hatch;
      return p;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
      if (brush->tile.empty()) return p;
      p.type = Paint::Type::Pattern;
      p.tileWidth = brush->tileWidth;
      p.tileHeight = brush->tileHeight;
      if (brush->monochromeTile) {
        // A monochrome pattern takes the context's colours: 0 the text
        // colour, 1 the background colour.
        const std::uint32_t fore = dc.pixelFor(dc.state.textColor), back = dc.pixelFor(dc.state.bkColor);
        // Resolved into a tile of the paint's own, because the colours belong to the context and
        // the brush may be used with others.
        p.ownTile.resize(brush->tile.size());
        for (std::size_t i = 0; i < brush->tile.size(); ++i) p.ownTile[i] = (brush->tile[i] & 0xFFFFFF) ? back : fore;
      } else {
        // Borrowed, not copied: the brush must stay alive and unchanged for as long as the paint
        // is used.
        p.tile = &brush->tile;
      }
      return p;
    default:
      return p;
  }
}

// Turns a paint into the form a driver gets; paintOf goes the other way. A None paint leaves by
// the same return as a solid one, so a caller that must tell them apart has to look at the paint
// first.
PrinterBrush printerBrushOf(const DC& dc, const Paint& paint) {
  PrinterBrush brush;
  brush.color = paint.color;
  if (paint.type == Paint::Type::Solid || paint.type == Paint::Type::None) return brush;
  // The driver's origin is relative to the context's. With the context at x = 30, an origin of 100
  // goes out as 70, and paintOf adds the 30 again.
  brush.origin = POINT{paint.origin.x - dc.origin.x, paint.origin.y - dc.origin.y};
  if (paint.type == Paint::Type::Hatch) {
    brush.kind = PrinterBrush::Kind::Hatch;
    brush.background = paint.background;
    brush.opaqueBackground = paint.opaqueBackground;
    brush.hatch = paint.hatch;
    return brush;
  }
  brush.kind = PrinterBrush::Kind::Pattern;
  brush.tileWidth = paint.tileWidth;
  brush.tileHeight = paint.tileHeight;
  // Copies the pixels, so the driver's brush does not depend on the GDI brush a borrowed tile
  // belongs to.
  brush.tile = paint.ownTile.empty() ? *paint.tile : paint.ownTile;
  return brush;
}

Paint paintOf(const DC& dc, const PrinterBrush& brush) {
  if (brush.kind == PrinterBrush::Kind::Solid) return solidPaint(brush.color);
  Paint p;
  p.origin = POINT{brush.origin.x + dc.origin.x, brush.origin.y + dc.origin.y};
  p.color = brush.color;
  if (brush.kind == PrinterBrush::Kind::Hatch) {
    p.type = Paint::Type::Hatch;
    p.background = brush.background;
    p.opaqueBackground = brush.opaqueBackground;
    p.hatch = brush.hatch;
    return p;
  }
  // A tile that does not hold its size paints nothing.
  if (brush.tileWidth <= 0 || brush.tileHeight <= 0 ||
      brush.tile.size() != static_cast<std::size_t>(brush.tileWidth) * brush.tileHeight)
    return Paint{};
  p.type = Paint::Type::Pattern;
  p.tileWidth = brush.tileWidth;
  p.tileHeight = brush.tileHeight;
  // Held by the paint itself, so the PrinterBrush may go away before the painting is done.
  p.ownTile = brush.tile;
  return p;
}

Paint penPaint(const DC& dc, const Pen* pen) {
  // No pen and a null pen both give a None paint, so no outline is drawn.
  if (!pen || pen->style == PS_NULL) return Paint{};
  return solidPaint(dc.pixelFor(pen->dcPen ? dc.state.dcPenColor : pen->color));
}

// ------------------------------------------------------ raster operations

std::uint32_t applyRop2(int rop2, std::uint32_t p, std::uint32_t d) {
  std::uint32_t r;
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    case R2_COPYPEN:
    default: r = p; break;
  }
  // Inverting also sets the unused top byte: R2_NOT on white gives 0xFF000000, which has to be
  // stored as 0.
  return r & 0x00FFFFFF;
}

// The code is the third byte of a raster operation, so SRCCOPY, 0x00CC0020, has 0xCC. The result
// is not masked here; applyRop3Run clears the top byte itself.
std::uint32_t applyRop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x5A: return p ^ d;
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    default: break;
  }
  // Bit i of the code is the result for pattern, source and destination
  // bits (i >> 2 & 1, i >> 1 & 1, i & 1).
  std::uint32_t r = 0;
  // Code 0xB8 has bits 3, 4, 5 and 7 set. Together these terms give the destination where the
  // source bit is 1 and the pattern where it is 0.
  for (int i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r;
}

// Combines a run of source pixels with the destination without a pattern: the general case passes
// 0 for it, so operations that need one do not belong here. keepAlpha counts only for the plain
// copy.
void applyRop3Run(BYTE code, const std::uint32_t* s, std::uint32_t* d, int count, bool keepAlpha) {
  // The common operations get loops of their own that the compiler can
  // vectorise; the rest go pixel by pixel.
  constexpr std::uint32_t kRgb = 0x00FFFFFF;
  switch (code) {
    case 0xCC:
      if (keepAlpha) {
        // memcpy needs the two runs not to overlap.
        std::memcpy(d, s, static_cast<std::size_t>(count) * 4);
        return;
      }
      for (int i = 0; i < count; ++i) d[i] = s[i] & kRgb;
      return;
    case 0x66:
      for (int i = 0; i < count; ++i) d[i] = (s[i] ^ d[i]) & kRgb;
      return;
    case 0x88:
      for (int i = 0; i < count; ++i) d[i] = s[i] & d[i] & kRgb;
      return;
    case 0xEE:
      for (int i = 0; i < count; ++i) d[i] = (s[i] | d[i]) & kRgb;
      return;
    case 0x33:
      for (int i = 0; i < count; ++i) d[i] = ~s[i] & kRgb;
      return;
    default:
      for (int i = 0; i < count; ++i) d[i] = applyRop3(code, 0, s[i], d[i]) & kRgb;
      return;
  }
}

namespace {

// On a monochrome surface a colour becomes black or white before it mixes.
inline std::uint32_t toMonochrome(std::uint32_t p) {
  // The weights add up to 100, so luminance stays within 0 to 255. Pure green gives 150 and
  // becomes white; pure red gives 76 and becomes black.
  const unsigned luminance = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
  return luminance >= 128 ? 0xFFFFFF : 0;
}

// Mixes s over d with a from 0 to 255. Adding 127 rounds the division, and the ends are exact: 0
// returns the colour of d and 255 that of s. White over black at 128 gives 128 in each channel.
inline std::uint32_t blendPixel(std::uint32_t d, std::uint32_t s, unsigned a) {
  const unsigned ia = 255 - a;
  const unsigned r = (((s >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * ia + 127) / 255;
  const unsigned g = (((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 127) / 255;
  const unsigned b = ((s & 0xFF) * a + (d & 0xFF) * ia + 127) / 255;
  return (r << 16) | (g << 8) | b;
}

}  // namespace

// Paints through a coverage mask. With blend the coverage is the weight and rop2 is not used;
// without it a pixel counts as covered from 128 upwards and goes through rop2.
void paintMask(Canvas& canvas, const Mask& mask, const Paint& paint, int rop2, bool blend) {
  if (!canvas.valid() || paint.type == Paint::Type::None || mask.data.empty()) return;
  Rgn region = canvas.clip();
  // Also keeps the lookup below in range, since coverages exist only inside mask.area.
  region.intersect(mask.area);
  const bool mono = canvas.monochrome();
  // A solid paint (text, most shapes) has one pixel for all.
  const bool solid = paint.type == Paint::Type::Solid;
  // Reduced once here, as the colour of a solid paint does not depend on the position.
  const std::uint32_t solidPixel = mono ? toMonochrome(paint.color) : paint.color;
  for (int i = 0; i < region.count(); ++i) {
    const RECT r = region.rect(i);
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = canvas.view().row(y);
      const std::uint8_t* coverages = mask.data.data() + static_cast<std::size_t>(y - mask.area.top) * mask.stride;
      for (int x = r.left; x < r.right; ++x) {
        const unsigned coverage = coverages[x - mask.area.left];
        if (blend ? coverage == 0 : coverage < 128) continue;
        if (solid) {
          row[x] = blend ? blendPixel(row[x], solidPixel, coverage) : applyRop2(rop2, solidPixel, row[x]);
          continue;
        }
        std::uint32_t p;
        if (!paint.at(x, y, &p)) continue;
        if (mono) p = toMonochrome(p);
        if (blend)
          row[x] = blendPixel(row[x], p, coverage);
        else
          row[x] = applyRop2(rop2, p, row[x]);
      }
    }
  }
}

// Like paintMask but with every pixel of the region fully covered, so there is nothing to blend.
void paintRegion(Canvas& canvas, const Rgn& area, const Paint& paint, int rop2) {
  if (!canvas.valid() || paint.type == Paint::Type::None) return;
  Rgn region = canvas.clip();
  region.intersect(area);
  const bool mono = canvas.monochrome();
  for (int i = 0; i < region.count(); ++i) {
    const RECT r = region.rect(i);
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = canvas.view().row(y);
      // A plain copy of one colour does not need the old pixels, so whole spans are filled at
      // once. Other paints and operations go through the pixel loop.
      if (paint.type == Paint::Type::Solid && rop2 == R2_COPYPEN) {
        const std::uint32_t p = mono ? toMonochrome(paint.color) : paint.color;
        std::fill(row + r.left, row + r.right, p);
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        std::uint32_t p;
        if (!paint.at(x, y, &p)) continue;
        if (mono) p = toMonochrome(p);
        row[x] = applyRop2(rop2, p, row[x]);
      }
    }
  }
}

void paintRect(Canvas& canvas, const RECT& rect, const Paint& paint, int rop2) {
  // Swapped corners count as empty and paint nothing, so callers order them beforehand.
  if (isEmpty(rect)) return;
  paintRegion(canvas, Rgn(rect), paint, rop2);
}

}  // namespace platform::gdi
