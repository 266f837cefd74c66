// The objects behind GDI handles and the table that hands the handles out.
// Internal to the gdi module.
//
// Every object is held by shared_ptr: the table owns one reference per open
// handle, a device context holds the objects selected into it (and those of
// its saved states), so nothing a context draws with can vanish under it.
// Pixels are reached through PixelView: 32-bit 0x00RRGGBB rows, top row
// first, with a stride that is negative for bottom-up 32-bit DIBs.
#pragma once

#include "platform/gdi/gdi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_region cairo_region_t;
typedef struct _PangoFontDescription PangoFontDescription;

namespace platform::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, DC, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  const Kind kind;
  bool stock = false;
  // Contexts whose current state has this object selected.
  std::atomic<int> selections{0};
};

// ------------------------------------------------------------ the table

HGDIOBJ insertObject(std::shared_ptr<Object> object);
std::shared_ptr<Object> lookupObject(HGDIOBJ handle);
// The object of a handle if it is of `kind`, else null with
// ERROR_INVALID_HANDLE.
std::shared_ptr<Object> lookupObject(HGDIOBJ handle, Kind kind);
template <class T>
std::shared_ptr<T> lookup(HGDIOBJ handle) {
  return std::static_pointer_cast<T>(lookupObject(handle, T::kKind));
}
HGDIOBJ handleOf(const Object* object);
bool removeObject(HGDIOBJ handle);

// ------------------------------------------------------------- colours

