// Block transfers: BitBlt, StretchBlt, PatBlt, TransparentBlt, AlphaBlend
// and the DIB transfers StretchDIBits and SetDIBitsToDevice.
#include "platform/gdi/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::gdi {
namespace {

bool ropNeedsSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }

// Source pixels for the rows of a destination of `width` x `height`,
// sampled on demand so that a page is never copied whole: row(y) answers
// the `width` pixels of destination row y (mirrored when asked). Pixels
// outside the source bitmap are black. HALFTONE (`smooth`) scales the whole
// source once with cairo's averaging filter.
class SourceSampler {
 public:
  // `visible` (destination pixels, relative to its corner) is the part
  // that will be asked for; averaging scales only that part.
  SourceSampler(const Bitmap& source, const RECT& rect, int width, int height, bool mirrorX, bool mirrorY, bool smooth,
                const RECT& visible = RECT{0, 0, 0, 0})
      : source_(source), rect_(rect), width_(width), height_(height), mirrorY_(mirrorY), visible_(visible) {
    const int sw = rect.right - rect.left, sh = rect.bottom - rect.top;
    identity_ = sw == width && sh == height && !mirrorX;
    full_.resize(static_cast<std::size_t>(source.width));
    segment_.resize(static_cast<std::size_t>(sw));
    out_.resize(static_cast<std::size_t>(width));
    if (!identity_) {
      columns_.resize(static_cast<std::size_t>(width));
      for (int x = 0; x < width; ++x) {
        const int sx = static_cast<int>((static_cast<long long>(x) * 2 + 1) * sw / (2ll * width));
        columns_[static_cast<std::size_t>(x)] = mirrorX ? sw - 1 - sx : sx;
      }
    }
    if (smooth) scaleAll(mirrorX);
  }

  // A 1:1 sampler reads each destination row from its own source row, so a
  // row can be read in parts: part(y, from, to) answers row(y)'s pixels at
  // least for destination columns from..to-1, reading no others.
  bool readsInParts() const { return identity_ && scaled_.empty(); }
  const std::uint32_t* part(int y, int from, int to) {
    int sy = y;
    if (mirrorY_) sy = rect_.bottom - rect_.top - 1 - sy;
    sy += rect_.top;
    if (sy == cachedRow_ || sy < 0 || sy >= source_.height || rect_.left < 0 || rect_.right > source_.width)
      return row(y);
    cachedRow_ = -1 - (1 << 30);  // full_ holds a part of the row only
    source_.readRows(sy, sy + 1, rect_.left + from, rect_.left + to, full_.data(), 0);
    return full_.data() + rect_.left;
  }

  const std::uint32_t* row(int y) {
    if (!scaled_.empty()) {
      // Rows of the visible part, placed so that [x] is destination column x.
      const int vw = visible_.right - visible_.left;
      std::fill(out_.begin(), out_.end(), 0);
      if (y >= visible_.top && y < visible_.bottom)
        std::memcpy(out_.data() + visible_.left, scaled_.data() + static_cast<std::size_t>(y - visible_.top) * vw,
                    static_cast<std::size_t>(vw) * 4);
      return out_.data();
    }
    const int sh = rect_.bottom - rect_.top;
    int sy = static_cast<int>((static_cast<long long>(y) * 2 + 1) * sh / (2ll * height_));
    if (mirrorY_) sy = sh - 1 - sy;
    const std::uint32_t* segment = sourceRow(rect_.top + sy);
    if (identity_) return segment;
    for (int x = 0; x < width_; ++x) out_[static_cast<std::size_t>(x)] = segment[columns_[static_cast<std::size_t>(x)]];
    return out_.data();
  }

 private:
  // The source rectangle's pixels of one source row (cached).
  const std::uint32_t* sourceRow(int y) {
    if (y == cachedRow_) return cached_;
    cachedRow_ = y;
    const int left = std::max<LONG>(rect_.left, 0), right = std::min<LONG>(rect_.right, source_.width);
    const bool inside = y >= 0 && y < source_.height && left < right;
    if (inside && left == rect_.left && right == rect_.right) {
      // Wholly within the bitmap (the usual case): read in place.
      source_.readRows(y, y + 1, left, right, full_.data(), 0);
      cached_ = full_.data() + left;
      return cached_;
    }
    std::fill(segment_.begin(), segment_.end(), 0);
    if (inside) {
      source_.readRows(y, y + 1, left, right, full_.data(), 0);
      std::memcpy(segment_.data() + (left - rect_.left), full_.data() + left,
                  static_cast<std::size_t>(right - left) * 4);
    }
    cached_ = segment_.data();
    return cached_;
  }

