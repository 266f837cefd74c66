// Graphics on a device context: each drawing is made with cairo on a
// transparent 32-bit layer the size of the device pixels it can touch, then
// blended onto the context through the drawing module, so that the
// context's clip, its bitmap's format and a printer's driver all apply as
// for GDI's own drawing.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/objects.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Gdiplus {

using internal::Attributes;
using internal::Brush;
using internal::find;
using internal::Image;
using internal::Kind;
using internal::Pen;

namespace {

struct Graphics final : internal::Object, GpGraphics {
  Graphics() : Object(Kind::Graphics) { cairo_matrix_init_identity(&world); }
  const void* handle() const override { return static_cast<const GpGraphics*>(this); }
  HDC dc = nullptr;
  InterpolationMode interpolation = InterpolationModeBilinear;
  PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
  cairo_matrix_t world;
  // The clip as quadrilaterals in device pixels (corners in order); drawing
  // stays inside every one of them.
  std::vector<std::array<double, 8>> clip;
};

// Device pixels: the world transform, then the pixel offset (centres on
// whole coordinates unless the mode says half-way).
cairo_matrix_t deviceMatrix(const Graphics& g) {
  cairo_matrix_t m = g.world;
  const bool half = g.pixelOffset == PixelOffsetModeHalf || g.pixelOffset == PixelOffsetModeHighQuality;
  if (!half) m.x0 += 0.5, m.y0 += 0.5;
  return m;
}

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The device box of a world rectangle, grown by `margin` device pixels.
Box deviceBox(const cairo_matrix_t& m, double x0, double y0, double x1, double y1, double margin) {
  double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  Box box{1e300, 1e300, -1e300, -1e300};
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    box.left = std::min(box.left, xs[i]);
    box.right = std::max(box.right, xs[i]);
    box.top = std::min(box.top, ys[i]);
    box.bottom = std::max(box.bottom, ys[i]);
  }
  box.left -= margin, box.top -= margin, box.right += margin, box.bottom += margin;
  return box;
}

void setColor(cairo_t* cr, ARGB color) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                        (color >> 24) / 255.0);
}

// Draws onto the context: `draw` gets a cairo context in world coordinates
// over a layer covering `box` (device pixels), clipped to the graphics'
// clip.
Status drawOnto(Graphics& g, Box box, const std::function<void(cairo_t*)>& draw) {
  if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) || !std::isfinite(box.bottom))
    return InvalidParameter;
  RECT limit;
  if (GetClipBox(g.dc, &limit) == ERROR) return Win32Error;
  for (const auto& q : g.clip) {
    box.left = std::max(box.left, std::min({q[0], q[2], q[4], q[6]}));
    box.right = std::min(box.right, std::max({q[0], q[2], q[4], q[6]}));
    box.top = std::max(box.top, std::min({q[1], q[3], q[5], q[7]}));
    box.bottom = std::min(box.bottom, std::max({q[1], q[3], q[5], q[7]}));
  }
  const long long left = std::max<long long>(limit.left, static_cast<long long>(std::floor(box.left)));
  const long long top = std::max<long long>(limit.top, static_cast<long long>(std::floor(box.top)));
  const long long right = std::min<long long>(limit.right, static_cast<long long>(std::ceil(box.right)));
  const long long bottom = std::min<long long>(limit.bottom, static_cast<long long>(std::ceil(box.bottom)));
  if (right <= left || bottom <= top) return Ok;  // nothing of it can be seen
  const int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);
  if (Status status = internal::checkSize(width, height)) return status;

  void* bits = nullptr;
  HBITMAP layer = platform::createTopDownBitmap(width, height, &bits);
  if (!layer) return OutOfMemory;
  HDC layerDC = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = layerDC ? SelectObject(layerDC, layer) : nullptr;
  Status status = Ok;
  if (!previous) {
    status = Win32Error;
  } else {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -static_cast<double>(left), -static_cast<double>(top));
    for (const auto& q : g.clip) {
      cairo_move_to(cr, q[0], q[1]);
      for (int i = 1; i < 4; ++i) cairo_line_to(cr, q[2 * i], q[2 * i + 1]);
      cairo_close_path(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      cairo_clip(cr);
    }
    const cairo_matrix_t device = deviceMatrix(g);
    cairo_transform(cr, &device);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    draw(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) status = GenericError;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (status == Ok && !AlphaBlend(g.dc, static_cast<int>(left), static_cast<int>(top), width, height, layerDC, 0, 0,
                                    width, height, blend))
      status = Win32Error;
    SelectObject(layerDC, previous);
  }
  if (layerDC) DeleteDC(layerDC);
  DeleteObject(layer);
  return status;
}

Graphics* graphicsOf(GpGraphics* graphics) { return find<Graphics>(graphics, Kind::Graphics); }

