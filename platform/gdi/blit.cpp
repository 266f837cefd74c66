// Block transfers: BitBlt, StretchBlt, PatBlt, TransparentBlt, AlphaBlend
// and the DIB transfers StretchDIBits and SetDIBitsToDevice.
#include "platform/gdi/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gdi {
namespace {

bool ropNeedsSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }

// Pixels of a rectangle of a bitmap (pixels outside it are black).
std::vector<std::uint32_t> readPixels(const Bitmap& bitmap, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
  const RECT inside = intersection(r, RECT{0, 0, bitmap.width, bitmap.height});
  if (isEmpty(inside)) return out;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(bitmap.width));
  for (int y = inside.top; y < inside.bottom; ++y) {
    bitmap.readRows(y, y + 1, inside.left, inside.right, row.data(), 0);
    std::memcpy(out.data() + static_cast<std::size_t>(y - r.top) * w + (inside.left - r.left), row.data() + inside.left,
                static_cast<std::size_t>(inside.right - inside.left) * 4);
  }
  return out;
}

// A source resampled to the destination's size: w x h pixels, mirrored
// when the signs of the sizes differ.
struct Sampled {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Sampled sample(const Bitmap& source, const RECT& sourceRect, int width, int height, bool mirrorX, bool mirrorY,
               bool smooth) {
  Sampled out;
  out.width = width;
  out.height = height;
  const int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
  std::vector<std::uint32_t> pixels = readPixels(source, sourceRect);
  if (sw == width && sh == height && !mirrorX && !mirrorY) {
    out.pixels = std::move(pixels);
    return out;
  }
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return out;
  if (!smooth) {
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>((static_cast<long long>(x) * 2 + 1) * sw / (2ll * width));
      columns[static_cast<std::size_t>(x)] = mirrorX ? sw - 1 - sx : sx;
    }
    for (int y = 0; y < height; ++y) {
      int sy = static_cast<int>((static_cast<long long>(y) * 2 + 1) * sh / (2ll * height));
      if (mirrorY) sy = sh - 1 - sy;
      const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(sy) * sw;
      std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) dst[x] = row[columns[static_cast<std::size_t>(x)]];
    }
    return out;
  }
  // Averaging (HALFTONE): cairo's filter, edges padded.
  for (auto& p : pixels) p |= 0xFF000000u;
  cairo_surface_t* from = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                              CAIRO_FORMAT_RGB24, sw, sh, sw * 4);
  cairo_surface_t* to = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                            CAIRO_FORMAT_RGB24, width, height, width * 4);
  cairo_t* cr = cairo_create(to);
  cairo_translate(cr, mirrorX ? width : 0, mirrorY ? height : 0);
  cairo_scale(cr, (mirrorX ? -1.0 : 1.0) * width / sw, (mirrorY ? -1.0 : 1.0) * height / sh);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(to);
  cairo_surface_destroy(to);
  cairo_surface_destroy(from);
  for (auto& p : out.pixels) p &= 0x00FFFFFF;
  return out;
}