  void scaleAll(bool mirrorX) {
    const int sw = rect_.right - rect_.left, sh = rect_.bottom - rect_.top;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * sw, sourceRow(rect_.top + y),
                  static_cast<std::size_t>(sw) * 4);
    const int vw = visible_.right - visible_.left, vh = visible_.bottom - visible_.top;
    if (vw <= 0 || vh <= 0) return;
    scaled_.assign(static_cast<std::size_t>(vw) * vh, 0);
    cairo_surface_t* from = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                CAIRO_FORMAT_RGB24, sw, sh, sw * 4);
    cairo_surface_t* to = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(scaled_.data()),
                                                              CAIRO_FORMAT_RGB24, vw, vh, vw * 4);
    cairo_t* cr = cairo_create(to);
    cairo_translate(cr, -visible_.left, -visible_.top);
    cairo_translate(cr, mirrorX ? width_ : 0, mirrorY_ ? height_ : 0);
    cairo_scale(cr, (mirrorX ? -1.0 : 1.0) * width_ / sw, (mirrorY_ ? -1.0 : 1.0) * height_ / sh);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(to);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    for (auto& p : scaled_) p &= 0x00FFFFFF;
  }

  const Bitmap& source_;
  RECT rect_;
  int width_;
  int height_;
  bool mirrorY_;
  RECT visible_;
  bool identity_ = false;
  int cachedRow_ = -1 - (1 << 30);
  const std::uint32_t* cached_ = nullptr;  // the cached row's pixels
  std::vector<int> columns_;
  std::vector<std::uint32_t> full_;
  std::vector<std::uint32_t> segment_;
  std::vector<std::uint32_t> out_;
  std::vector<std::uint32_t> scaled_;
};

// Calls rowOfBand(y, band) for each row y of each band of `clip` (its
// rectangles that share their rows, left to right), so that a shaped clip
// of many rectangles a row samples each source row once instead of once a
// rectangle.
template <class RowOfBand>
void forEachClipRow(const Rgn& clip, RowOfBand&& rowOfBand) {
  const int count = clip.count();
  std::vector<RECT> band;
  for (int first = 0; first < count;) {
    band.assign(1, clip.rect(first));
    int next = first + 1;
    for (; next < count; ++next) {
      const RECT r = clip.rect(next);
      if (r.top != band[0].top || r.bottom != band[0].bottom) break;
      band.push_back(r);
    }
    for (int y = band[0].top; y < band[0].bottom; ++y) rowOfBand(y, static_cast<const std::vector<RECT>&>(band));
    first = next;
  }
}

// Calls pixel(destination, source) for each pixel of the canvas's clip, the
// source read by the sampler at the same place of `dst`.
template <class Pixel>
void forEachSourcePixel(Canvas& canvas, SourceSampler& sampler, const RECT& dst, Pixel&& pixel) {
  forEachClipRow(canvas.clip(), [&](int y, const std::vector<RECT>& band) {
    std::uint32_t* row = canvas.view().row(y);
    const std::uint32_t* sourceRow = sampler.row(y - dst.top);
    for (const RECT& r : band)
      for (int x = r.left; x < r.right; ++x) pixel(row[x], sourceRow[x - dst.left]);
  });
}

struct BlitSource {
  const Bitmap* bitmap = nullptr;
  RECT rect{0, 0, 0, 0};                // surface units of the source, may be reversed
  bool monochromeDevice = false;        // a 1-bit device bitmap: text and background colours apply
  std::uint32_t background = 0xFFFFFF;  // the source context's background (colour to monochrome)
};

// Formats whose packed rows can be copied as they are.
bool sameFormat(const Bitmap& a, const Bitmap& b) {
  if (a.bitCount != b.bitCount || a.bitCount < 8) return false;
  if (a.bitCount == 16 || a.bitCount == 32) {
    if (a.direct() && b.direct()) return true;
    return a.compression == b.compression && std::memcmp(a.masks, b.masks, sizeof(a.masks)) == 0;
  }
  if (a.bitCount == 8)
    return a.colors.size() == b.colors.size() &&
           std::memcmp(a.colors.data(), b.colors.data(), a.colors.size() * sizeof(RGBQUAD)) == 0;
  return true;
}

