// The objects behind the flat interface's pointers, the table that tells a
// live object from any other pointer, and the start-up count. Internal to
// the gdiplus module (and its fuzz target).
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace Gdiplus {

enum class Kind { Bitmap, Graphics, Pen, Brush, ImageAttributes };

struct GpObject {
  explicit GpObject(Kind k) : kind(k) {}
  virtual ~GpObject() = default;
  const Kind kind;
};

// Pixels 0xAARRGGBB premultiplied by alpha (cairo's ARGB32), top row first,
// `width` pixels a row with no padding.
struct GpImage : GpObject {
  GpImage() : GpObject(Kind::Bitmap) {}
  int width = 0;
  int height = 0;
  REAL dpiX = 96;
  REAL dpiY = 96;
  std::vector<std::uint32_t> pixels;
  // A cairo surface over `pixels` (no copy); the caller destroys it.
  cairo_surface_t* surface() const;
};
struct GpBitmap : GpImage {};

struct GpPen : GpObject {
  GpPen() : GpObject(Kind::Pen) {}
  ARGB color = 0;
  REAL width = 1;
  Unit unit = UnitWorld;
};

struct GpBrush : GpObject {
  GpBrush() : GpObject(Kind::Brush) {}
  ARGB color = 0;
};
struct GpSolidFill : GpBrush {};

struct GpImageAttributes : GpObject {
  GpImageAttributes() : GpObject(Kind::ImageAttributes) {}
  bool keyed = false;
  ARGB low = 0;
  ARGB high = 0;
};

namespace internal {

// The most bytes a bitmap may take at 4 bytes a pixel and the largest side.
inline constexpr int kLargestSide = 32767;
// Ok, or OutOfMemory for a size past the limits (or below 1).
Status checkSize(long long width, long long height);
// Makes a bitmap of the size with every pixel 0 (transparent), after
// checkSize.
Status newBitmap(long long width, long long height, GpBitmap** result);

// The table of live objects. add() takes ownership; remove() deletes.
void add(GpObject* object);
bool remove(GpObject* object);
// The object when `pointer` is live and of the kind, else null.
GpObject* find(const void* pointer, Kind kind);
template <class T>
T* find(const void* pointer, Kind kind) {
  return static_cast<T*>(find(pointer, kind));
}
std::size_t liveObjectCount();

bool started();

// A bitmap of an image file's bytes (the first page): the errors of
// GdipCreateBitmapFromFile.
Status bitmapFromFileBytes(const void* data, std::size_t size, GpBitmap** result);

}  // namespace internal

}  // namespace Gdiplus