Status withGraphics(GpGraphics* graphics, const std::function<Status(Graphics&)>& action) {
  if (!internal::started()) return GdiplusNotInitialized;
  Graphics* g = graphicsOf(graphics);
  if (!g) return InvalidParameter;
  return action(*g);
}

Status combine(GpGraphics* graphics, const cairo_matrix_t& step, GpMatrixOrder order) {
  return withGraphics(graphics, [&](Graphics& g) {
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend) return InvalidParameter;
    cairo_matrix_t result;
    // cairo_matrix_multiply(r, a, b) applies a first, then b.
    if (order == MatrixOrderPrepend) cairo_matrix_multiply(&result, &step, &g.world);
    else cairo_matrix_multiply(&result, &g.world, &step);
    g.world = result;
    return Ok;
  });
}

// The source pixels with the colour key applied: a copy of the part
// [x0, x1) x [y0, y1).
std::vector<std::uint32_t> keyedCopy(const Image& image, int x0, int y0, int x1, int y1, const Attributes& key) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
  auto channel = [](ARGB c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  std::size_t i = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x, ++i) {
      std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      const std::uint32_t a = p >> 24;
      bool inside = a != 0;
      for (int shift = 0; shift < 24 && inside; shift += 8) {
        // Compared on the colour, not the premultiplied value.
        const int value = a == 255 ? channel(p, shift) : static_cast<int>((((p >> shift) & 0xFF) * 255 + a / 2) / a);
        inside = value >= channel(key.low, shift) && value <= channel(key.high, shift);
      }
      out[i] = inside ? 0 : p;
    }
  }
  return out;
}

cairo_filter_t filterOf(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor:
      return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeBicubic:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
      return CAIRO_FILTER_GOOD;
    default:
      return CAIRO_FILTER_BILINEAR;
  }
}

Status drawImage(GpGraphics* graphics, GpImage* image, double dx, double dy, double dw, double dh, double sx, double sy,
                 double sw, double sh, GpUnit unit, const GpImageAttributes* attributes) {
  if (!internal::started()) return GdiplusNotInitialized;
  Graphics* g = graphicsOf(graphics);
  Image* picture = find<Image>(image, Kind::Image);
  const Attributes* key = attributes ? find<Attributes>(attributes, Kind::ImageAttributes) : nullptr;
  if (!g || !picture || (attributes && !key)) return InvalidParameter;
  if (unit != UnitPixel) return NotImplemented;
  if (Status status = internal::wholePicture(*picture)) return status;
  if (!(sw >= 1) || !(sh >= 1) || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dw) ||
      !std::isfinite(dh) || !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sw) || !std::isfinite(sh))
    return InvalidParameter;
  if (dw == 0 || dh == 0) return Ok;
  // Only the part of the source inside the image is drawn, at its place.
  const double vx0 = std::max(sx, 0.0), vy0 = std::max(sy, 0.0);
  const double vx1 = std::min(sx + sw, static_cast<double>(picture->width));
  const double vy1 = std::min(sy + sh, static_cast<double>(picture->height));
  if (vx1 <= vx0 || vy1 <= vy0) return Ok;
  const double fx = dw / sw, fy = dh / sh;
  const double x0 = dx + (vx0 - sx) * fx, x1 = dx + (vx1 - sx) * fx;
  const double y0 = dy + (vy0 - sy) * fy, y1 = dy + (vy1 - sy) * fy;

  // The pixels sampled: the visible source and one pixel around it.
  const int px0 = std::max(0, static_cast<int>(std::floor(vx0)) - 1);
  const int py0 = std::max(0, static_cast<int>(std::floor(vy0)) - 1);
  const int px1 = std::min(picture->width, static_cast<int>(std::ceil(vx1)) + 1);
  const int py1 = std::min(picture->height, static_cast<int>(std::ceil(vy1)) + 1);
  std::vector<std::uint32_t> keyed;
  cairo_surface_t* source = nullptr;
  if (key && key->keyed) {
    keyed = keyedCopy(*picture, px0, py0, px1, py1, *key);
    source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(keyed.data()), CAIRO_FORMAT_ARGB32,
                                                 px1 - px0, py1 - py0, (px1 - px0) * 4);
  } else {
    source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(picture->pixels.data() + static_cast<std::size_t>(py0) * picture->width + px0),
        CAIRO_FORMAT_ARGB32, px1 - px0, py1 - py0, picture->width * 4);
  }
  const Box box =
      deviceBox(deviceMatrix(*g), std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 1);
  const Status status = drawOnto(*g, box, [&](cairo_t* cr) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    // World to source pixels (of the part copied above).
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, sx - px0, sy - py0);
    cairo_matrix_scale(&m, 1 / fx, 1 / fy);
    cairo_matrix_translate(&m, -dx, -dy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, filterOf(g->interpolation));
    // Edge pixels are repeated outward rather than faded into nothing.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  });
  cairo_surface_destroy(source);
  return status;
}