// SRCCOPY of equal sizes between bitmaps of one format: the packed bytes of
// each clipped row move as they are (memmove: source and destination may be
// one bitmap).
bool copyPacked(DC& dc, const RECT& dst, const BlitSource& src) {
  Bitmap* target = dc.target();
  const Bitmap* from = src.bitmap;
  // A shadowed bitmap's bits are current outside a canvas, so its packed
  // rows can be copied too.
  if (!target || !from || !sameFormat(*target, *from)) return false;
  const int bytesPerPixel = target->bitCount / 8;
  Rgn clip = dc.effectiveClip();
  clip.intersect(dst);
  // Rows whose source lies outside the source bitmap are left alone.
  Rgn sourceArea(RECT{0, 0, from->width, from->height});
  sourceArea.translate(dst.left - src.rect.left, dst.top - src.rect.top);
  clip.intersect(sourceArea);
  const bool downwards = !(from == target && src.rect.top < dst.top);
  for (int i = 0; i < clip.count(); ++i) {
    const RECT r = clip.rect(i);
    const int rows = r.bottom - r.top;
    for (int k = 0; k < rows; ++k) {
      const int y = downwards ? r.top + k : r.bottom - 1 - k;
      const int sy = y - dst.top + src.rect.top;
      const int sx = r.left - dst.left + src.rect.left;
      std::memmove(target->rowBits(y) + static_cast<std::size_t>(r.left) * bytesPerPixel,
                   from->rowBits(sy) + static_cast<std::size_t>(sx) * bytesPerPixel,
                   static_cast<std::size_t>(r.right - r.left) * bytesPerPixel);
    }
  }
  return true;
}

// The general transfer: destination rectangle `dst` (surface units, may
// be reversed), a source (or none) resampled to it, the pattern, and the
// ternary raster operation.
// A reversed rectangle (negative width or height) covers the pixels from
// its start back to, not including, its end: x + w + 1 .. x.
RECT reversedToPixels(RECT r) {
  if (r.right < r.left) r = RECT{r.right + 1, r.top, r.left + 1, r.bottom};
  if (r.bottom < r.top) r = RECT{r.left, r.bottom + 1, r.right, r.top + 1};
  return r;
}

// The pixels of a part of a bitmap (normalized, inside it) as 32-bit
// pixels, a 32-bit bitmap's alpha byte kept; false for an empty part or
// one past the image limit.
bool copySourcePart(const Bitmap& bitmap, const RECT& part, std::vector<std::uint32_t>& out) {
  if (part.left < 0 || part.top < 0 || part.right > bitmap.width || part.bottom > bitmap.height || isEmpty(part))
    return false;
  const int width = part.right - part.left, height = part.bottom - part.top;
  if (static_cast<unsigned long long>(width) * height * 4 > ImageByteLimit()) return false;
  out.resize(static_cast<std::size_t>(width) * height);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(bitmap.width));
  for (int y = part.top; y < part.bottom; ++y) {
    if (bitmap.direct() || bitmap.shadow.empty()) bitmap.readRows(y, y + 1, 0, bitmap.width, row.data(), 0);
    else std::memcpy(row.data(), bitmap.shadow.data() + static_cast<std::size_t>(y) * bitmap.width, row.size() * 4);
    std::memcpy(out.data() + static_cast<std::size_t>(y - part.top) * width, row.data() + part.left,
                static_cast<std::size_t>(width) * 4);
  }
  return true;
}

