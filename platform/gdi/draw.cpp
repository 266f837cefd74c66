// Lines, shapes, pixels, rectangle fills, flood fill and the path bracket.
#include "platform/gdi/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <deque>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::gdi {
namespace {

// Dash patterns of the thin styled pens (pixels on, off, ...).
const std::vector<int>& dashes(int style) {
  static const std::vector<int> none;
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
  }
}

int deviceWidth(const DC& dc, const Pen* pen) {
  if (!pen || pen->width <= 1) return 1;
  return std::max(1, static_cast<int>(std::lround(pen->width * std::fabs(dc.scaleX()))));
}

RECT boundsOf(const std::vector<POINT>& points, int margin) {
  RECT r{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
  for (const POINT& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x + 1);
    r.bottom = std::max(r.bottom, p.y + 1);
  }
  return RECT{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

// Pixels of thin segments (each end point left out, as LineTo does), split
// into the dashes and the gaps of a styled pen; the dash phase runs on from
// one segment to the next.
struct ThinLines {
  // Liang-Barsky: cuts a..b to the mask area (grown by a pixel); false when
  // nothing is left.
  bool clipTo(POINT& a, POINT& b) const {
    const double x0 = a.x, y0 = a.y, dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    double t0 = 0, t1 = 1;
    const double edges[4][2] = {{-dx, x0 - (on.area.left - 1)}, {dx, (on.area.right + 1) - x0},
                                {-dy, y0 - (on.area.top - 1)}, {dy, (on.area.bottom + 1) - y0}};
    for (const auto& e : edges) {
      if (e[0] == 0) {
        if (e[1] < 0) return false;
        continue;
      }
      const double t = e[1] / e[0];
      if (e[0] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    const POINT from{static_cast<LONG>(std::lround(x0 + t0 * dx)), static_cast<LONG>(std::lround(y0 + t0 * dy))};
    const POINT to{static_cast<LONG>(std::lround(x0 + t1 * dx)), static_cast<LONG>(std::lround(y0 + t1 * dy))};
    a = from;
    b = to;
    return true;
  }

  Mask on;
  Mask off;
  const std::vector<int>* pattern;
  int phase = 0;     // index in the pattern
  int remaining = 0; // pixels left in the current dash or gap

  ThinLines(const RECT& area, int style) : pattern(&dashes(style)) {
    // A solid pen has no gaps.
    for (Mask* m : {&on, &off}) {
      if (m == &off && pattern->empty()) break;
      m->area = area;
      m->stride = area.right - area.left;
      m->data.assign(static_cast<std::size_t>(m->stride) * (area.bottom - area.top), 0);
    }
    if (!pattern->empty()) remaining = (*pattern)[0];
  }

  void plot(int x, int y) {
    Mask* target = &on;
    if (!pattern->empty()) {
      if (remaining == 0) {
        phase = (phase + 1) % static_cast<int>(pattern->size());
        remaining = (*pattern)[phase];
      }
      if (phase % 2 == 1) target = &off;
      --remaining;
    }
    if (x < target->area.left || x >= target->area.right || y < target->area.top || y >= target->area.bottom) return;
    target->data[static_cast<std::size_t>(y - target->area.top) * target->stride + (x - target->area.left)] = 255;
  }

  // A solid level or upright segment: the pixels plot would set, a row or
  // column at once.
  void straight(POINT a, POINT b) {
    // The pixels from a up to b, b left out, as a span [first, last).
    auto span = [](long long from, long long to) {
      return from <= to ? std::pair{from, to} : std::pair{to + 1, from + 1};
    };
    const RECT& area = on.area;
    if (a.y == b.y) {
      if (a.y < area.top || a.y >= area.bottom) return;
      const auto [first, last] = span(a.x, b.x);
      const long long left = std::max<long long>(first, area.left), right = std::min<long long>(last, area.right);
      if (left < right)
        std::memset(on.data.data() + static_cast<std::size_t>(a.y - area.top) * on.stride + (left - area.left), 255,
                    static_cast<std::size_t>(right - left));
      return;
    }
    if (a.x < area.left || a.x >= area.right) return;
    const auto [first, last] = span(a.y, b.y);
    const long long top = std::max<long long>(first, area.top), bottom = std::min<long long>(last, area.bottom);
    for (long long y = top; y < bottom; ++y)
      on.data[static_cast<std::size_t>(y - area.top) * on.stride + (a.x - area.left)] = 255;
  }

  void segment(POINT a, POINT b) {
    // A segment far longer than any surface is cut to the area first (its
    // dashes then start afresh): walking it pixel by pixel would take ages.
    const long long length = std::llabs(static_cast<long long>(b.x) - a.x) + std::llabs(static_cast<long long>(b.y) - a.y);
    if (length > (1 << 20) && !clipTo(a, b)) return;
    if (pattern->empty() && (a.x == b.x || a.y == b.y)) {
      straight(a, b);
      return;
    }
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
      plot(x, y);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
};

// Strokes a path of device points with the DC's pen: thin pens pixel by
// pixel (with their dashes and, on an opaque background, their gaps), wide
// pens with cairo (round ends and joins).
void strokePoints(DC& dc, Canvas& canvas, const std::vector<POINT>& points, bool closed, bool includeLast) {
  const Pen* pen = dc.state.pen.get();
  if (!pen || pen->style == PS_NULL || points.size() < 1) return;
  const int width = deviceWidth(dc, pen);
  // Masks cover only what the canvas can show.
  const RECT area = intersection(boundsOf(points, width + 1), canvas.area());
  if (isEmpty(area)) return;
  const Paint paint = penPaint(dc, pen);
  if (width <= 1) {
    // A thin line's pixels lie within its points' box, which is all its
    // masks need to cover; segments long enough to be cut to their mask
    // first (segment) keep the margin they are cut against.
    const RECT box = boundsOf(points, 0);
    const bool cut = static_cast<long long>(box.right - box.left) + (box.bottom - box.top) > (1 << 20);
    const RECT thin = cut ? area : intersection(box, canvas.area());
    if (isEmpty(thin)) return;
    ThinLines lines(thin, pen->style);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) lines.segment(points[i], points[i + 1]);
    if (closed && points.size() > 1) lines.segment(points.back(), points.front());
    if (includeLast && !closed) lines.plot(points.back().x, points.back().y);
    if (dc.state.bkMode == OPAQUE && !dashes(pen->style).empty())
      paintMask(canvas, lines.off, solidPaint(dc.pixelFor(dc.state.bkColor)), dc.state.rop2);
    paintMask(canvas, lines.on, paint, dc.state.rop2);
    return;
  }
  Mask mask = rasterize(area, [&](cairo_t* cr) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    if (closed) cairo_close_path(cr);
    cairo_stroke(cr);
  });
  paintMask(canvas, mask, paint, dc.state.rop2);
}

std::vector<POINT> toSurfacePoints(const DC& dc, const POINT* points, int count) {
  std::vector<POINT> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(dc.toSurface(dc.toDevice(points[i].x, points[i].y)));
  return out;
}

// A path of surface points (a polyline or polygon) as the rasterizer sees
// it: pixel centres at half units.
PixelPath pointsPath(const std::vector<POINT>& points, bool closed) {
  PixelPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    PixelPath::Element e{i == 0 ? PixelPath::Op::Move : PixelPath::Op::Line, {points[i].x + 0.5, 0, 0},
                         {points[i].y + 0.5, 0, 0}};
    path.elements.push_back(e);
  }
  if (closed) path.elements.push_back(PixelPath::Element{PixelPath::Op::Close, {0, 0, 0}, {0, 0, 0}});
  return path;
}

void appendPath(cairo_t* cr, const PixelPath& path) {
  for (const PixelPath::Element& e : path.elements) {
    switch (e.op) {
      case PixelPath::Op::Move: cairo_move_to(cr, e.x[0], e.y[0]); break;
      case PixelPath::Op::Line: cairo_line_to(cr, e.x[0], e.y[0]); break;
      case PixelPath::Op::Curve: cairo_curve_to(cr, e.x[0], e.y[0], e.x[1], e.y[1], e.x[2], e.y[2]); break;
      case PixelPath::Op::Close: cairo_close_path(cr); break;
    }
  }
}

RECT pathBounds(const PixelPath& path, int margin) {
  double l = 0, t = 0, r = 0, b = 0;
  bool first = true;
  for (const PixelPath::Element& e : path.elements) {
    const int n = e.op == PixelPath::Op::Curve ? 3 : e.op == PixelPath::Op::Close ? 0 : 1;
    for (int k = 0; k < n; ++k) {
      if (first) {
        l = r = e.x[k];
        t = b = e.y[k];
        first = false;
      }
      l = std::min(l, e.x[k]);
      r = std::max(r, e.x[k]);
      t = std::min(t, e.y[k]);
      b = std::max(b, e.y[k]);
    }
  }
  if (first) return RECT{0, 0, 0, 0};
  // Far-off coordinates are cut to what a surface can hold.
  auto clampCoord = [](double v) { return static_cast<LONG>(std::clamp(v, -1e8, 1e8)); };
  return RECT{clampCoord(std::floor(l)) - margin, clampCoord(std::floor(t)) - margin,
              clampCoord(std::ceil(r)) + 1 + margin, clampCoord(std::ceil(b)) + 1 + margin};
}

// The figures of a path as runs of whole surface points, for thin lines.
std::vector<std::pair<std::vector<POINT>, bool>> pathFigures(const PixelPath& path) {
  std::vector<std::pair<std::vector<POINT>, bool>> figures;
  auto point = [](double x, double y) {
    return POINT{static_cast<LONG>(std::lround(std::clamp(x - 0.5, -1e8, 1e8))),
                 static_cast<LONG>(std::lround(std::clamp(y - 0.5, -1e8, 1e8)))};
  };
  for (const PixelPath::Element& e : path.elements) {
    if (e.op == PixelPath::Op::Move || figures.empty() || figures.back().second) {
      if (e.op == PixelPath::Op::Close) continue;
      POINT start = e.op == PixelPath::Op::Move ? point(e.x[0], e.y[0])
                    : figures.empty()          ? point(e.x[0], e.y[0])
                                               : figures.back().first.front();
      figures.push_back({{start}, false});
      if (e.op == PixelPath::Op::Move) continue;
    }
    switch (e.op) {
      case PixelPath::Op::Line: figures.back().first.push_back(point(e.x[0], e.y[0])); break;
      // Cosmetic curves go to their end point.
      case PixelPath::Op::Curve: figures.back().first.push_back(point(e.x[2], e.y[2])); break;
      case PixelPath::Op::Close: figures.back().second = true; break;
      case PixelPath::Op::Move: break;
    }
  }
  return figures;
}

bool solidPen(const DC& dc, const Pen* pen) {
  return !pen || pen->style == PS_NULL || (pen->style == PS_SOLID && penPaint(dc, pen).type == Paint::Type::Solid);
}

// Lines of the context's pen handed to the printer's driver; false leaves
// them to the page bitmap.
bool routeStroke(DC& dc, const PixelPath& path) {
  PrinterDriverSession* driver = drawingDriver(dc);
  const Pen* pen = dc.state.pen.get();
  if (!driver || !solidPen(dc, pen)) return false;
  if (!pen || pen->style == PS_NULL) return true;
  std::vector<RECT> storage;
  return driver->strokePath(path, deviceWidth(dc, pen), penPaint(dc, pen).color, dc.state.rop2,
                            clipRects(dc, storage));
}

enum class Shape { Rectangle, Ellipse, RoundRect };

void shapePath(cairo_t* cr, Shape shape, double l, double t, double r, double b, double ew, double eh) {
  if (r <= l || b <= t) return;
  switch (shape) {
    case Shape::Rectangle:
      cairo_rectangle(cr, l, t, r - l, b - t);
      break;
    case Shape::Ellipse:
      cairo_save(cr);
      cairo_translate(cr, (l + r) / 2, (t + b) / 2);
      cairo_scale(cr, (r - l) / 2, (b - t) / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      break;
    case Shape::RoundRect: {
      const double rx = std::min(ew / 2, (r - l) / 2), ry = std::min(eh / 2, (b - t) / 2);
      roundRectPath(cr, l, t, r, b, rx, ry);
      break;
    }
  }
}

// A shape handed to the printer's driver as the same fills and strokes the
// context would draw; false leaves it to the page bitmap.
bool routeShape(DC& dc, Shape shape, const RECT& r, int w, const Paint& brush, double l, double t, double rr,
                double bb, double cornerW, double cornerH) {
  PrinterDriverSession* driver = drawingDriver(dc);
  const Pen* pen = dc.state.pen.get();
  const bool hasPen = pen && pen->style != PS_NULL;
  if (!driver || !solidPen(dc, pen)) return false;
  std::vector<RECT> storage;
  const std::vector<RECT>* clip = clipRects(dc, storage);
  const int rop2 = dc.state.rop2;
  if (brush.type != Paint::Type::None) {
    PixelPath inside;
    if (shape == Shape::Rectangle) {
      const double il = l + w, it = t + w, ir = rr - w, ib = bb - w;
      if (ir > il && ib > it) inside = capturePath([&](cairo_t* cr) { cairo_rectangle(cr, il, it, ir - il, ib - it); });
    } else {
      inside = capturePath([&](cairo_t* cr) {
        shapePath(cr, shape, l + w, t + w, rr - w, bb - w, cornerW - 2 * w, cornerH - 2 * w);
      });
    }
    if (!inside.elements.empty() && !driver->fillPath(inside, true, printerBrushOf(dc, brush), rop2, clip))
      return false;
  }
  if (!hasPen) return true;
  const std::uint32_t penColor = penPaint(dc, pen).color;
  if (w == 1 && shape == Shape::Rectangle) {
    const LONG x0 = r.left, y0 = r.top, x1 = r.right - 1, y1 = r.bottom - 1;
    if (x1 < x0 || y1 < y0) return true;
    std::vector<POINT> loop{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // A flat outline: there and back, so that both ends are drawn.
    if (x1 == x0 || y1 == y0) loop = {{x0, y0}, {x1, y1}};
    return driver->strokePath(pointsPath(loop, true), 1, penColor, rop2, clip);
  }
  PixelPath ring = capturePath([&](cairo_t* cr) {
    shapePath(cr, shape, l, t, rr, bb, cornerW, cornerH);
    shapePath(cr, shape, l + w, t + w, rr - w, bb - w, cornerW - 2 * w, cornerH - 2 * w);
  });
  return ring.elements.empty() || driver->fillPath(ring, false, PrinterBrush::solid(penColor),
                                                   rop2, clip);
}

// Rectangle, Ellipse and RoundRect: the brush inside the pen, the pen's
// ring inside the bounds; with no pen the filled shape is one pixel
// smaller to the right and the bottom.
BOOL drawShape(HDC handle, Shape shape, int left, int top, int right, int bottom, int ew, int eh) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  const RECT r = dc->surfaceRect(RECT{left, top, right, bottom});
  const double sx = std::fabs(dc->scaleX()), sy = std::fabs(dc->scaleY());
  const double cornerW = ew * sx, cornerH = eh * sy;
  std::optional<Canvas> canvasHolder;
  if (!drawingDriver(*dc)) {
    canvasHolder.emplace(*dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
    if (!canvasHolder->valid()) return TRUE;
  }
  const Pen* pen = dc->state.pen.get();
  const bool hasPen = pen && pen->style != PS_NULL;
  const int w = hasPen ? deviceWidth(*dc, pen) : 0;
  const Paint brush = brushPaint(*dc, dc->state.brush.get());
  const int rop2 = dc->state.rop2;
  const double l = r.left, t = r.top;
  const double rr = hasPen ? r.right : r.right - 1, bb = hasPen ? r.bottom : r.bottom - 1;
  if (routeShape(*dc, shape, r, w, brush, l, t, rr, bb, cornerW, cornerH)) return TRUE;
  if (!canvasHolder) {
    canvasHolder.emplace(*dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
    if (!canvasHolder->valid()) return TRUE;
  }
  Canvas& canvas = *canvasHolder;
  if (brush.type != Paint::Type::None) {
    if (shape == Shape::Rectangle) {
      paintRect(canvas, RECT{static_cast<LONG>(l + w), static_cast<LONG>(t + w), static_cast<LONG>(rr - w),
                             static_cast<LONG>(bb - w)},
                brush, rop2);
    } else {
      Mask inside = rasterize(intersection(r, canvas.area()), [&](cairo_t* cr) {
        shapePath(cr, shape, l + w, t + w, rr - w, bb - w, cornerW - 2 * w, cornerH - 2 * w);
        cairo_fill(cr);
      });
      paintMask(canvas, inside, brush, rop2);
    }
  }
  if (!hasPen) return TRUE;
  if (w == 1 && shape == Shape::Rectangle) {
    // One-pixel outlines go pixel by pixel so that styled pens dash.
    const LONG x0 = r.left, y0 = r.top, x1 = r.right - 1, y1 = r.bottom - 1;
    if (x1 < x0 || y1 < y0) return TRUE;
    std::vector<POINT> loop{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (x1 == x0 || y1 == y0) loop = {{x0, y0}, {x1, y1}};
    strokePoints(*dc, canvas, loop, loop.size() > 2, true);
    return TRUE;
  }
  Mask ring = rasterize(intersection(r, canvas.area()), [&](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shapePath(cr, shape, l, t, rr, bb, cornerW, cornerH);
    shapePath(cr, shape, l + w, t + w, rr - w, bb - w, cornerW - 2 * w, cornerH - 2 * w);
    cairo_fill(cr);
  });
  // Styled pens draw ellipses and rounded corners solid.
  paintMask(canvas, ring, penPaint(*dc, pen), rop2);
  return TRUE;
}

// A brush handle, or a system colour as COLOR_xxx + 1.
std::shared_ptr<Brush> brushOrSysColor(HBRUSH handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value > 0 && value <= 31) return lookup<Brush>(stockSysBrush(static_cast<int>(value - 1)));
  return lookup<Brush>(handle);
}

}  // namespace

// A region handed to the printer's driver as the system's GDI hands it
// region drawing: one transfer of `rop` per rectangle, with the paint as
// its brush (none for an operation without a pattern). Answers what the
// driver did not take, for the page bitmap: a rectangle is never drawn
// twice, which matters to inversions.
Rgn routeRegion(DC& dc, const Rgn& area, DWORD rop, const Paint* paint) {
  PrinterDriverSession* driver = drawingDriver(dc);
  if (!driver || (paint && paint->type == Paint::Type::None)) return area;
  PrinterBlit blit;
  blit.rop = rop;
  blit.stretchMode = dc.state.stretchMode;
  if (paint) blit.brush = printerBrushOf(dc, *paint);
  std::vector<RECT> storage;
  const std::vector<RECT>* clip = clipRects(dc, storage);
  for (int i = 0; i < area.count(); ++i) {
    blit.destination = area.rect(i);
    if (driver->blit(blit, clip)) continue;
    Rgn left;
    for (int k = i; k < area.count(); ++k) left.unite(Rgn(area.rect(k)));
    return left;
  }
  return Rgn();
}

void roundRectPath(cairo_t* cr, double l, double t, double r, double b, double rx, double ry) {
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, l, t, r - l, b - t);
    return;
  }
  auto corner = [&](double cx, double cy, double start) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, start, start + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(r - rx, t + ry, -M_PI / 2);
  corner(r - rx, b - ry, 0);
  corner(l + rx, b - ry, M_PI / 2);
  corner(l + rx, t + ry, M_PI);
  cairo_close_path(cr);
}

}  // namespace platform::gdi

using namespace platform::gdi;

COLORREF GetPixel(HDC handle, int x, int y) {
  auto dc = lookupDC(handle);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->toSurface(dc->toDevice(x, y));
  Canvas canvas(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
  if (!canvas.valid() || !canvas.clip().contains(p.x, p.y)) return CLR_INVALID;
  return colorOf(canvas.view().row(p.y)[p.x] & 0xFFFFFF);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  auto dc = lookupDC(handle);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->toSurface(dc->toDevice(x, y));
  if (drawingDriver(*dc)) {
    // The driver gets the pixel as a one-pixel pattern copy; the page it
    // draws on cannot be read back, so the answer is the colour it was
    // given, as the device shows it.
    const RECT pixel{p.x, p.y, p.x + 1, p.y + 1};
    if (p.x < 0 || p.y < 0 || p.x >= dc->surfaceWidth() || p.y >= dc->surfaceHeight() ||
        !dc->effectiveClip().contains(p.x, p.y))
      return CLR_INVALID;
    const std::uint32_t shown = dc->pixelFor(color);
    const Paint paint = solidPaint(shown);
    if (routeRegion(*dc, Rgn(pixel), PATCOPY, &paint).empty()) return colorOf(shown);
  }
  {
    Canvas canvas(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
    if (!canvas.valid() || !canvas.clip().contains(p.x, p.y)) return CLR_INVALID;
    paintRect(canvas, RECT{p.x, p.y, p.x + 1, p.y + 1}, solidPaint(dc->pixelFor(color)), R2_COPYPEN);
  }
  return GetPixel(handle, x, y);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

BOOL LineTo(HDC handle, int x, int y) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (dc->pathState == DC::PathState::Open) {
    const POINT point{x, y};
    return PolylineTo(handle, &point, 1);
  }
  const POINT from = dc->state.position;
  dc->state.position = POINT{x, y};
  const POINT points[2] = {from, POINT{x, y}};
  const auto surface = toSurfacePoints(*dc, points, 2);
  if (routeStroke(*dc, pointsPath(surface, false))) return TRUE;
  const int margin = deviceWidth(*dc, dc->state.pen.get()) + 1;
  Canvas canvas(*dc, boundsOf(surface, margin));
  if (canvas.valid()) strokePoints(*dc, canvas, surface, false, false);
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto surface = toSurfacePoints(*dc, points, count);
  if (routeStroke(*dc, pointsPath(surface, false))) return TRUE;
  Canvas canvas(*dc, boundsOf(surface, deviceWidth(*dc, dc->state.pen.get()) + 1));
  if (canvas.valid()) strokePoints(*dc, canvas, surface, false, false);
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto surface = toSurfacePoints(*dc, points, count);
  if (PrinterDriverSession* driver = drawingDriver(*dc)) {
    const Paint brush = brushPaint(*dc, dc->state.brush.get());
    if (solidPen(*dc, dc->state.pen.get())) {
      std::vector<RECT> storage;
      if (brush.type != Paint::Type::None)
        driver->fillPath(pointsPath(surface, true), dc->state.polyFillMode == WINDING, printerBrushOf(*dc, brush),
                         dc->state.rop2, clipRects(*dc, storage));
      routeStroke(*dc, pointsPath(surface, true));
      return TRUE;
    }
  }
  const RECT area = boundsOf(surface, deviceWidth(*dc, dc->state.pen.get()) + 1);
  Canvas canvas(*dc, area);
  if (!canvas.valid()) return TRUE;
  const Paint brush = brushPaint(*dc, dc->state.brush.get());
  if (brush.type != Paint::Type::None) {
    Mask inside = rasterize(intersection(area, canvas.area()), [&](cairo_t* cr) {
      cairo_set_fill_rule(cr, dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
      cairo_move_to(cr, surface[0].x + 0.5, surface[0].y + 0.5);
      for (std::size_t i = 1; i < surface.size(); ++i) cairo_line_to(cr, surface[i].x + 0.5, surface[i].y + 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    });
    paintMask(canvas, inside, brush, dc->state.rop2);
  }
  strokePoints(*dc, canvas, surface, true, false);
  return TRUE;
}

namespace platform::gdi {
namespace {

// A path of device units moved to the context's surface.
PixelPath onSurface(const DC& dc, const PixelPath& path) {
  PixelPath moved = path;
  for (PixelPath::Element& e : moved.elements)
    for (int k = 0; k < 3; ++k) {
      e.x[k] += dc.origin.x;
      e.y[k] += dc.origin.y;
    }
  return moved;
}

// The rows of the shape that show, over its whole width: the rasterizer
// cuts edges that start left of its area slightly differently, so a part
// of a page (a band) is rasterized as the whole page would be. Shapes wider
// than any page keep to the area.
RECT maskArea(const RECT& shape, const RECT& shown) {
  const RECT rows = intersection(shape, shown);
  if (isEmpty(rows) || shape.right - shape.left > 65536) return rows;
  return RECT{shape.left, rows.top, shape.right, rows.bottom};
}

// The area of a flood fill: the pixels inside `clip` (and the surface of
// `width` x `height`) that `fillable` (x, y) takes, joined to `start`;
// empty when the start is not taken. The area is marked first and painted
// after, so that a brush whose colour matches the surface colour cannot
// make the fill run on.
template <typename Fillable>
Rgn floodArea(POINT start, int width, int height, const Rgn& clip, Fillable fillable) {
  Rgn area;
  if (start.x < 0 || start.y < 0 || start.x >= width || start.y >= height || !fillable(start.x, start.y)) return area;
  std::vector<std::uint8_t> marked(static_cast<std::size_t>(width) * height, 0);
  auto open = [&](int px, int py) {
    return !marked[static_cast<std::size_t>(py) * width + px] && clip.contains(px, py) && fillable(px, py);
  };
  std::deque<POINT> todo{start};
  while (!todo.empty()) {
    const POINT p = todo.front();
    todo.pop_front();
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height || !open(p.x, p.y)) continue;
    // Whole runs of a row at once keep the region small.
    int left = p.x, right = p.x;
    while (left > 0 && open(left - 1, p.y)) --left;
    while (right + 1 < width && open(right + 1, p.y)) ++right;
    for (int i = left; i <= right; ++i) {
      marked[static_cast<std::size_t>(p.y) * width + i] = 1;
      todo.push_back(POINT{i, p.y - 1});
      todo.push_back(POINT{i, p.y + 1});
    }
    area.unite(Rgn(RECT{left, p.y, right + 1, p.y + 1}));
  }
  return area;
}

}  // namespace

PixelPath capturePath(const std::function<void(cairo_t*)>& draw) {
  PixelPath path;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_path_t* copy = cairo_copy_path(cr);
  if (copy && copy->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < copy->num_data; i += copy->data[i].header.length) {
      const cairo_path_data_t* d = &copy->data[i];
      PixelPath::Element e{PixelPath::Op::Close, {0, 0, 0}, {0, 0, 0}};
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO: e.op = PixelPath::Op::Move; break;
        case CAIRO_PATH_LINE_TO: e.op = PixelPath::Op::Line; break;
        case CAIRO_PATH_CURVE_TO: e.op = PixelPath::Op::Curve; break;
        case CAIRO_PATH_CLOSE_PATH: e.op = PixelPath::Op::Close; break;
      }
      const int n = e.op == PixelPath::Op::Curve ? 3 : e.op == PixelPath::Op::Close ? 0 : 1;
      for (int k = 0; k < n; ++k) {
        e.x[k] = d[1 + k].point.x;
        e.y[k] = d[1 + k].point.y;
      }
      path.elements.push_back(e);
    }
  }
  if (copy) cairo_path_destroy(copy);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Moves that start no line (cairo adds one after each closing) are
  // dropped.
  std::vector<PixelPath::Element> kept;
  for (std::size_t i = 0; i < path.elements.size(); ++i) {
    const bool lastMove = path.elements[i].op == PixelPath::Op::Move &&
                          (i + 1 == path.elements.size() || path.elements[i + 1].op == PixelPath::Op::Move);
    if (!lastMove) kept.push_back(path.elements[i]);
  }
  path.elements = std::move(kept);
  return path;
}

BOOL fillPixelPath(HDC handle, const PixelPath& devicePath, bool winding, const PrinterBrush& brush, int rop2) {
  auto dc = lookupDC(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const PixelPath path = onSurface(*dc, devicePath);
  const RECT area = pathBounds(path, 1);
  Canvas canvas(*dc, area);
  if (!canvas.valid()) return TRUE;
  Mask mask = rasterize(maskArea(area, canvas.area()), [&](cairo_t* cr) {
    cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    appendPath(cr, path);
    cairo_fill(cr);
  });
  paintMask(canvas, mask, paintOf(*dc, brush), rop2);
  return TRUE;
}

BOOL strokePixelPath(HDC handle, const PixelPath& devicePath, int width, std::uint32_t color, int rop2) {
  auto dc = lookupDC(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const PixelPath path = onSurface(*dc, devicePath);
  const RECT area = pathBounds(path, std::max(1, width) + 1);
  Canvas canvas(*dc, area);
  if (!canvas.valid()) return TRUE;
  const RECT cut = intersection(area, canvas.area());
  if (isEmpty(cut)) return TRUE;
  if (width <= 1) {
    ThinLines lines(cut, PS_SOLID);
    for (const auto& [points, closed] : pathFigures(path)) {
      for (std::size_t i = 0; i + 1 < points.size(); ++i) lines.segment(points[i], points[i + 1]);
      if (closed && points.size() > 1) lines.segment(points.back(), points.front());
    }
    paintMask(canvas, lines.on, solidPaint(color), rop2);
    return TRUE;
  }
  Mask mask = rasterize(maskArea(area, canvas.area()), [&](cairo_t* cr) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    appendPath(cr, path);
    cairo_stroke(cr);
  });
  paintMask(canvas, mask, solidPaint(color), rop2);
  return TRUE;
}

}  // namespace platform::gdi

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return drawShape(dc, Shape::Rectangle, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  return drawShape(dc, Shape::RoundRect, left, top, right, bottom, width, height);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return drawShape(dc, Shape::Ellipse, left, top, right, bottom, 0, 0);
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  auto brush = brushOrSysColor(brushHandle);
  if (!brush || !rect) {
    SetLastError(brush ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  const RECT r = dc->surfaceRect(*rect);
  const Paint paint = brushPaint(*dc, brush.get());
  // A printer's driver gets the fill as a pattern copy with the given
  // brush; painted only onto the page bitmap it would be lost to a driver
  // that records the page instead of rendering it.
  if (PrinterDriverSession* driver = drawingDriver(*dc); driver && paint.type != Paint::Type::None) {
    PrinterBlit blit;
    blit.destination = r;
    blit.rop = PATCOPY;
    blit.stretchMode = dc->state.stretchMode;
    blit.brush = printerBrushOf(*dc, paint);
    std::vector<RECT> storage;
    if (driver->blit(blit, clipRects(*dc, storage))) return 1;
  }
  Canvas canvas(*dc, r);
  if (canvas.valid()) paintRect(canvas, r, paint, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  auto brush = brushOrSysColor(brushHandle);
  if (!brush || !rect) {
    SetLastError(brush ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  const RECT r = dc->surfaceRect(*rect);
  if (isEmpty(r)) return 1;
  Rgn frame(r);
  frame.subtract(Rgn(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
  const Paint paint = brushPaint(*dc, brush.get());
  // A printer's driver gets the frame's rectangles as pattern copies.
  frame = routeRegion(*dc, frame, PATCOPY, &paint);
  if (frame.empty()) return 1;
  Canvas canvas(*dc, r);
  if (!canvas.valid()) return 1;
  paintRegion(canvas, frame, paint, R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!rect) return FALSE;
  const RECT r = dc->surfaceRect(*rect);
  // A printer's driver gets the inversion as a destination-inverting
  // transfer.
  const Rgn left = routeRegion(*dc, Rgn(r), DSTINVERT, nullptr);
  if (left.empty()) return TRUE;
  Canvas canvas(*dc, r);
  if (canvas.valid()) paintRegion(canvas, left, solidPaint(0), R2_NOT);
  return TRUE;
}

BOOL ExtFloodFill(HDC handle, int x, int y, COLORREF color, UINT type) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  const POINT start = dc->toSurface(dc->toDevice(x, y));
  const int width = dc->surfaceWidth(), height = dc->surfaceHeight();
  const std::uint32_t reference = dc->pixelFor(color);
  auto fillable = [&](std::uint32_t pixel) {
    pixel &= 0xFFFFFF;
    return type == FLOODFILLSURFACE ? pixel == reference : pixel != reference;
  };
  const Paint paint = brushPaint(*dc, dc->state.brush.get());
  if (drawingDriver(*dc)) {
    // The driver holds the page's drawing; the context can read only its
    // own page bitmap, which the fill leaves alone: the area found there
    // reaches the driver as pattern copies, in order with the rest.
    Bitmap* page = dc->target();
    const Rgn clip = dc->effectiveClip();
    if (!page || !page->direct() || !clip.contains(start.x, start.y)) return FALSE;
    const PixelView view = page->view();
    const Rgn area = floodArea(start, width, height, clip, [&](int px, int py) { return fillable(view.row(py)[px]); });
    if (area.empty()) return FALSE;
    // What the driver does not take goes to the page bitmap, as FillRgn's.
    const Rgn left = routeRegion(*dc, area, PATCOPY, &paint);
    if (left.empty()) return TRUE;
    Canvas canvas(*dc, left.box());
    if (canvas.valid()) paintRegion(canvas, left, paint, R2_COPYPEN);
    return TRUE;
  }
  Canvas canvas(*dc, RECT{0, 0, width, height});
  if (!canvas.valid() || !canvas.clip().contains(start.x, start.y)) return FALSE;
  const Rgn area = floodArea(start, width, height, canvas.clip(),
                             [&](int px, int py) { return fillable(canvas.view().row(py)[px]); });
  if (area.empty()) return FALSE;
  paintRegion(canvas, area, paint, R2_COPYPEN);
  return TRUE;
}

// Regions drawn with a brush: in device units, like the clip region.
BOOL FillRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  auto region = lookup<Region>(regionHandle);
  auto brush = brushOrSysColor(brushHandle);
  if (!region || !brush) return FALSE;
  Rgn area = region->rgn;
  area.translate(dc->origin.x, dc->origin.y);
  const Paint paint = brushPaint(*dc, brush.get());
  // A printer's driver gets the region as pattern copies, rectangle by
  // rectangle, as FillRect gives it one.
  area = routeRegion(*dc, area, PATCOPY, &paint);
  if (area.empty()) return TRUE;
  Canvas canvas(*dc, area.box());
  if (canvas.valid()) paintRegion(canvas, area, paint, R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC handle, HRGN region) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  return FillRgn(handle, region, static_cast<HBRUSH>(handleOf(dc->state.brush.get())));
}

BOOL InvertRgn(HDC handle, HRGN regionHandle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  auto region = lookup<Region>(regionHandle);
  if (!region) return FALSE;
  Rgn area = region->rgn;
  area.translate(dc->origin.x, dc->origin.y);
  area = routeRegion(*dc, area, DSTINVERT, nullptr);
  if (area.empty()) return TRUE;
  Canvas canvas(*dc, area.box());
  if (canvas.valid()) paintRegion(canvas, area, solidPaint(0), R2_NOT);
  return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle, int width, int height) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  auto region = lookup<Region>(regionHandle);
  auto brush = brushOrSysColor(brushHandle);
  if (!region || !brush || width <= 0 || height <= 0) return FALSE;
  // The frame: the region less its inside, where the inside is what stays
  // covered when the region moves by the frame's width and height.
  Rgn inside = region->rgn;
  for (const POINT shift : {POINT{width, 0}, POINT{-width, 0}, POINT{0, height}, POINT{0, -height}}) {
    Rgn moved = region->rgn;
    moved.translate(shift.x, shift.y);
    inside.intersect(moved);
  }
  Rgn frame = region->rgn;
  frame.subtract(inside);
  frame.translate(dc->origin.x, dc->origin.y);
  const Paint paint = brushPaint(*dc, brush.get());
  frame = routeRegion(*dc, frame, PATCOPY, &paint);
  if (frame.empty()) return TRUE;
  Canvas canvas(*dc, frame.box());
  if (canvas.valid()) paintRegion(canvas, frame, paint, R2_COPYPEN);
  return TRUE;
}

// ------------------------------------------------------------ path bracket

namespace {

bool refuseBracket() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// The point (logical units) as the rasterizer takes it.
std::pair<double, double> pathPoint(const DC& dc, const POINT& logical) {
  const POINT surface = dc.toSurface(dc.toDevice(logical.x, logical.y));
  return {surface.x + 0.5, surface.y + 0.5};
}

// A figure begun at the current position when none takes segments.
void beginFigure(DC& dc) {
  if (dc.figureOpen) return;
  const auto [x, y] = pathPoint(dc, dc.state.position);
  dc.path.elements.push_back(PixelPath::Element{PixelPath::Op::Move, {x, 0, 0}, {y, 0, 0}});
  dc.figureOpen = true;
}

// Empties the context's path and leaves it in the given state.
void resetPath(DC& dc, DC::PathState state) {
  dc.path.elements.clear();
  dc.pathState = state;
  dc.figureOpen = false;
}

}  // namespace

BOOL BeginPath(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  resetPath(*dc, DC::PathState::Open);
  return TRUE;
}

BOOL EndPath(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (dc->pathState != DC::PathState::Open) return refuseBracket();
  dc->pathState = DC::PathState::Ended;
  dc->figureOpen = false;
  return TRUE;
}

BOOL AbortPath(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  resetPath(*dc, DC::PathState::None);
  return TRUE;
}

BOOL CloseFigure(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (dc->pathState != DC::PathState::Open) return refuseBracket();
  if (dc->figureOpen) dc->path.elements.push_back(PixelPath::Element{PixelPath::Op::Close, {0, 0, 0}, {0, 0, 0}});
  dc->figureOpen = false;
  return TRUE;
}

BOOL PolylineTo(HDC handle, const POINT* points, DWORD count) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!points && count) return refuseBracket();
  if (dc->pathState != DC::PathState::Open) {
    // Outside a bracket: lines from the current position through the points.
    if (count == 0) return TRUE;
    std::vector<POINT> line{dc->state.position};
    line.insert(line.end(), points, points + count);
    dc->state.position = points[count - 1];
    return Polyline(handle, line.data(), static_cast<int>(line.size()));
  }
  for (DWORD i = 0; i < count; ++i) {
    beginFigure(*dc);
    const auto [x, y] = pathPoint(*dc, points[i]);
    dc->path.elements.push_back(PixelPath::Element{PixelPath::Op::Line, {x, 0, 0}, {y, 0, 0}});
    dc->state.position = points[i];
  }
  return TRUE;
}

BOOL PolyBezierTo(HDC handle, const POINT* points, DWORD count) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if ((!points && count) || count % 3 != 0 || dc->pathState != DC::PathState::Open) return refuseBracket();
  for (DWORD i = 0; i < count; i += 3) {
    beginFigure(*dc);
    PixelPath::Element e{PixelPath::Op::Curve, {0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < 3; ++k) std::tie(e.x[k], e.y[k]) = pathPoint(*dc, points[i + k]);
    dc->path.elements.push_back(e);
    dc->state.position = points[i + 2];
  }
  return TRUE;
}

BOOL FillPath(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (dc->pathState != DC::PathState::Ended) return refuseBracket();
  const PixelPath path = std::move(dc->path);
  resetPath(*dc, DC::PathState::None);
  const Paint brush = brushPaint(*dc, dc->state.brush.get());
  if (brush.type == Paint::Type::None || path.elements.empty()) return TRUE;
  const bool winding = dc->state.polyFillMode == WINDING;
  if (PrinterDriverSession* driver = drawingDriver(*dc)) {
    std::vector<RECT> storage;
    if (driver->fillPath(path, winding, printerBrushOf(*dc, brush), dc->state.rop2, clipRects(*dc, storage)))
      return TRUE;
  }
  const RECT area = pathBounds(path, 1);
  Canvas canvas(*dc, area);
  if (!canvas.valid()) return TRUE;
  Mask mask = rasterize(maskArea(area, canvas.area()), [&](cairo_t* cr) {
    cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    appendPath(cr, path);
    cairo_fill(cr);
  });
  paintMask(canvas, mask, brush, dc->state.rop2);
  return TRUE;
}