// The pen's width in world units for cairo, and how many device pixels it
// can reach beyond its line.
double penReach(const Graphics& g, const Pen& pen) {
  const cairo_matrix_t m = g.world;
  const double scale = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
  const double device = pen.unit == UnitPixel ? pen.width : pen.width * scale;
  return std::max(1.0, device) / 2 + 2;
}

void strokeWith(cairo_t* cr, const Pen& pen) {
  setColor(cr, pen.color);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  double width = pen.width;
  if (pen.unit == UnitPixel || width == 0) {
    // Device pixels: the path stays in world coordinates, the pen does not.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, width == 0 ? 1 : width);
    cairo_stroke(cr);
    cairo_restore(cr);
    return;
  }
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

Status drawLine(GpGraphics* graphics, GpPen* pen, double x1, double y1, double x2, double y2) {
  if (!internal::started()) return GdiplusNotInitialized;
  Graphics* g = graphicsOf(graphics);
  Pen* p = find<Pen>(pen, Kind::Pen);
  if (!g || !p) return InvalidParameter;
  const Box box = deviceBox(deviceMatrix(*g), std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                            penReach(*g, *p));
  return drawOnto(*g, box, [&](cairo_t* cr) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    strokeWith(cr, *p);
  });
}

Status drawRectangle(GpGraphics* graphics, GpPen* pen, double x, double y, double w, double h) {
  if (!internal::started()) return GdiplusNotInitialized;
  Graphics* g = graphicsOf(graphics);
  Pen* p = find<Pen>(pen, Kind::Pen);
  if (!g || !p) return InvalidParameter;
  const Box box = deviceBox(deviceMatrix(*g), std::min(x, x + w), std::min(y, y + h), std::max(x, x + w),
                            std::max(y, y + h), penReach(*g, *p));
  return drawOnto(*g, box, [&](cairo_t* cr) {
    cairo_rectangle(cr, x, y, w, h);
    strokeWith(cr, *p);
  });
}

Status fillRectangle(GpGraphics* graphics, GpBrush* brush, double x, double y, double w, double h) {
  if (!internal::started()) return GdiplusNotInitialized;
  Graphics* g = graphicsOf(graphics);
  Brush* b = find<Brush>(brush, Kind::Brush);
  if (!g || !b) return InvalidParameter;
  const Box box =
      deviceBox(deviceMatrix(*g), std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h), 1);
  return drawOnto(*g, box, [&](cairo_t* cr) {
    setColor(cr, b->color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  });
}

Status setClip(GpGraphics* graphics, double x, double y, double w, double h, CombineMode mode) {
  return withGraphics(graphics, [&](Graphics& g) {
    if (mode != CombineModeReplace && mode != CombineModeIntersect) return NotImplemented;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return InvalidParameter;
    const cairo_matrix_t m = deviceMatrix(g);
    std::array<double, 8> q = {x, y, x + w, y, x + w, y + h, x, y + h};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &q[2 * i], &q[2 * i + 1]);
    if (mode == CombineModeReplace) g.clip.clear();
    g.clip.push_back(q);
    return Ok;
  });
}

}  // namespace

Status GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  if (!internal::started()) return GdiplusNotInitialized;
  const DWORD type = dc ? GetObjectType(dc) : 0;
  if (type != OBJ_DC && type != OBJ_MEMDC) return InvalidParameter;
  auto made = std::make_unique<Graphics>();
  made->dc = dc;
  internal::add(made.get());
  *graphics = made.release();
  return Ok;
}

Status GdipDeleteGraphics(GpGraphics* graphics) {
  Graphics* g = graphicsOf(graphics);
  if (!g) return InvalidParameter;
  internal::remove(g);
  return Ok;
}

Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
  return withGraphics(graphics, [&](Graphics& g) {
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return InvalidParameter;
    g.interpolation = mode;
    return Ok;
  });
}

Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode) {
  return withGraphics(graphics, [&](Graphics& g) {
    if (!mode) return InvalidParameter;
    *mode = g.interpolation;
    return Ok;
  });
}

Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
  return withGraphics(graphics, [&](Graphics& g) {
    if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return InvalidParameter;
    g.pixelOffset = mode;
    return Ok;
  });
}

Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode) {
  return withGraphics(graphics, [&](Graphics& g) {
    if (!mode) return InvalidParameter;
    *mode = g.pixelOffset;
    return Ok;
  });
}

Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
  cairo_matrix_t step;
  cairo_matrix_init_translate(&step, dx, dy);
  return combine(graphics, step, order);
}

Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order) {
  cairo_matrix_t step;
  // Exact quarter turns keep pictures on whole pixels.
  const double turns = angle / 90.0;
  if (std::fabs(turns - std::round(turns)) < 1e-9) {
    const int quarter = ((static_cast<int>(std::lround(turns)) % 4) + 4) % 4;
    const double c[4] = {1, 0, -1, 0}, s[4] = {0, 1, 0, -1};
    cairo_matrix_init(&step, c[quarter], s[quarter], -s[quarter], c[quarter], 0, 0);
  } else {
    cairo_matrix_init_rotate(&step, angle * M_PI / 180.0);
  }
  return combine(graphics, step, order);
}