// A transfer handed to the printer's driver: the source part copied as
// 32-bit pixels. False leaves it to the page bitmap (sources that take the
// context's colours, operations that use a missing brush, sources partly
// outside their bitmap).
bool routeTransfer(DC& dc, const RECT& dst, const BlitSource* src, DWORD rop) {
  PrinterDriverSession* driver = drawingDriver(dc);
  if (!driver) return false;
  const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
  const bool patternUsed = (((code >> 4) ^ code) & 0x0F) != 0;
  const Paint pattern = brushPaint(dc, dc.state.brush.get());
  if (patternUsed && pattern.type == Paint::Type::None) return false;
  PrinterBlit blit;
  blit.destination = dst;
  blit.rop = rop;
  blit.stretchMode = dc.state.stretchMode;
  if (patternUsed) blit.brush = printerBrushOf(dc, pattern);
  const bool sourceUsed = (((code >> 2) ^ code) & 0x33) != 0;
  if (src && sourceUsed) {
    if (!src->bitmap || src->monochromeDevice) return false;
    const Bitmap& bitmap = *src->bitmap;
    const RECT sr = reversedToPixels(src->rect);
    if (!copySourcePart(bitmap, sr, blit.sourcePixels)) return false;
    blit.sourceWidth = sr.right - sr.left;
    blit.sourceHeight = sr.bottom - sr.top;
    // The same direction as asked, inside the copy.
    blit.source = src->rect;
    OffsetRect(&blit.source, -sr.left, -sr.top);
  }
  std::vector<RECT> storage;
  return driver->blit(blit, clipRects(dc, storage));
}

