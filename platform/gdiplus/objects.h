// The objects behind the flat interface's pointers, the table that tells a
// live object from any other pointer, and the start-up count. Internal to
// the gdiplus module (and its tests and fuzz target).
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Gdiplus::internal {

enum class Kind { Image, Graphics, Pen, Brush, ImageAttributes };

// Every object: its kind and the pointer the caller holds for it (the
// address of its public part), by which the table finds it.
struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  virtual const void* handle() const = 0;
  const Kind kind;
};

// A picture of width x height. Its pixels are 0xAARRGGBB premultiplied by
// alpha (cairo's ARGB32), top row first, `pixelWidth` a row with no
// padding: the whole picture, or, for a JPEG file whose whole picture no
// call has needed yet, the picture as the decoder shrank it (`pendingFile`
// then keeps the file to read it whole; wholePicture() does).
struct Image final : Object, GpBitmap {
  Image() : Object(Kind::Image) {}
  const void* handle() const override { return static_cast<const GpImage*>(this); }
  int width = 0;
  int height = 0;
  REAL dpiX = 96;
  REAL dpiY = 96;
  int pixelWidth = 0;
  int pixelHeight = 0;
  std::vector<std::uint32_t> pixels;
  std::shared_ptr<const std::vector<BYTE>> pendingFile;
  bool colourManaged = false;
};

struct Pen final : Object, GpPen {
  Pen() : Object(Kind::Pen) {}
  const void* handle() const override { return static_cast<const GpPen*>(this); }
  ARGB color = 0;
  REAL width = 1;
  Unit unit = UnitWorld;
};

struct Brush final : Object, GpSolidFill {
  Brush() : Object(Kind::Brush) {}
  const void* handle() const override { return static_cast<const GpBrush*>(this); }
  ARGB color = 0;
};

struct Attributes final : Object, GpImageAttributes {
  Attributes() : Object(Kind::ImageAttributes) {}
  const void* handle() const override { return static_cast<const GpImageAttributes*>(this); }
  bool keyed = false;
  ARGB low = 0;
  ARGB high = 0;
};

// The largest side of a bitmap; its bytes (4 a pixel) are bounded by
// platform::ImageByteLimit().
inline constexpr int kLargestSide = 32767;
// Ok, or OutOfMemory for a size past the limits (or below 1).
Status checkSize(long long width, long long height);
// A new image of the size with every pixel 0 (transparent), after
// checkSize; not yet in the table.
Status newImage(long long width, long long height, Image** result);

// The table of live objects. add() takes ownership; remove() deletes.
void add(Object* object);
bool remove(Object* object);
// The object when `pointer` is the handle of a live object of the kind,
// else null.
Object* find(const void* pointer, Kind kind);
template <class T>
T* find(const void* pointer, Kind kind) {
  return static_cast<T*>(find(pointer, kind));
}
std::size_t liveObjectCount();

bool started();

// A bitmap of an image file's bytes (the first page), with colour
// management or without: the errors of GdipCreateBitmapFromFile.
Status bitmapFromFileBytes(const void* data, std::size_t size, bool colourManaged, GpBitmap** result);
// Reads the whole picture of an image read shrunk (nothing to do for
// others): Ok, or the status of the file as for GdipCreateBitmapFromFile.
Status wholePicture(Image& image);

}  // namespace Gdiplus::internal