// COLORREF (0x00BBGGRR) and pixels (0x00RRGGBB) are byte-swapped.
constexpr std::uint32_t pixelOf(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorOf(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// ------------------------------------------------------------- objects

struct Pen : Object {
  static constexpr Kind kKind = Kind::Pen;
  Pen() : Object(kKind) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool dcPen = false;  // the stock DC_PEN: colour from the context
};

struct Bitmap;

struct Brush : Object {
  static constexpr Kind kKind = Kind::Brush;
  Brush() : Object(kKind) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  bool dcBrush = false;  // the stock DC_BRUSH
  int sysColor = -1;     // a system-colour brush
  // Pattern brushes: the tile as pixels; a monochrome tile takes the
  // context's text and background colours.
  int tileWidth = 0;
  int tileHeight = 0;
  bool monochromeTile = false;
  std::vector<std::uint32_t> tile;
  std::shared_ptr<Bitmap> patternBitmap;  // answered by GetObjectA
};

struct FontMetricsCache;

struct Font : Object {
  static constexpr Kind kKind = Kind::Font;
  Font();
  ~Font() override;
  LOGFONTA logFont{};
  std::string family;  // the installed family it maps to
  bool condensed = false;
  // The original face's cell per em (0: the family's own), which the text
  // metrics keep.
  double cellAscent = 0;
  double cellDescent = 0;
  std::mutex mutex;
  std::unique_ptr<FontMetricsCache> metrics;  // per device height, guarded by mutex
};

struct Palette : Object {
  static constexpr Kind kKind = Kind::Palette;
  Palette() : Object(kKind) {}
  std::vector<PALETTEENTRY> entries;
};

// A set of pixels: a cairo region (sorted bands of rectangles).
class Rgn {
 public:
  Rgn();
  explicit Rgn(const RECT& rect);
  Rgn(const Rgn& other);
  Rgn& operator=(const Rgn& other);
  ~Rgn();
  // The union of `count` rectangles, sorted into bands at once: uniting
  // them one by one costs the square of their number. Empty rectangles add
  // nothing. std::bad_alloc when the region cannot be made.
  static Rgn ofRects(const RECT* rects, std::size_t count);
  cairo_region_t* get() const { return region_; }
  bool empty() const;
  RECT box() const;
  int kind() const;  // NULLREGION, SIMPLEREGION, COMPLEXREGION
  int count() const;
  RECT rect(int index) const;
  bool contains(int x, int y) const;
  void intersect(const Rgn& other);
  void intersect(const RECT& rect);
  void unite(const Rgn& other);
  void subtract(const Rgn& other);
  void exclusive(const Rgn& other);
  void translate(int dx, int dy);
  bool equals(const Rgn& other) const;

 private:
  explicit Rgn(cairo_region_t* adopted) : region_(adopted) {}
  cairo_region_t* region_;
};

struct Region : Object {
  static constexpr Kind kKind = Kind::Region;
  Region() : Object(kKind) {}
  Rgn rgn;
};

// A row-major view of 32-bit pixels.
struct PixelView {
  std::uint8_t* top = nullptr;  // the first byte of row 0
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(top + stride * y); }
};

// A bitmap: a DIB section (any depth, caller-visible bits) or a device
// bitmap (1 or 32 bits, top-down). Depths other than 32 (and 32-bit
// bitfields other than 8-8-8) are drawn through a 32-bit shadow that is
// filled from the bits before, and written back after, each operation.
struct Bitmap : Object {
  static constexpr Kind kKind = Kind::Bitmap;
  Bitmap() : Object(kKind) {}
  ~Bitmap() override;

  int width = 0;
  int height = 0;
  int bitCount = 32;
  bool dib = false;
  bool topDown = true;
  DWORD compression = BI_RGB;
  DWORD masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> colors;  // depths up to 8
  // `colors` as pixels, the entries past the table black, so that reading
  // a row costs no table of its own; colorsChanged keeps it and drops the
  // caches of nearestIndex.
  std::array<std::uint32_t, 256> colorPixels{};
  void colorsChanged();
  std::size_t rowBytes = 0;     // DIB layout: padded to 4 bytes
  std::uint8_t* bits = nullptr; // owned (aligned allocation)
  std::size_t bytes = 0;
  SIZE dimension{0, 0};  // SetBitmapDimensionEx
  std::atomic<int> selectedDCs{0};

  bool direct() const;  // drawn straight into the bits
  std::uint8_t* rowBits(int y) const;  // row y counted from the top
  PixelView view();  // direct bitmaps only
  // The shadow's pixels for rows top..bottom-1 from the bits (and back).
  void readRows(int top, int bottom, int left, int right, std::uint32_t* out, std::ptrdiff_t outStride) const;
  void writeRows(int top, int bottom, int left, int right, const std::uint32_t* in, std::ptrdiff_t inStride);
  std::uint32_t nearestIndex(std::uint32_t pixel) const;

  std::vector<std::uint32_t> shadow;  // width * height when not direct
  std::vector<std::uint32_t> nearestCache;  // 15-bit colour -> index + 1
  // pixel << 32 | index of each colour of the table, sorted: the exact
  // colours, a repeated one with its first index (made at the first use).
  std::vector<std::uint64_t> exactIndices;
};

// Allocates a bitmap (bits zeroed). Null with ERROR_NOT_ENOUGH_MEMORY past
// the byte limit or on a failed allocation.
std::shared_ptr<Bitmap> makeBitmap(int width, int height, int bitCount, bool dib, bool topDown, DWORD compression,
                                   const DWORD* masks, const std::vector<RGBQUAD>& colors);
// Reads a BITMAPINFO into a bitmap description (no bits); ERROR_* or 0.
DWORD parseBitmapInfo(const BITMAPINFO* info, UINT usage, HDC dcForPalette, int* width, int* height, int* bitCount,
                      bool* topDown, DWORD* compression, DWORD masks[3], std::vector<RGBQUAD>* colors);

std::shared_ptr<Bitmap> stockBitmap();
HGDIOBJ stockObject(int index);
HGDIOBJ stockSysBrush(int index);
// A font object for a LOGFONTA (face mapped, not yet in the table).
std::shared_ptr<Font> makeFontObject(const LOGFONTA& logFont);

// ---------------------------------------------------------- system colours

std::uint32_t sysColorPixel(int index);

}  // namespace platform::gdi