BOOL transfer(DC& dc, RECT dst, const BlitSource* src, DWORD rop) {
  if (routeTransfer(dc, dst, src, rop)) return TRUE;
  bool mirrorX = dst.right < dst.left, mirrorY = dst.bottom < dst.top;
  dst = reversedToPixels(dst);
  int width = dst.right - dst.left, height = dst.bottom - dst.top;
  if (width == 0 || height == 0) return TRUE;
  const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
  std::unique_ptr<SourceSampler> sampler;
  bool sourceAlpha = false;
  enum class Convert { None, MonochromeToColour, ColourToMonochrome } convert = Convert::None;
  std::uint32_t fore = 0, back = 0, sourceBackground = 0;
  if (src) {
    RECT sr = src->rect;
    if (sr.right < sr.left) mirrorX = !mirrorX;
    if (sr.bottom < sr.top) mirrorY = !mirrorY;
    sr = reversedToPixels(sr);
    if (sr.right - sr.left == width && sr.bottom - sr.top == height && !mirrorX && !mirrorY) {
      // 1:1: only the part that shows is read, whatever the sizes asked.
      const RECT shown = intersection(dst, dc.effectiveClip().box());
      if (isEmpty(shown)) return TRUE;
      sr = RECT{sr.left + (shown.left - dst.left), sr.top + (shown.top - dst.top), sr.left + (shown.right - dst.left),
                sr.top + (shown.bottom - dst.top)};
      dst = shown;
      width = dst.right - dst.left;
      height = dst.bottom - dst.top;
    }
    const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    if (sw == 0 || sh == 0) return TRUE;
    if (code == 0xCC && sw == width && sh == height && !mirrorX && !mirrorY) {
      BlitSource plain = *src;
      plain.rect = sr;
      const Bitmap* target = dc.target();
      if (target && target->bitCount >= 8 && !src->monochromeDevice && copyPacked(dc, dst, plain)) return TRUE;
    }
    // Rows are sampled one at a time; only averaging holds whole images
    // (the source rectangle and the scaled result).
    const bool smooth = dc.state.stretchMode == HALFTONE && !(sw == width && sh == height);
    RECT visible = intersection(dst, dc.effectiveClip().box());
    OffsetRect(&visible, -dst.left, -dst.top);
    const unsigned long long rowBytes = (static_cast<unsigned long long>(sw) + width) * 4;
    const unsigned long long wholeBytes =
        (static_cast<unsigned long long>(sw) * sh +
         static_cast<unsigned long long>(visible.right - visible.left) * (visible.bottom - visible.top)) *
        4;
    if (rowBytes > ImageByteLimit() || (smooth && wholeBytes > ImageByteLimit())) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    sampler = std::make_unique<SourceSampler>(*src->bitmap, sr, width, height, mirrorX, mirrorY, smooth, visible);
    sourceAlpha = src->bitmap->bitCount == 32;
    const bool monoDestination = dc.monochrome();
    if (src->monochromeDevice && !monoDestination) {
      convert = Convert::MonochromeToColour;
      fore = dc.pixelFor(dc.state.textColor);
      back = dc.pixelFor(dc.state.bkColor);
      sourceAlpha = false;
    } else if (monoDestination && src->bitmap->bitCount != 1) {
      convert = Convert::ColourToMonochrome;
      sourceBackground = src->background;
      sourceAlpha = false;
    }
  }
  const Paint pattern = brushPaint(dc, dc.state.brush.get());
  // Operations that ignore the destination write every pixel, so a
  // shadowed destination need not be read first (a hatch on a transparent
  // background leaves its gaps alone, so it reads).
  const bool ignoresDestination = (((code >> 1) ^ code) & 0x55) == 0;
  const bool patternGaps = pattern.type == Paint::Type::Hatch && !pattern.opaqueBackground;
  const bool patternUsed = (((code >> 4) ^ code) & 0x0F) != 0;
  Canvas canvas(dc, dst, ignoresDestination && !(patternUsed && (patternGaps || pattern.type == Paint::Type::None)));
  if (!canvas.valid()) return TRUE;
  const bool mono = canvas.monochrome();
  // A 1:1 source is read under a band's few rectangles only, when they
  // leave most of the row out (a frame's outline).
  const bool partsAllowed = sampler && sampler->readsInParts();
  forEachClipRow(canvas.clip(), [&](int y, const std::vector<RECT>& band) {
    std::uint32_t* row = canvas.view().row(y);
    bool inParts = partsAllowed && band.size() <= 8;
    if (inParts && band.size() > 1) {
      long covered = 0;
      for (const RECT& r : band) covered += r.right - r.left;
      inParts = covered * 2 < width;
    }
    const std::uint32_t* sourceRow = sampler && !inParts ? sampler->row(y - dst.top) - dst.left : nullptr;
    for (const RECT& r : band) {
      if (inParts) sourceRow = sampler->part(y - dst.top, r.left - dst.left, r.right - dst.left) - dst.left;
      if (sourceRow && !patternUsed && convert == Convert::None) {
        applyRop3Run(code, sourceRow + r.left, row + r.left, r.right - r.left, code == 0xCC && sourceAlpha);
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        std::uint32_t p = 0;
        if (!pattern.at(x, y, &p)) p = row[x];
        if (mono)
          p = ((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100 >= 128) ? 0xFFFFFF : 0;
        std::uint32_t s = sourceRow ? sourceRow[x] : 0;
        if (convert == Convert::MonochromeToColour) s = (s & 0xFFFFFF) ? back : fore;
        else if (convert == Convert::ColourToMonochrome) s = (s & 0xFFFFFF) == sourceBackground ? 0xFFFFFF : 0;
        if (code == 0xCC && sourceAlpha) {
          row[x] = s;  // a 32-bit copy carries its alpha
          continue;
        }
        row[x] = applyRop3(code, p, s, row[x]) & 0x00FFFFFF;
      }
    }
  });
  return TRUE;
}

bool sourceOf(DC& source, int x, int y, int width, int height, BlitSource* out) {
  const Bitmap* bitmap = source.target();
  if (!bitmap) return false;
  const POINT a = source.toSurface(source.toDevice(x, y));
  const POINT b = source.toSurface(source.toDevice(x + width, y + height));
  out->bitmap = bitmap;
  out->rect = RECT{a.x, a.y, b.x, b.y};
  out->monochromeDevice = bitmap->bitCount == 1 && !bitmap->dib;
  out->background = source.pixelFor(source.state.bkColor);
  return true;
}

RECT destinationRect(const DC& dc, int x, int y, int width, int height) {
  const POINT a = dc.toSurface(dc.toDevice(x, y));
  const POINT b = dc.toSurface(dc.toDevice(x + width, y + height));
  return RECT{a.x, a.y, b.x, b.y};
}

BOOL stretch(HDC handle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw, int sh,
             DWORD rop) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!ropNeedsSource(rop)) return transfer(*dc, destinationRect(*dc, x, y, width, height), nullptr, rop);
  if (!sourceHandle) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto source = lookupDC(sourceHandle);
  if (!source) return FALSE;
  BlitSource src;
  if (!sourceOf(*source, sx, sy, sw, sh, &src)) return TRUE;  // a source without pixels gives nothing
  // Keep the source's bitmap alive while it is read.
  std::shared_ptr<Bitmap> keep = source->state.bitmap;
  return transfer(*dc, destinationRect(*dc, x, y, width, height), &src, rop);
}

// A 32-bit top-down bitmap over a caller's pixels (not owned): the source
// of the transfers and blends handed back by a printer's driver.
void viewPixels(Bitmap& bitmap, const std::vector<std::uint32_t>& pixels, int width, int height) {
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bitCount = 32;
  bitmap.dib = true;
  bitmap.topDown = true;
  bitmap.rowBytes = static_cast<std::size_t>(width) * 4;
  bitmap.bits = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(pixels.data()));
  bitmap.bytes = 0;
}

