// Pens, brushes, palettes and rectangle arithmetic.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

using namespace platform::gdi;

// ------------------------------------------------------------------ pens

HPEN CreatePen(int style, int width, COLORREF color) {
  // The mask drops the cap, join and type bits, so PS_GEOMETRIC | PS_DASH makes a plain PS_DASH
  // pen. Values past PS_INSIDEFRAME that still fit the mask, such as PS_USERSTYLE, are refused.
  const int base = style & PS_STYLE_MASK;
  if (base < PS_SOLID || base > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_shared<Pen>();
  pen->style = base;
  pen->width = std::max(width, 0);
  pen->color = color;
  return static_cast<HPEN>(insertObject(pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // lopnWidth is a POINT of which only x counts; y is ignored.
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

// --------------------------------------------------------------- brushes

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_shared<Brush>();
  brush->style = BS_SOLID;
  brush->color = color;
  return static_cast<HBRUSH>(insertObject(brush));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto brush = std::make_shared<Brush>();
  brush->style = BS_HATCHED;
  brush->hatch = hatch;
  brush->color = color;
  return static_cast<HBRUSH>(insertObject(brush));
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
  auto bitmap = lookup<Bitmap>(handle);
  if (!bitmap) return nullptr;
  auto brush = std::make_shared<Brush>();
  brush->style = BS_PATTERN;
  brush->tileWidth = bitmap->width;
  brush->tileHeight = bitmap->height;
  // A one-bit DIB does not count as monochrome here, only a one-bit device bitmap: GDI paints such
  // a pattern in the text and background colours of the device context, so the tile's own colours
  // do not settle the result.
  brush->monochromeTile = bitmap->bitCount == 1 && !bitmap->dib;
  // One 32-bit pixel per bitmap pixel, hence the stride of width times 4 below. The cast comes
  // before the product, which would overflow an int at 50000 by 50000.
  brush->tile.resize(static_cast<std::size_t>(bitmap->width) * bitmap->height);
  bitmap->readRows(0, bitmap->height, 0, bitmap->width, brush->tile.data(),
                   static_cast<std::ptrdiff_t>(bitmap->width) * 4);
  brush->patternBitmap = bitmap;
  return static_cast<HBRUSH>(insertObject(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // lbHatch changes meaning with the style: a hatch index for BS_HATCHED, a bitmap handle for
  // BS_PATTERN, and unread for BS_SOLID and BS_NULL.
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
      auto b = std::make_shared<Brush>();
      b->style = BS_NULL;
      return static_cast<HBRUSH>(insertObject(b));
    }
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// -------------------------------------------------------------- palettes

namespace {

// The 20 static colours of a palette display.
constexpr BYTE kSystemColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

constexpr UINT kStaticAtEachEnd = 10;
constexpr UINT kSystemEntries = 256;

// Valid only where isStatic(index) holds. The low end maps straight to rows 0 to 9; the high end
// subtracts 236, so 246 gives row 10 and 255 gives row 19. Index 10 would wrap round as an
// unsigned number and read far outside the table.
PALETTEENTRY staticEntry(UINT index) {
  const UINT row = index < kStaticAtEachEnd ? index : index - (kSystemEntries - 2 * kStaticAtEachEnd);
  return PALETTEENTRY{kSystemColors[row][0], kSystemColors[row][1], kSystemColors[row][2], 0};
}

bool isStatic(UINT index) { return index < kStaticAtEachEnd || index >= kSystemEntries - kStaticAtEachEnd; }

// The display's one system palette: the static colours at both ends, and
// between them the entries of the palette last realised in the foreground.
struct SystemPalette {
  // Guards entries: realizeInForeground and GetSystemPaletteEntries hold it for as long as they
  // touch them.
  std::mutex mutex;
  PALETTEENTRY entries[kSystemEntries] = {};
  SystemPalette() {
    for (UINT i = 0; i < kSystemEntries; ++i) entries[i] = isStatic(i) ? staticEntry(i) : PALETTEENTRY{0, 0, 0, 0};
  }
};

SystemPalette& systemPalette() {
  static SystemPalette palette;
  return palette;
}

// peFlags is left out of the comparison, so entries that differ only in their flags count as one
// colour.
bool sameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// A foreground realisation gives the logical palette the free entries of
// the system palette: its colours that no static colour already shows, in
// its order, as many as fit. True when an entry changed.
bool realizeInForeground(const Palette& logical) {
  SystemPalette& system = systemPalette();
  std::lock_guard<std::mutex> lock(system.mutex);
  // The new contents are built in a copy, so that the old entries are still there to compare with
  // at the end.
  PALETTEENTRY taken[kSystemEntries];
  std::copy(std::begin(system.entries), std::end(system.entries), taken);
  UINT next = kStaticAtEachEnd;
  for (const PALETTEENTRY& entry : logical.entries) {
    if (next >= kSystemEntries - kStaticAtEachEnd) break;
    bool shown = false;
    // A static entry may match anywhere, but a free one only if this pass has filled it, that is
    // from 10 up to next; what an earlier palette left beyond that is about to be replaced. Given
    // black, (10,20,30), (10,20,30) and (40,50,60), black is found among the static colours, the
    // repeat in entry 10, and only entries 10 and 11 are filled.
    for (UINT i = 0; i < kSystemEntries && !shown; ++i)
      shown =
          isStatic(i) ? sameColour(taken[i], entry) : i >= kStaticAtEachEnd && i < next && sameColour(taken[i], entry);
    if (!shown) taken[next++] = PALETTEENTRY{entry.peRed, entry.peGreen, entry.peBlue, 0};
  }
  // Entries this palette did not fill go back to black; otherwise colours of the previous palette
  // would linger there.
  for (; next < kSystemEntries - kStaticAtEachEnd; ++next) taken[next] = PALETTEENTRY{0, 0, 0, 0};
  bool changed = false;
  // The static ends are copied through unchanged, so only the 236 entries between them can differ.
  // Realising the same palette twice in a row gives false the second time, and RealizePalette then
  // announces nothing.
  for (UINT i = kStaticAtEachEnd; i < kSystemEntries - kStaticAtEachEnd; ++i)
    changed = changed || !sameColour(taken[i], system.entries[i]);
  std::copy(std::begin(taken), std::end(taken), system.entries);
  return changed;
}

std::mutex paletteWindowsMutex;

PaletteWindows& paletteWindows() {
  static PaletteWindows windows;
  return windows;
}

// Hands out a copy taken under the lock, so that RealizePalette runs the callbacks with the mutex
// released. A callback that called setPaletteWindows would otherwise lock the same mutex twice.
PaletteWindows currentPaletteWindows() {
  std::lock_guard<std::mutex> lock(paletteWindowsMutex);
  return paletteWindows();
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 1024) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_shared<Palette>();
  // palPalEntry is the variable-length tail of LOGPALETTE: the caller must supply palNumEntries
  // entries behind it.
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return static_cast<HPALETTE>(insertObject(p));
}

HPALETTE SelectPalette(HDC handle, HPALETTE paletteHandle, BOOL forceBackground) {
  auto dc = lookupDC(handle);
  if (!dc) return nullptr;
  auto palette = lookup<Palette>(paletteHandle);
  if (!palette) return nullptr;
  // Both handles are resolved before anything changes, so a bad one leaves the selection as it
  // was. Reselecting the current palette takes one from its count and gives it back. The system
  // palette is not touched until RealizePalette.
  auto previous = dc->state.palette;
  if (previous) previous->selections -= 1;
  palette->selections += 1;
  dc->state.palette = palette;
  dc->state.paletteBackground = forceBackground != FALSE;
  return static_cast<HPALETTE>(handleOf(previous.get()));
}

void platform::gdi::setPaletteWindows(PaletteWindows windows) {
  std::lock_guard<std::mutex> lock(paletteWindowsMutex);
  paletteWindows() = std::move(windows);
}

UINT RealizePalette(HDC handle) {
  auto dc = lookupDC(handle);
  if (!dc) return static_cast<UINT>(GDI_ERROR);
  if (!paletteDisplay() || dc->dcKind == DcKind::Printer) return 0;
  if (!dc->state.palette) return 0;
  const auto palette = dc->state.palette;
  // The count returned is the size of the logical palette, whether or not the system palette took
  // its colours.
  const UINT mapped = static_cast<UINT>(palette->entries.size());
  // The stock palette holds only the static colours: it frees nothing.
  if (dc->state.paletteBackground || palette->stock) return mapped;
  const PaletteWindows windows = currentPaletteWindows();
  if (windows.mayTakeForeground && !windows.mayTakeForeground(handle)) return mapped;
  // realizeInForeground has released the system palette's lock by now, so the callback may itself
  // read or realise palettes.
  if (realizeInForeground(*palette) && windows.changed) windows.changed(handle);
  return mapped;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
  auto palette = lookup<Palette>(handle);
  if (!palette) return 0;
  const UINT size = static_cast<UINT>(palette->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  // The check above keeps size - start from wrapping below zero. With 16 entries, start 10 and
  // count 20, n is 6.
  const UINT n = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, n, entries);
  return n;
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto palette = lookup<Palette>(handle);
  if (!palette || !entries) return 0;
  if (palette->stock) return 0;
  const UINT size = static_cast<UINT>(palette->entries.size());
  if (start >= size) return 0;
  const UINT n = std::min(count, size - start);
  // Only the logical palette changes; the system palette keeps the old colours until the next
  // foreground realisation.
  std::copy_n(entries, n, palette->entries.begin() + start);
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
  auto palette = lookup<Palette>(handle);
  if (!palette || palette->entries.empty()) return CLR_INVALID;
  UINT best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette->entries.size(); ++i) {
    const PALETTEENTRY& e = palette->entries[i];
    const long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    // A negative bestDistance means nothing has been compared yet. The strict comparison lets the
    // lowest index win a tie. Between black at 0 and white at 1, the gray (128,128,128) is 49152
    // from black and 48387 from white, so the answer is 1.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

COLORREF GetNearestColor(HDC handle, COLORREF color) {
  auto dc = lookupDC(handle);
  if (!dc) return CLR_INVALID;
  const std::uint32_t pixel = dc->pixelFor(color);
  if (dc->monochrome()) {
    // Weighted brightness from 0 to 255, split at 128: a pure green pixel gives 150 and becomes
    // white, a pure red one gives 76 and becomes black.
    const unsigned l = (((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100;
    return l >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  }
  return colorOf(pixel);
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
  (void)dc;
  if (!entries) return kSystemEntries;
  SystemPalette& system = systemPalette();
  std::lock_guard<std::mutex> lock(system.mutex);
  UINT written = 0;
  // Stops at the end of the palette as well as at count: start 250 with count 10 writes 6 entries,
  // and a start past 255 writes none.
  for (UINT i = start; i < kSystemEntries && written < count; ++i, ++written) entries[written] = system.entries[i];
  return written;
}

// -------------------------------------------------------------- rectangles

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT destination, const RECT* source) {
  if (!destination || !source) return FALSE;
  *destination = *source;
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Negative amounts shrink the rectangle, and the edges may cross: {0,0,10,10} with dx -6 gets
  // left 6 and right 4, which IsRectEmpty reports as empty.
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// A null pointer counts as empty, and so does a rectangle with crossed edges.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT p) {
  if (!rect) return FALSE;
  // The left and top edges belong to the rectangle, the right and bottom ones do not. {0,0,10,10}
  // holds (0,0) but not (10,10), so rectangles side by side share no point.
  return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  if (IsRectEmpty(a) || IsRectEmpty(b)) {
    *destination = RECT{0, 0, 0, 0};
    return FALSE;
  }
  // Worked out in a local first, so destination may be the same rectangle as a or b.
  const RECT r = intersection(*a, *b);
  *destination = r;
  return !isEmpty(r);
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  // An empty operand must not take part in the minimum and maximum: an empty {0,0,0,0} would
  // stretch the result to the origin. Two filled rectangles give their bounding box, gaps
  // included.
  const bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    *destination = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (emptyA) {
    *destination = *b;
  } else if (emptyB) {
    *destination = *a;
  } else {
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

BOOL SubtractRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  RECT r = *a;
  RECT overlap;
  // Taking {6,0,20,10} from {0,0,10,10} overlaps in {6,0,10,10}, the full height at the right
  // side, and leaves {0,0,6,10}. A strip through the middle, such as {4,0,6,10}, touches neither
  // side and leaves a whole. When b covers a, left moves to right and the result is empty, though
  // its coordinates are not zeros.
  if (IntersectRect(&overlap, a, b)) {
    // Only a cut across a whole side leaves a rectangle.
    if (overlap.top == r.top && overlap.bottom == r.bottom) {
      if (overlap.left == r.left) r.left = overlap.right;
      else if (overlap.right == r.right) r.right = overlap.left;
    } else if (overlap.left == r.left && overlap.right == r.right) {
      if (overlap.top == r.top) r.top = overlap.bottom;
      else if (overlap.bottom == r.bottom) r.bottom = overlap.top;
    }
  }
  *destination = r;
  return !IsRectEmpty(&r);
}