Status GdipResetWorldTransform(GpGraphics* graphics) {
  return withGraphics(graphics, [](Graphics& g) {
    cairo_matrix_init_identity(&g.world);
    return Ok;
  });
}

Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  return setClip(graphics, x, y, width, height, mode);
}

Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  return setClip(graphics, x, y, width, height, mode);
}

Status GdipResetClip(GpGraphics* graphics) {
  return withGraphics(graphics, [](Graphics& g) {
    g.clip.clear();
    return Ok;
  });
}

Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth, INT dstheight,
                              INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                              const GpImageAttributes* attributes, DrawImageAbort, void*) {
  return drawImage(graphics, image, dstx, dsty, dstwidth, dstheight, srcx, srcy, srcwidth, srcheight, srcUnit,
                   attributes);
}

Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth, REAL dstheight,
                             REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                             const GpImageAttributes* attributes, DrawImageAbort, void*) {
  return drawImage(graphics, image, dstx, dsty, dstwidth, dstheight, srcx, srcy, srcwidth, srcheight, srcUnit,
                   attributes);
}

Status GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth,
                               INT srcheight, GpUnit srcUnit) {
  return drawImage(graphics, image, x, y, srcwidth, srcheight, srcx, srcy, srcwidth, srcheight, srcUnit, nullptr);
}

Status GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth,
                              REAL srcheight, GpUnit srcUnit) {
  return drawImage(graphics, image, x, y, srcwidth, srcheight, srcx, srcy, srcwidth, srcheight, srcUnit, nullptr);
}

Status GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  if (!pen) return InvalidParameter;
  *pen = nullptr;
  if (!internal::started()) return GdiplusNotInitialized;
  if (!(width >= 0) || !std::isfinite(width)) return InvalidParameter;
  if (unit != UnitWorld && unit != UnitPixel) return NotImplemented;
  auto made = std::make_unique<Pen>();
  made->color = color;
  made->width = width;
  made->unit = unit;
  internal::add(made.get());
  *pen = made.release();
  return Ok;
}

Status GdipDeletePen(GpPen* pen) {
  Pen* p = find<Pen>(pen, Kind::Pen);
  if (!p) return InvalidParameter;
  internal::remove(p);
  return Ok;
}

Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return drawLine(graphics, pen, x1, y1, x2, y2);
}
Status GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return drawLine(graphics, pen, x1, y1, x2, y2);
}
Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return drawRectangle(graphics, pen, x, y, width, height);
}
Status GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return drawRectangle(graphics, pen, x, y, width, height);
}

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (!brush) return InvalidParameter;
  *brush = nullptr;
  if (!internal::started()) return GdiplusNotInitialized;
  auto made = std::make_unique<Brush>();
  made->color = color;
  internal::add(made.get());
  *brush = made.release();
  return Ok;
}

Status GdipDeleteBrush(GpBrush* brush) {
  Brush* b = find<Brush>(brush, Kind::Brush);
  if (!b) return InvalidParameter;
  internal::remove(b);
  return Ok;
}

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fillRectangle(graphics, brush, x, y, width, height);
}
Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return fillRectangle(graphics, brush, x, y, width, height);
}

Status GdipCreateImageAttributes(GpImageAttributes** attributes) {
  if (!attributes) return InvalidParameter;
  *attributes = nullptr;
  if (!internal::started()) return GdiplusNotInitialized;
  auto made = std::make_unique<Attributes>();
  internal::add(made.get());
  *attributes = made.release();
  return Ok;
}

Status GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  auto* a = find<Attributes>(attributes, Kind::ImageAttributes);
  if (!a) return InvalidParameter;
  internal::remove(a);
  return Ok;
}

Status GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable, ARGB low,
                                       ARGB high) {
  if (!internal::started()) return GdiplusNotInitialized;
  auto* a = find<Attributes>(attributes, Kind::ImageAttributes);
  if (!a) return InvalidParameter;
  if (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap) return NotImplemented;
  a->keyed = enable != FALSE;
  a->low = low;
  a->high = high;
  return Ok;
}

}  // namespace Gdiplus