bool validPixels(const std::vector<std::uint32_t>& pixels, int width, int height) {
  return width > 0 && height > 0 && pixels.size() >= static_cast<std::size_t>(width) * height;
}

// The source part `sr` (inside the source) stretched over `dst` (surface
// units, normalized) and blended into the context's pixels.
BOOL blendOnto(DC& dc, const RECT& dst, const Bitmap& source, const RECT& sr, BLENDFUNCTION blend) {
  const int w = dst.right - dst.left, h = dst.bottom - dst.top;
  if (w <= 0 || h <= 0) return TRUE;
  if ((static_cast<unsigned long long>(sr.right - sr.left) + w) * 4 > platform::ImageByteLimit()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // Reading keeps the top byte of 32-bit sources: the per-pixel alpha.
  SourceSampler sampler(source, sr, w, h, false, false, false);
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) && source.bitCount == 32;
  const unsigned constant = blend.SourceConstantAlpha;
  Canvas canvas(dc, dst);
  if (!canvas.valid()) return TRUE;
  forEachSourcePixel(canvas, sampler, dst, [&](std::uint32_t& d, std::uint32_t s) {
    const unsigned sa = perPixel ? (s >> 24) : 255;
    // Premultiplied source: out = s * c + d * (1 - sa * c).
    const unsigned keep = 255 * 255 - sa * constant;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
      const unsigned sc = shift == 24 ? sa : (s >> shift) & 0xFF;
      const unsigned dcol = (d >> shift) & 0xFF;
      const unsigned v = (sc * constant * 255 + dcol * keep + 255 * 255 / 2) / (255 * 255);
      out |= std::min(v, 255u) << shift;
    }
    d = out;
  });
  return TRUE;
}

}  // namespace

bool routePixels(DC& dc, const RECT& dst, std::vector<std::uint32_t> pixels, DWORD rop) {
  PrinterDriverSession* driver = drawingDriver(dc);
  if (!driver) return false;
  PrinterBlit blit;
  blit.destination = dst;
  blit.sourceWidth = dst.right - dst.left;
  blit.sourceHeight = dst.bottom - dst.top;
  blit.source = RECT{0, 0, blit.sourceWidth, blit.sourceHeight};
  blit.sourcePixels = std::move(pixels);
  blit.rop = rop;
  blit.stretchMode = dc.state.stretchMode;
  std::vector<RECT> storage;
  return driver->blit(blit, clipRects(dc, storage));
}

