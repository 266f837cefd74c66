// Regions and the clip region of a context.
#include "platform/gdi/dc.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace platform::gdi {
namespace {

// Takes over the given Rgn and puts it in a new shared Region object, so the creators below return
// a handle even when the region came out empty; their null results come from rejected arguments or
// a failed allocation.
HRGN insertRegion(Rgn rgn) {
  auto region = std::make_shared<Region>();
  region->rgn = std::move(rgn);
  return static_cast<HRGN>(insertObject(region));
}

// The pixel rows of a shape drawn with cairo (pixel centres inside).
Rgn regionOfShape(const RECT& bounds, const std::function<void(cairo_t*)>& path) {
  Rgn result;
  // A shape larger than a bitmap may be is refused by rasterize (empty).
  if (static_cast<long long>(bounds.right - bounds.left) * (bounds.bottom - bounds.top) > (1ll << 26)) return result;
  Mask mask = rasterize(bounds, [&](cairo_t* cr) {
    path(cr);
    cairo_fill(cr);
  });
  // No mask means nothing was drawn or the size was refused. The caller still wraps this empty
  // region in a handle.
  if (mask.data.empty()) return result;
  std::vector<RECT> runs;
  // Both the growth of `runs` and the building of the region can run out of memory, so both sit
  // inside the try.
  try {
    for (int y = bounds.top; y < bounds.bottom; ++y) {
      int x = bounds.left;
      while (x < bounds.right) {
        // A pixel belongs to the shape from mask value 128 up, so partly covered edge pixels are
        // either wholly in or wholly out.
        if (mask.at(x, y) < 128) {
          ++x;
          continue;
        }
        int end = x + 1;
        while (end < bounds.right && mask.at(end, y) >= 128) ++end;
        // Each run becomes a rectangle one row high with an exclusive right edge: mask values 0,
        // 200, 255, 90 from x = 0 give {1, y, 3, y + 1}.
        runs.push_back(RECT{x, y, end, y + 1});
        x = end;
      }
    }
    return Rgn::ofRects(runs.data(), runs.size());
  } catch (const std::bad_alloc&) {
    return result;  // no memory for its runs: empty, as a shape too large to draw
  }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return insertRegion(Rgn(normalized(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const RECT r = normalized(RECT{left, top, right, bottom});
  return insertRegion(regionOfShape(r, [&](cairo_t* cr) {
    // An empty rectangle adds no path, so the fill covers nothing. Going on would scale by zero,
    // which puts the cairo context into an error state.
    if (r.right <= r.left || r.bottom <= r.top) return;
    cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    // The unit circle is stretched to the rectangle's half sizes about its centre: (0, 0, 10, 4)
    // gives centre (5, 2) and radii 5 and 2. The translation must come first, or the centre would
    // be scaled too.
    cairo_scale(cr, (r.right - r.left) / 2.0, (r.bottom - r.top) / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  }));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  const RECT r = normalized(RECT{left, top, right, bottom});
  return insertRegion(regionOfShape(r, [&](cairo_t* cr) {
    const double l = r.left, t = r.top, rr = r.right, bb = r.bottom;
    if (rr <= l || bb <= t) return;
    // `width` and `height` are the corner ellipse's full diameters, halved here and capped at half
    // the rectangle. A corner width of 30 on a rectangle 10 wide gives a radius of 5, so opposite
    // corners meet but never cross.
    const double rx = std::min(width / 2.0, (rr - l) / 2), ry = std::min(height / 2.0, (bb - t) / 2);
    roundRectPath(cr, l, t, rr, bb, rx, ry);
  }));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Starts inside out so that the first point replaces all four edges; the check above has made
  // sure there are at least three points.
  RECT bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int i = 0; i < count; ++i) {
    bounds.left = std::min(bounds.left, points[i].x);
    bounds.top = std::min(bounds.top, points[i].y);
    bounds.right = std::max(bounds.right, points[i].x);
    bounds.bottom = std::max(bounds.bottom, points[i].y);
  }
  return insertRegion(regionOfShape(bounds, [&](cairo_t* cr) {
    // Set inside the path callback because regionOfShape fills right after it returns. The rule
    // matters where the outline crosses itself: WINDING can keep an overlap that ALTERNATE leaves
    // as a hole.
    cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
  }));
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
  auto d = lookup<Region>(destination);
  auto a = lookup<Region>(first);
  if (!d || !a) return ERROR;
  // A copy needs no second source, so `second` is not looked up and may be null in this mode.
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
    return d->rgn.kind();
  }
  auto b = lookup<Region>(second);
  if (!b) return ERROR;
  // Combined in a local value and stored only at the end, so the destination may also be one of
  // the sources, and an unknown mode leaves it as it was.
  Rgn result = a->rgn;
  switch (mode) {
    case RGN_AND: result.intersect(b->rgn); break;
    case RGN_OR: result.unite(b->rgn); break;
    case RGN_XOR: result.exclusive(b->rgn); break;
    case RGN_DIFF: result.subtract(b->rgn); break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
  }
  d->rgn = std::move(result);
  return d->rgn.kind();
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  auto region = lookup<Region>(handle);
  if (!region) return FALSE;
  // Replaces the contents of the existing object, so the handle stays the same for everyone who
  // holds it.
  region->rgn = Rgn(normalized(RECT{left, top, right, bottom}));
  return TRUE;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = lookup<Region>(handle);
  if (!region) return ERROR;
  region->rgn.translate(dx, dy);
  return region->rgn.kind();
}

int GetRgnBox(HRGN handle, LPRECT rect) {
  auto region = lookup<Region>(handle);
  if (!region || !rect) return ERROR;
  *rect = region->rgn.box();
  return region->rgn.kind();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = lookup<Region>(handle);
  // A handle that can't be resolved gives the same FALSE as a point outside the region.
  return region && region->rgn.contains(x, y) ? TRUE : FALSE;
}

DWORD GetRegionData(HRGN handle, DWORD size, RGNDATA* data) {
  auto region = lookup<Region>(handle);
  if (!region) return 0;
  const auto count = static_cast<DWORD>(region->rgn.count());
  // The header takes 32 bytes and each rectangle 16, so a region of three rectangles needs 80. A
  // call without a buffer returns this number whatever `size` says, which lets a caller ask first
  // and allocate after.
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
  if (!data) return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // An empty region gets an all-zero bounding rectangle in the header instead of asking box() for
  // one.
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, count, count * static_cast<DWORD>(sizeof(RECT)),
                            region->rgn.empty() ? RECT{} : region->rgn.box()};
  auto* rects = reinterpret_cast<RECT*>(reinterpret_cast<BYTE*>(data) + sizeof(RGNDATAHEADER));
  for (DWORD i = 0; i < count; ++i) rects[i] = region->rgn.rect(static_cast<int>(i));
  // Success answers with the size the caller passed, not the bytes written: a 100-byte buffer for
  // 80 bytes of data returns 100.
  return size;
}

HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data) {
  auto refuse = [] {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<HRGN>(nullptr);
  };
  if (!data || size < sizeof(RGNDATAHEADER)) return refuse();
  const RGNDATAHEADER& header = data->rdh;
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return refuse();
  // Dividing the room left, rather than multiplying the count, keeps a huge nCount from
  // overflowing. With size 80, (80 - 32) / 16 allows three rectangles. The subtraction can't wrap
  // because a size below the header's was refused above.
  if (header.nCount > (size - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return refuse();
  // Rotation or shear would turn rectangles into other shapes, which a list of rectangles can't
  // hold; only scaling and offsets pass.
  if (transform && (transform->eM12 != 0 || transform->eM21 != 0)) return refuse();
  const auto* bytes = reinterpret_cast<const BYTE*>(data) + sizeof(RGNDATAHEADER);
  try {
    // The count has been checked against the buffer, so this allocation is bounded by the caller's
    // size. A count of zero leads to an empty region.
    std::vector<RECT> rects(header.nCount);
    for (DWORD i = 0; i < header.nCount; ++i) {
      RECT& rect = rects[i];
      std::memcpy(&rect, bytes + i * sizeof(RECT), sizeof rect);  // the caller's buffer need not be aligned
      // Checked before the transform, because a negative scale may rightly swap the edges
      // afterwards.
      if (rect.right < rect.left || rect.bottom < rect.top) return refuse();
      if (transform) {
        auto map = [](float scale, float offset, LONG value) {
          // Computed in double and rounded to nearest, halves away from zero: a scale of 1.5 takes
          // 3 to 4.5 and then to 5.
          return static_cast<LONG>(std::lround(static_cast<double>(scale) * value + offset));
        };
        // A scale of -1 turns left 2 and right 5 into -2 and -5, so the edges have to be put back
        // in order.
        rect = normalized(
            RECT{map(transform->eM11, transform->eDx, rect.left), map(transform->eM22, transform->eDy, rect.top),
                 map(transform->eM11, transform->eDx, rect.right), map(transform->eM22, transform->eDy, rect.bottom)});
      }
    }
    return insertRegion(Rgn::ofRects(rects.data(), rects.size()));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  auto region = lookup<Region>(handle);
  if (!region || !rect) return FALSE;
  // intersect changes the region it is called on, so the test runs on a copy and the caller's
  // region stays whole.
  Rgn overlap = region->rgn;
  overlap.intersect(normalized(*rect));
  return overlap.empty() ? FALSE : TRUE;
}

BOOL EqualRgn(HRGN first, HRGN second) {
  auto a = lookup<Region>(first);
  auto b = lookup<Region>(second);
  // ERROR is 0, the same value as FALSE, so the result alone doesn't tell a bad handle from
  // unequal regions.
  if (!a || !b) return static_cast<BOOL>(ERROR);
  return a->rgn.equals(b->rgn) ? TRUE : FALSE;
}

// ------------------------------------------------------------- clipping

namespace {

int clipKind(const DC& dc) {
  // The kind of what can be drawn: the clip region (or the whole surface)
  // within the visible region and the surface.
  Rgn r = dc.effectiveClip();
  return r.kind();
}

}  // namespace

int ExtSelectClipRgn(HDC handle, HRGN regionHandle, int mode) {
  auto dc = lookupDC(handle);
  if (!dc) return ERROR;
  if (!regionHandle) {
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    // No clip region is not the same as an empty one: after the reset the whole surface may be
    // drawn on, while an empty region would shut out everything.
    dc->state.clip.reset();
    return clipKind(*dc);
  }
  auto region = lookup<Region>(regionHandle);
  if (!region) return ERROR;
  // Without a clip region everything the surface holds may be drawn.
  Rgn current = dc->state.clip ? *dc->state.clip
                               : Rgn(RECT{-dc->origin.x, -dc->origin.y, dc->surfaceWidth() - dc->origin.x,
                                          dc->surfaceHeight() - dc->origin.y});
  // The clip region is held in device units. The stored clip changes only after the switch, so an
  // unknown mode leaves the context as it was.
  switch (mode) {
    case RGN_COPY: current = region->rgn; break;
    case RGN_AND: current.intersect(region->rgn); break;
    case RGN_OR: current.unite(region->rgn); break;
    case RGN_XOR: current.exclusive(region->rgn); break;
    case RGN_DIFF: current.subtract(region->rgn); break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
  }
  dc->state.clip = std::move(current);
  return clipKind(*dc);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

namespace {

int changeClip(HDC handle, int left, int top, int right, int bottom, bool exclude) {
  auto dc = lookupDC(handle);
  if (!dc) return ERROR;
  // Both corners go to device units before they are ordered, since the mapping may flip an axis
  // and swap them.
  const POINT a = dc->toDevice(left, top), b = dc->toDevice(right, bottom);
  const Rgn rect(normalized(RECT{a.x, a.y, b.x, b.y}));
  // Without a clip region the start is the whole surface in device units: a surface of 100 by 50
  // with its origin at (10, 20) gives {-10, -20, 90, 30}.
  Rgn current = dc->state.clip ? *dc->state.clip
                               : Rgn(RECT{-dc->origin.x, -dc->origin.y, dc->surfaceWidth() - dc->origin.x,
                                          dc->surfaceHeight() - dc->origin.y});
  if (exclude)
    current.subtract(rect);
  else
    current.intersect(rect);
  // From here on the context has an explicit clip region, even if the rectangle took nothing away,
  // and GetClipRgn will answer 1.
  dc->state.clip = std::move(current);
  return clipKind(*dc);
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return changeClip(dc, left, top, right, bottom, false);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return changeClip(dc, left, top, right, bottom, true);
}

int OffsetClipRgn(HDC handle, int dx, int dy) {
  auto dc = lookupDC(handle);
  if (!dc) return ERROR;
  if (dc->state.clip) {
    // The offset is a distance, so it is taken as the difference of two mapped points, which
    // cancels the mapping's origin. If x maps to 2x + 10, a dx of 5 gives 20 - 10 = 10 device
    // units.
    const POINT a = dc->toDevice(0, 0), b = dc->toDevice(dx, dy);
    dc->state.clip->translate(b.x - a.x, b.y - a.y);
  }
  return clipKind(*dc);
}

int GetClipBox(HDC handle, LPRECT rect) {
  auto dc = lookupDC(handle);
  if (!dc || !rect) return ERROR;
  Rgn r = dc->effectiveClip();
  if (dc->dcKind == DcKind::Screen && !dc->state.clip) {
    // The screen has no pixels here but answers its whole size.
    r = Rgn(RECT{0, 0, GetDeviceCaps(handle, HORZRES), GetDeviceCaps(handle, VERTRES)});
  }
  RECT box = r.box();
  // The effective clip is in surface units: taking off the origin gives device units, and
  // toLogical then gives the caller's.
  OffsetRect(&box, -dc->origin.x, -dc->origin.y);
  const POINT a = dc->toLogical(box.left, box.top), b = dc->toLogical(box.right, box.bottom);
  *rect = normalized(RECT{a.x, a.y, b.x, b.y});
  return r.kind();
}

int GetClipRgn(HDC handle, HRGN regionHandle) {
  auto dc = lookupDC(handle);
  if (!dc) return -1;
  auto region = lookup<Region>(regionHandle);
  if (!region) return -1;
  // 0 means the context has no clip region, and the caller's region is left untouched; -1 is kept
  // for bad handles.
  if (!dc->state.clip) return 0;
  // Hands out the clip region as selected, in device units and not cut to the surface, unlike what
  // GetClipBox measures.
  region->rgn = *dc->state.clip;
  return 1;
}

BOOL PtVisible(HDC handle, int x, int y) {
  auto dc = lookupDC(handle);
  // -1 sets a bad context apart from a hidden point, but it is nonzero, so a plain truth test
  // reads it as visible.
  if (!dc) return static_cast<BOOL>(-1);
  // The effective clip is in surface units, so the point goes from logical to device to surface
  // before the test.
  const POINT p = dc->toSurface(dc->toDevice(x, y));
  return dc->effectiveClip().contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, const RECT* rect) {
  auto dc = lookupDC(handle);
  if (!dc || !rect) return FALSE;
  Rgn r = dc->effectiveClip();
  r.intersect(dc->surfaceRect(*rect));
  return r.empty() ? FALSE : TRUE;
}
