// The drawing helpers controls paint with: 3-D edges, focus rectangles,
// frame controls (buttons, caption and scroll glyphs) and icons.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform::gdi {
namespace {

// Paints control parts and icons on a device context and manages icon handles. DrawEdge and
// DrawFrameControl work through ordinary fills and ellipses, while DrawFocusRect and DrawIconEx
// first offer their drawing to a printer's driver and then change pixels through a Canvas. An icon
// owns private copies of its bitmaps, made by copyBitmap when it is created, copied or queried, so
// the caller's bitmaps and the icon's can be changed or deleted independently. DrawIconEx brings
// mask and image to the destination size with sampleAll before either path uses them.
struct Icon : Object {
  static constexpr Kind kKind = Kind::Icon;
  Icon() : Object(kKind) {}
  bool isIcon = true;
  DWORD hotspotX = 0;
  DWORD hotspotY = 0;
  std::shared_ptr<Bitmap> mask;
  std::shared_ptr<Bitmap> color;  // null: the mask holds AND over XOR (double height)
};

std::shared_ptr<Bitmap> copyBitmap(const Bitmap& b) {
  auto copy = makeBitmap(b.width, b.height, b.bitCount, b.dib, b.topDown, b.compression, b.masks, b.colors);
  // The length is the smaller of both buffers, so neither is overrun if their sizes differ. The
  // caller gets null when no bitmap could be made.
  if (copy) std::memcpy(copy->bits, b.bits, std::min(copy->bytes, b.rowBytes * static_cast<std::size_t>(b.height)));
  return copy;
}

void fillSys(HDC dc, LONG left, LONG top, LONG right, LONG bottom, int color) {
  if (right <= left || bottom <= top) return;
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(color));
}

// Nearest-pixel samples of a whole bitmap at w x h.
std::vector<std::uint32_t> sampleAll(const Bitmap& b, int rowOffset, int rows, int w, int h) {
  // The whole bitmap is read as 32-bit pixels first, so the sampling below need not know its
  // depth.
  std::vector<std::uint32_t> all(static_cast<std::size_t>(b.width) * b.height);
  b.readRows(0, b.height, 0, b.width, all.data(), static_cast<std::ptrdiff_t>(b.width) * 4);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Samples at pixel centres: 2 rows stretched to 4 give rows 0, 0, 1, 1, and 32 shrunk to 16
    // give 1, 3, 5 and so on to 31. As 2y + 1 stays below 2h, the result stays below rowOffset +
    // rows. The offset selects one half of a double-height mask.
    const int sy = rowOffset + static_cast<int>((static_cast<long long>(y) * 2 + 1) * rows / (2ll * h));
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>((static_cast<long long>(x) * 2 + 1) * b.width / (2ll * w));
      out[static_cast<std::size_t>(y) * w + x] = all[static_cast<std::size_t>(sy) * b.width + sx];
    }
  }
  return out;
}