BOOL blendPixels(HDC handle, const PrinterBlend& blend) {
  auto dc = lookupDC(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const RECT& sr = blend.source;
  if (!validPixels(blend.sourcePixels, blend.sourceWidth, blend.sourceHeight) || sr.left < 0 || sr.top < 0 ||
      sr.right > blend.sourceWidth || sr.bottom > blend.sourceHeight || isEmpty(sr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Bitmap source;
  viewPixels(source, blend.sourcePixels, blend.sourceWidth, blend.sourceHeight);
  RECT destination = normalized(blend.destination);
  OffsetRect(&destination, dc->origin.x, dc->origin.y);
  return blendOnto(*dc, destination, source, sr, blend.function);
}

BOOL blitPixels(HDC handle, const PrinterBlit& blit) {
  auto dc = lookupDC(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Bitmap source;
  BlitSource from;
  if (!blit.sourcePixels.empty()) {
    if (!validPixels(blit.sourcePixels, blit.sourceWidth, blit.sourceHeight)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    viewPixels(source, blit.sourcePixels, blit.sourceWidth, blit.sourceHeight);
    from.bitmap = &source;
    from.rect = blit.source;
    from.background = dc->pixelFor(dc->state.bkColor);
  }
  const int saved = SaveDC(handle);
  SetStretchBltMode(handle, blit.stretchMode ? blit.stretchMode : BLACKONWHITE);
  // The brush as a brush of this context: the hatch's gaps through its
  // background colour and mode, every kind from its origin.
  auto made = std::make_shared<Brush>();
  const PrinterBrush& b = blit.brush;
  made->color = colorOf(b.color);
  if (b.kind == PrinterBrush::Kind::Hatch) {
    made->style = BS_HATCHED;
    made->hatch = b.hatch;
    SetBkColor(handle, colorOf(b.background));
    SetBkMode(handle, b.opaqueBackground ? OPAQUE : TRANSPARENT);
  } else if (b.kind == PrinterBrush::Kind::Pattern && b.tileWidth > 0 && b.tileHeight > 0 &&
             b.tile.size() == static_cast<std::size_t>(b.tileWidth) * b.tileHeight) {
    made->style = BS_PATTERN;
    made->tileWidth = b.tileWidth;
    made->tileHeight = b.tileHeight;
    made->tile = b.tile;
  } else if (b.kind == PrinterBrush::Kind::Pattern) {
    made->style = BS_NULL;
  }
  SetBrushOrgEx(handle, b.origin.x, b.origin.y, nullptr);
  HBRUSH brush = static_cast<HBRUSH>(insertObject(made));
  SelectObject(handle, brush);
  RECT destination = blit.destination;
  OffsetRect(&destination, dc->origin.x, dc->origin.y);
  const BOOL done = transfer(*dc, destination, blit.sourcePixels.empty() ? nullptr : &from, blit.rop);
  RestoreDC(handle, saved);
  DeleteObject(brush);
  return done;
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return stretch(dc, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  return stretch(dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (ropNeedsSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return transfer(*dc, destinationRect(*dc, x, y, width, height), nullptr, rop);
}

BOOL TransparentBlt(HDC handle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw, int sh,
                    UINT transparent) {
  auto dc = lookupDC(handle);
  auto source = sourceHandle ? lookupDC(sourceHandle) : nullptr;
  if (!dc || !source) return FALSE;
  if (width < 0 || height < 0 || sw < 0 || sh < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BlitSource src;
  if (!sourceOf(*source, sx, sy, sw, sh, &src)) return TRUE;
  const RECT dst = normalized(destinationRect(*dc, x, y, width, height));
  const RECT sr = normalized(src.rect);
  const int w = dst.right - dst.left, h = dst.bottom - dst.top;
  if (w == 0 || h == 0) return TRUE;
  if ((static_cast<unsigned long long>(sr.right - sr.left) + w) * 4 > platform::ImageByteLimit()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  SourceSampler sampler(*src.bitmap, sr, w, h, false, false, false);
  const std::uint32_t key = source->pixelFor(transparent);
  const std::uint32_t fore = dc->pixelFor(dc->state.textColor), back = dc->pixelFor(dc->state.bkColor);
  if (drawingDriver(*dc)) {
    // A printer's driver gets two transfers that leave the page where the
    // transparent colour was: the mask of that colour (white) ANDed on,
    // then the image with that colour black ORed on.
    if (static_cast<unsigned long long>(w) * h * 8 > platform::ImageByteLimit()) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    std::vector<std::uint32_t> mask(static_cast<std::size_t>(w) * h), image(mask.size());
    bool transparentSeen = false, imageSeen = false;
    for (int yy = 0; yy < h; ++yy) {
      const std::uint32_t* sourceRow = sampler.row(yy);
      for (int xx = 0; xx < w; ++xx) {
        const std::size_t k = static_cast<std::size_t>(yy) * w + xx;
        std::uint32_t s = sourceRow[xx] & 0xFFFFFF;
        if (s == key) {
          mask[k] = 0xFFFFFF;
          transparentSeen = true;
          continue;
        }
        if (src.monochromeDevice) s = s ? back : fore;
        image[k] = s;
        imageSeen = true;
      }
    }
    if (!imageSeen) return TRUE;
    const bool routed = transparentSeen ? routePixels(*dc, dst, std::move(mask), SRCAND) &&
                                              routePixels(*dc, dst, std::move(image), SRCPAINT)
                                        : routePixels(*dc, dst, std::move(image), SRCCOPY);
    if (routed) return TRUE;
  }
  Canvas canvas(*dc, dst);
  if (!canvas.valid()) return TRUE;
  const bool toColour = src.monochromeDevice && !canvas.monochrome();
  forEachSourcePixel(canvas, sampler, dst, [&](std::uint32_t& d, std::uint32_t s) {
    s &= 0xFFFFFF;
    if (s == key) return;
    d = toColour ? (s ? back : fore) : s;
  });
  return TRUE;
}

BOOL AlphaBlend(HDC handle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
  auto dc = lookupDC(handle);
  auto source = sourceHandle ? lookupDC(sourceHandle) : nullptr;
  if (!dc || !source) return FALSE;
  if (width < 0 || height < 0 || sw < 0 || sh < 0 || blend.BlendOp != AC_SRC_OVER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BlitSource src;
  if (!sourceOf(*source, sx, sy, sw, sh, &src)) return TRUE;
  const RECT sr = normalized(src.rect);
  if (sr.left < 0 || sr.top < 0 || sr.right > src.bitmap->width || sr.bottom > src.bitmap->height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT dst = normalized(destinationRect(*dc, x, y, width, height));
  if (isEmpty(dst)) return TRUE;
  // A printer's driver blends the source over the page it holds; only a
  // 32-bit source has an alpha of its own.
  if (PrinterDriverSession* driver = drawingDriver(*dc)) {
    PrinterBlend call;
    call.destination = dst;
    if (copySourcePart(*src.bitmap, sr, call.sourcePixels)) {
      call.sourceWidth = sr.right - sr.left;
      call.sourceHeight = sr.bottom - sr.top;
      call.source = RECT{0, 0, call.sourceWidth, call.sourceHeight};
      call.function = blend;
      if (src.bitmap->bitCount != 32) call.function.AlphaFormat &= static_cast<BYTE>(~AC_SRC_ALPHA);
      std::vector<RECT> storage;
      if (driver->alphaBlend(call, clipRects(*dc, storage))) return TRUE;
    }
  }
  return blendOnto(*dc, dst, *src.bitmap, sr, blend);
}

int StretchDIBits(HDC handle, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  if (!bits || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD error;
  auto view = dibView(info, usage, handle, bits, &error);
  if (!view) {
    SetLastError(error);
    return 0;
  }
  BlitSource src;
  src.bitmap = view.get();
  // A bottom-up DIB counts its source rows from the bottom.
  const int top = view->topDown ? sy : view->height - sy - sh;
  src.rect = RECT{sx, top, sx + sw, top + sh};
  src.monochromeDevice = false;
  src.background = dc->pixelFor(dc->state.bkColor);
  if (!transfer(*dc, destinationRect(*dc, x, y, width, height), ropNeedsSource(rop) ? &src : nullptr, rop)) return 0;
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC handle, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  if (!bits || !info || info->bmiHeader.biHeight == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const LONG fullHeight = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  if (startScan >= static_cast<UINT>(fullHeight)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(fullHeight) - startScan);
  // The caller's buffer holds scans startScan .. startScan + lines - 1: a
  // DIB of its own, placed in the whole image.
  std::vector<BYTE> header(info->bmiHeader.biSize + 1024 + 12);
  std::memcpy(header.data(), info, std::min<std::size_t>(header.size(), info->bmiHeader.biSize + 1024 + 12));
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
  const bool topDown = info->bmiHeader.biHeight < 0;
  h->biHeight = topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
  DWORD error;
  auto view = dibView(reinterpret_cast<const BITMAPINFO*>(header.data()), usage, handle, bits, &error);
  if (!view) {
    SetLastError(error);
    return 0;
  }
  // Source rows of the whole image (from the top) that the buffer holds.
  const int firstRow = topDown ? static_cast<int>(startScan) : fullHeight - static_cast<int>(startScan + lines);
  const int sourceTop = topDown ? sy : fullHeight - sy - static_cast<int>(height);
  BlitSource src;
  src.bitmap = view.get();
  src.rect =
      RECT{sx, sourceTop - firstRow, sx + static_cast<int>(width), sourceTop - firstRow + static_cast<int>(height)};
  src.background = dc->pixelFor(dc->state.bkColor);
  // Rows outside the buffer are not drawn: limit the destination to them.
  RECT dst = destinationRect(*dc, x, y, static_cast<int>(width), static_cast<int>(height));
  const int skipTop = std::max(0, -static_cast<int>(src.rect.top));
  const int skipBottom = std::max(0, static_cast<int>(src.rect.bottom) - view->height);
  src.rect.top += skipTop;
  src.rect.bottom -= skipBottom;
  dst.top += skipTop;
  dst.bottom -= skipBottom;
  if (dst.bottom <= dst.top) return static_cast<int>(lines);
  transfer(*dc, dst, &src, SRCCOPY);
  return static_cast<int>(lines);
}