struct BlitSource {
  const Bitmap* bitmap = nullptr;
  RECT rect{0, 0, 0, 0};      // surface units of the source, may be reversed
  bool monochromeDevice = false;  // a 1-bit device bitmap: text and background colours apply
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

BOOL transfer(DC& dc, RECT dst, const BlitSource* src, DWORD rop) {
  bool mirrorX = dst.right < dst.left, mirrorY = dst.bottom < dst.top;
  dst = reversedToPixels(dst);
  const int width = dst.right - dst.left, height = dst.bottom - dst.top;
  if (width == 0 || height == 0) return TRUE;
  const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
  Sampled sampled;
  bool sourceAlpha = false;
  if (src) {
    RECT sr = src->rect;
    if (sr.right < sr.left) mirrorX = !mirrorX;
    if (sr.bottom < sr.top) mirrorY = !mirrorY;
    sr = reversedToPixels(sr);
    const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    if (sw == 0 || sh == 0) return TRUE;
    if (code == 0xCC && sw == width && sh == height && !mirrorX && !mirrorY) {
      BlitSource plain = *src;
      plain.rect = sr;
      const Bitmap* target = dc.target();
      if (target && target->bitCount >= 8 && !src->monochromeDevice && copyPacked(dc, dst, plain)) return TRUE;
    }
    // Rough source sizes past the limit would not fit in memory.
    if (static_cast<unsigned long long>(width) * height * 4 > ImageByteLimit()) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    sampled = sample(*src->bitmap, sr, width, height, mirrorX, mirrorY, dc.state.stretchMode == HALFTONE);
    sourceAlpha = src->bitmap->bitCount == 32;
    const bool monoDestination = dc.monochrome();
    if (src->monochromeDevice && !monoDestination) {
      const std::uint32_t fore = dc.pixelFor(dc.state.textColor), back = dc.pixelFor(dc.state.bkColor);
      for (auto& p : sampled.pixels) p = (p & 0xFFFFFF) ? back : fore;
      sourceAlpha = false;
    } else if (monoDestination && src->bitmap->bitCount != 1) {
      for (auto& p : sampled.pixels) p = ((p & 0xFFFFFF) == src->background) ? 0xFFFFFF : 0;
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
  const Rgn& clip = canvas.clip();
  for (int i = 0; i < clip.count(); ++i) {
    const RECT r = clip.rect(i);
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = canvas.view().row(y);
      for (int x = r.left; x < r.right; ++x) {
        std::uint32_t p = 0;
        if (!pattern.at(x, y, &p)) p = row[x];
        if (mono) p = ((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100 >= 128) ? 0xFFFFFF : 0;
        const std::uint32_t s = src ? sampled.at(x - dst.left, y - dst.top) : 0;
        if (code == 0xCC && sourceAlpha) {
          row[x] = s;  // a 32-bit copy carries its alpha
          continue;
        }
        row[x] = applyRop3(code, p, s, row[x]) & 0x00FFFFFF;
      }
    }
  }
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

}  // namespace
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
  const Sampled sampled = sample(*src.bitmap, sr, w, h, false, false, false);
  const std::uint32_t key = source->pixelFor(transparent);
  Canvas canvas(*dc, dst);
  if (!canvas.valid()) return TRUE;
  const std::uint32_t fore = dc->pixelFor(dc->state.textColor), back = dc->pixelFor(dc->state.bkColor);
  const Rgn& clip = canvas.clip();
  for (int i = 0; i < clip.count(); ++i) {
    const RECT r = clip.rect(i);
    for (int yy = r.top; yy < r.bottom; ++yy) {
      std::uint32_t* row = canvas.view().row(yy);
      for (int xx = r.left; xx < r.right; ++xx) {
        std::uint32_t s = sampled.at(xx - dst.left, yy - dst.top) & 0xFFFFFF;
        if (s == key) continue;
        if (src.monochromeDevice && !canvas.monochrome()) s = s ? back : fore;
        row[xx] = s;
      }
    }
  }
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
  const int w = dst.right - dst.left, h = dst.bottom - dst.top;
  if (w == 0 || h == 0) return TRUE;
  // readPixels keeps the top byte of 32-bit sources: the per-pixel alpha.
  Sampled sampled;
  sampled.width = w;
  sampled.height = h;
  {
    const std::vector<std::uint32_t> pixels = readPixels(*src.bitmap, sr);
    const int pw = sr.right - sr.left, ph = sr.bottom - sr.top;
    sampled.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int yy = 0; yy < h; ++yy) {
      const int syy = static_cast<int>((static_cast<long long>(yy) * 2 + 1) * ph / (2ll * h));
      for (int xx = 0; xx < w; ++xx) {
        const int sxx = static_cast<int>((static_cast<long long>(xx) * 2 + 1) * pw / (2ll * w));
        sampled.pixels[static_cast<std::size_t>(yy) * w + xx] = pixels[static_cast<std::size_t>(syy) * pw + sxx];
      }
    }
  }
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) && src.bitmap->bitCount == 32;
  const unsigned constant = blend.SourceConstantAlpha;
  Canvas canvas(*dc, dst);
  if (!canvas.valid()) return TRUE;
  const Rgn& clip = canvas.clip();
  for (int i = 0; i < clip.count(); ++i) {
    const RECT r = clip.rect(i);
    for (int yy = r.top; yy < r.bottom; ++yy) {
      std::uint32_t* row = canvas.view().row(yy);
      for (int xx = r.left; xx < r.right; ++xx) {
        const std::uint32_t s = sampled.at(xx - dst.left, yy - dst.top);
        const std::uint32_t d = row[xx];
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
        row[xx] = out;
      }
    }
  }
  return TRUE;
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
  src.rect = RECT{sx, sourceTop - firstRow, sx + static_cast<int>(width), sourceTop - firstRow + static_cast<int>(height)};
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