// An icon sampled to `dst` (surface units) handed to a printer's driver as
// the drawing that puts it on a page: an icon with alpha blended over it,
// premultiplied; any other as its mask ANDed on and its image inverted on
// (or copied, without the mask). False leaves it to the page bitmap.
bool drawIconForDriver(DC& dc, const RECT& dst, const std::vector<std::uint32_t>& andBits,
                       const std::vector<std::uint32_t>& xorBits, bool alpha, UINT flags) {
  PrinterDriverSession* driver = drawingDriver(dc);
  if (!driver) return false;
  const int w = dst.right - dst.left, h = dst.bottom - dst.top;
  if (alpha && (flags & DI_IMAGE) == DI_IMAGE && (flags & DI_MASK)) {
    PrinterBlend blend;
    blend.destination = dst;
    blend.sourceWidth = w;
    blend.sourceHeight = h;
    blend.source = RECT{0, 0, w, h};
    blend.function = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    blend.sourcePixels.reserve(xorBits.size());
    for (std::uint32_t p : xorBits) {
      const unsigned a = p >> 24;
      std::uint32_t premultiplied = a << 24;
      // The blend expects colours already multiplied by their alpha, and adding 127 rounds to
      // nearest: channel 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
      for (int shift = 0; shift < 24; shift += 8) premultiplied |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
      blend.sourcePixels.push_back(premultiplied);
    }
    std::vector<RECT> storage;
    return driver->alphaBlend(blend, clipRects(dc, storage));
  }
  if (flags & DI_MASK) {
    std::vector<std::uint32_t> mask(andBits.size());
    // Mask pixels are made fully white or black, so that ANDing keeps or clears a page pixel as a
    // whole.
    for (std::size_t k = 0; k < mask.size(); ++k) mask[k] = (andBits[k] & 0xFFFFFF) ? 0xFFFFFF : 0;
    if (!routePixels(dc, dst, std::move(mask), SRCAND)) return false;
  }
  if (flags & DI_IMAGE) {
    std::vector<std::uint32_t> image(xorBits.size());
    for (std::size_t k = 0; k < image.size(); ++k) image[k] = xorBits[k] & 0xFFFFFF;
    // The mask has to go first: the image is XORed on, which shows its own colours only where the
    // mask has cleared the page to black.
    if (!routePixels(dc, dst, std::move(image), (flags & DI_MASK) ? SRCINVERT : SRCCOPY)) return false;
  }
  return true;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

// Draws up to two nested rings on a copy of the rectangle. Each ring narrows the copy on the sides
// it drew, so the inner ring and the middle land inside: 0, 0, 10, 10 with all sides and both
// rings leaves 2, 2, 8, 8. The caller sees that result only with BF_ADJUST.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!lookupDC(dc) || !rect) return FALSE;
  RECT r = *rect;
  const bool mono = flags & BF_MONO, flat = flags & BF_FLAT, soft = flags & BF_SOFT;
  // One ring: its top/left colour and its bottom/right colour.
  auto ring = [&](int topLeft, int bottomRight) {
    if (flags & BF_TOP) fillSys(dc, r.left, r.top, r.right, r.top + 1, topLeft);
    if (flags & BF_LEFT) fillSys(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    // Bottom and right come after top and left, so the top-right and bottom-left corners take the
    // bottom/right colour. The rectangle is narrowed only after all four strips, which therefore
    // run its full length.
    if (flags & BF_BOTTOM) fillSys(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (flags & BF_RIGHT) fillSys(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_BOTTOM) --r.bottom;
    if (flags & BF_RIGHT) --r.right;
  };
  if (edge & BDR_OUTER) {
    // Mono wins over flat, and flat over the raised and sunken colours. If both outer bits are
    // set, the edge counts as raised.
    if (mono) ring(COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    else if (flat) ring(COLOR_3DSHADOW, COLOR_3DSHADOW);
    else if (edge & BDR_RAISEDOUTER) ring(soft ? COLOR_3DHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else ring(soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
  }
  if (edge & BDR_INNER) {
    if (mono) ring(COLOR_WINDOW, COLOR_WINDOW);
    else if (flat) ring(COLOR_3DFACE, COLOR_3DFACE);
    else if (edge & BDR_RAISEDINNER) ring(soft ? COLOR_3DLIGHT : COLOR_3DHIGHLIGHT, COLOR_3DSHADOW);
    else ring(soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if (flags & BF_MIDDLE) fillSys(dc, r.left, r.top, r.right, r.bottom, (mono || flat) ? COLOR_WINDOW : COLOR_3DFACE);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  auto dc = lookupDC(handle);
  if (!dc || !rect) return FALSE;
  const RECT r = dc->surfaceRect(*rect);
  if (isEmpty(r)) return TRUE;
  std::optional<Rgn> remaining;  // what a printer's driver left undrawn
  if (drawingDriver(*dc)) {
    // A printer's driver gets the frame as pattern inversions with a
    // checkerboard brush fixed to the surface: the same pixels flip.
    Paint checker;
    checker.type = Paint::Type::Pattern;
    checker.tileWidth = checker.tileHeight = 8;
    // White inverts a pixel under PATINVERT and black leaves it, so white goes where x + y is
    // even, the same test flip makes below. The tile's even size carries the checkerboard on
    // across tile borders.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) checker.ownTile.push_back(((x + y) & 1) == 0 ? 0xFFFFFF : 0);
    Rgn frame(r);
    frame.subtract(Rgn(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    remaining = routeRegion(*dc, frame, PATINVERT, &checker);
    if (remaining->empty()) return TRUE;
  }
  Canvas canvas(*dc, r);
  if (!canvas.valid()) return TRUE;
  // Every other pixel of the one-pixel frame is inverted, in a checkerboard
  // fixed to the surface, so that drawing it again restores the pixels.
  const Rgn& clip = canvas.clip();
  auto flip = [&](int x, int y) {
    if (((x + y) & 1) == 0 && clip.contains(x, y) && (!remaining || remaining->contains(x, y)))
      canvas.view().row(y)[x] ^= 0x00FFFFFF;
  };
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    // A frame one pixel high has the same top and bottom row; without this test its pixels would
    // be flipped twice and nothing would show. The column loop guards a one-pixel width in the
    // same way.
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  // The corners belong to the rows above, so the columns leave out the first and last row.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!lookupDC(dc) || !rect) return FALSE;
  RECT r = *rect;
  const bool pushed = state & DFCS_PUSHED;
  const int glyphColor = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  auto glyphBox = [&](RECT box) {
    // The square glyph area of a check box or radio button: 13 pixels, at
    // the left, centred vertically.
    const int size = std::min<LONG>({13, box.right - box.left, box.bottom - box.top});
    // In a box 21 pixels high the 13-pixel glyph starts (21 - 13) / 2 = 4 pixels down.
    const LONG top = box.top + (box.bottom - box.top - size) / 2;
    return RECT{box.left, top, box.left + size, top + size};
  };
  switch (type) {
    case DFC_BUTTON: {
      // The low five bits of the state name the kind of button. Kinds other than push and radio
      // end up as a check box.
      if ((state & 0x1F) == DFCS_BUTTONPUSH) {
        if (pushed && (state & DFCS_FLAT)) return DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
        return DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED,
                        BF_RECT | BF_MIDDLE | (pushed ? 0 : BF_SOFT) | (state & DFCS_FLAT ? BF_FLAT : 0));
      }
      RECT box = glyphBox(r);
      const int face = (pushed || (state & DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW;
      if ((state & 0x1F) == DFCS_BUTTONRADIO) {
        auto previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
        auto previousBrush = SelectObject(dc, GetSysColorBrush(COLOR_3DSHADOW));
        // The circle is a shadow-coloured disc with a smaller disc, two pixels in on each side,
        // painted over it. There is no outline pen, and the extra pixel at right and bottom makes
        // up for the one an ellipse loses without it.
        Ellipse(dc, box.left, box.top, box.right + 1, box.bottom + 1);
        SelectObject(dc, GetSysColorBrush(face));
        Ellipse(dc, box.left + 2, box.top + 2, box.right - 1, box.bottom - 1);
        if (state & DFCS_CHECKED) {
          SelectObject(dc, GetSysColorBrush(glyphColor));
          const LONG cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
          Ellipse(dc, cx - 2, cy - 2, cx + 3, cy + 3);
        }
        // The caller's brush and pen go back before returning, so the device context keeps its own
        // selection.
        SelectObject(dc, previousBrush);
        SelectObject(dc, previousPen);
        return TRUE;
      }
      // The two rings shrink a 13-pixel box to 9, and BF_ADJUST hands that inside back for the
      // fill and the tick.
      DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      fillSys(dc, box.left, box.top, box.right, box.bottom, face);
      if (state & DFCS_CHECKED) {
        // A tick: three pixels thick, down then up.
        const LONG x = box.left + 1, y = box.top + 3;
        // The tops of the columns lie at y, y + 1, y + 2, y + 1, y, y - 1 and y - 2. With y three
        // below the box's top they cover rows 1 to 7 and columns 1 to 7 of the 9-pixel inside.
        for (int i = 0; i < 7; ++i) {
          const LONG px = x + i, py = i < 3 ? y + i : y + 4 - i;
          fillSys(dc, px, py, px + 1, py + 3, glyphColor);
        }
      }
      return TRUE;
    }
    case DFC_CAPTION:
    case DFC_SCROLL: {
      DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
      const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      // The glyph takes a third of the shorter side left inside the edge: a 17-pixel button keeps
      // 13, which gives 4. The minimum of 2 keeps a glyph visible on tiny buttons.
      const LONG size = std::max<LONG>(2, std::min(r.right - r.left, r.bottom - r.top) / 3);
      if (type == DFC_CAPTION) {
        for (LONG i = -size; i <= size; ++i) {
          fillSys(dc, cx + i, cy + i, cx + i + 2, cy + i + 1, glyphColor);
          fillSys(dc, cx + i, cy - i, cx + i + 2, cy - i + 1, glyphColor);
        }
        return TRUE;
      }
      // A triangle pointing the way of the arrow.
      const UINT way = state & 0x3;
      // Strip i is 2i + 1 pixels long and the tip comes first, so size 4 gives strips of 1, 3, 5
      // and 7. Each direction steps away from its tip, up and left by adding i, down and right by
      // subtracting it.
      for (LONG i = 0; i < size; ++i) {
        const LONG half = i;
        switch (way) {
          case DFCS_SCROLLUP: fillSys(dc, cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1, glyphColor); break;
          case DFCS_SCROLLDOWN: fillSys(dc, cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1, glyphColor); break;
          case DFCS_SCROLLLEFT: fillSys(dc, cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1, glyphColor); break;
          case DFCS_SCROLLRIGHT: fillSys(dc, cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1, glyphColor); break;
        }
      }
      return TRUE;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

// ------------------------------------------------------------------ icons

HICON CreateIconIndirect(PICONINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto mask = lookup<Bitmap>(info->hbmMask);
  if (!mask) return nullptr;
  std::shared_ptr<Bitmap> color;
  if (info->hbmColor) {
    color = lookup<Bitmap>(info->hbmColor);
    if (!color) return nullptr;
  }
  auto icon = std::make_shared<Icon>();
  icon->isIcon = info->fIcon != FALSE;
  icon->hotspotX = info->xHotspot;
  icon->hotspotY = info->yHotspot;
  icon->mask = copyBitmap(*mask);
  if (color) icon->color = copyBitmap(*color);
  // The icon gets a handle only once its copies exist; until then the shared pointers free a
  // half-built one on return.
  if (!icon->mask || (color && !icon->color)) return nullptr;
  return static_cast<HICON>(insertObject(icon));
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
  auto icon = lookup<Icon>(handle);
  if (!icon || !info) return FALSE;
  info->fIcon = icon->isIcon ? TRUE : FALSE;
  info->xHotspot = icon->hotspotX;
  info->yHotspot = icon->hotspotY;
  // The caller receives new bitmaps under new handles and has to delete them; the icon keeps its
  // own.
  info->hbmMask = static_cast<HBITMAP>(insertObject(copyBitmap(*icon->mask)));
  info->hbmColor = icon->color ? static_cast<HBITMAP>(insertObject(copyBitmap(*icon->color))) : nullptr;
  return TRUE;
}

BOOL DestroyIcon(HICON handle) {
  // The handle is looked up as an icon first, so one that does not resolve to an icon is refused
  // and nothing is removed.
  if (!lookup<Icon>(handle)) return FALSE;
  return removeObject(handle) ? TRUE : FALSE;
}

HICON CopyIcon(HICON handle) {
  auto icon = lookup<Icon>(handle);
  if (!icon) return nullptr;
  auto copy = std::make_shared<Icon>();
  copy->isIcon = icon->isIcon;
  copy->hotspotX = icon->hotspotX;
  copy->hotspotY = icon->hotspotY;
  copy->mask = copyBitmap(*icon->mask);
  if (icon->color) copy->color = copyBitmap(*icon->color);
  return static_cast<HICON>(insertObject(copy));
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT step, HBRUSH brush,
                UINT flags) {
  (void)step;
  (void)brush;
  auto dc = lookupDC(handle);
  auto icon = lookup<Icon>(iconHandle);
  if (!dc || !icon) return FALSE;
  const Bitmap& mask = *icon->mask;
  const int iconWidth = mask.width;
  // Without a colour bitmap the mask holds two pictures, one above the other, so a mask of 32 x 64
  // is an icon of 32 x 32.
  const int iconHeight = icon->color ? mask.height : mask.height / 2;
  if (iconHeight <= 0) return FALSE;
  if (width == 0) width = iconWidth;
  if (height == 0) height = iconHeight;
  const RECT dst = dc->surfaceRect(RECT{x, y, x + width, y + height});
  const int w = dst.right - dst.left, h = dst.bottom - dst.top;
  if (w <= 0 || h <= 0) return TRUE;
  // Both pictures are sampled for the whole destination, not just its visible part, so the clipped
  // loops below can index them by the distance from dst's corner.
  const auto andBits = sampleAll(mask, 0, iconHeight, w, h);
  const auto xorBits =
      icon->color ? sampleAll(*icon->color, 0, icon->color->height, w, h) : sampleAll(mask, iconHeight, iconHeight, w, h);
  // A 32-bit colour bitmap with alpha is blended by it (straight alpha);
  // otherwise the mask keeps the background where it is 1.
  bool alpha = false;
  // One pixel with a nonzero top byte is enough. When all are zero the bitmap carries no alpha,
  // and blending by it would draw nothing.
  if (icon->color && icon->color->bitCount == 32)
    for (std::uint32_t p : xorBits)
      if (p >> 24) {
        alpha = true;
        break;
      }
  if (drawIconForDriver(*dc, dst, andBits, xorBits, alpha, flags)) return TRUE;
  Canvas canvas(*dc, dst);
  if (!canvas.valid()) return TRUE;
  const Rgn& clip = canvas.clip();
  for (int i = 0; i < clip.count(); ++i) {
    const RECT r = clip.rect(i);
    for (int yy = r.top; yy < r.bottom; ++yy) {
      std::uint32_t* row = canvas.view().row(yy);
      for (int xx = r.left; xx < r.right; ++xx) {
        const std::size_t k = static_cast<std::size_t>(yy - dst.top) * w + (xx - dst.left);
        const std::uint32_t s = xorBits[k];
        std::uint32_t d = row[xx] & 0xFFFFFF;
        if (alpha && (flags & DI_IMAGE) == DI_IMAGE && (flags & DI_MASK)) {
          const unsigned a = s >> 24;
          std::uint32_t out = 0;
          for (int shift = 0; shift < 24; shift += 8) {
            // A rounded mix of image and background: 200 over 100 at alpha 128 gives (25600 +
            // 12700 + 127) / 255 = 150. Alpha 255 yields exactly the image, alpha 0 exactly the
            // background.
            const unsigned v = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
            out |= v << shift;
          }
          row[xx] = out;
          continue;
        }
        if (flags & DI_MASK) d &= (andBits[k] & 0xFFFFFF) ? 0xFFFFFF : 0;
        // Where the mask cleared the background, XOR gives the image's own colour. Where the mask
        // kept it, a black image pixel leaves the background and a white one inverts it. With
        // DI_IMAGE alone the image replaces the background.
        if (flags & DI_IMAGE) d = (flags & DI_MASK) ? (d ^ (s & 0xFFFFFF)) : (s & 0xFFFFFF);
        row[xx] = d;
      }
    }
  }
  return TRUE;
}

// The zero width and height make DrawIconEx use the icon's own size.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
