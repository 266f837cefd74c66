// Bitmaps: made from device bitmaps, DIBs and image files; size,
// resolution, thumbnails and device bitmaps over a background.
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/objects.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace Gdiplus {

using internal::find;
using internal::Image;
using internal::Kind;

namespace {

// The pixels of a scoped memory context holding a 32-bit top-down section.
class Canvas32 {
 public:
  // Any step may fail and leave the later members null; callers must test ok() before they use
  // dc() or pixels().
  Canvas32(int width, int height) {
    bitmap_ = platform::createTopDownBitmap(width, height, &bits_);
    if (!bitmap_) return;
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas32() {
    if (dc_) {
      // The bitmap has to be selected out before it is deleted, since GDI does not delete a bitmap
      // that a device context still holds.
      SelectObject(dc_, previous_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
  }
  // The object owns its handles; a copy would release them a second time.
  Canvas32(const Canvas32&) = delete;
  Canvas32& operator=(const Canvas32&) = delete;
  bool ok() const { return dc_ && previous_; }
  HDC dc() const { return dc_; }
  // The memory belongs to the bitmap section, so the pointer is good only while the canvas lives.
  const std::uint32_t* pixels() const { return static_cast<const std::uint32_t*>(bits_); }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

// GDI gives the fourth byte of its 32-bit pixels no meaning, while drawing here reads it as alpha.
// Left at zero it would make the picture transparent.
void makeOpaque(Image& bitmap) {
  for (std::uint32_t& p : bitmap.pixels) p |= 0xFF000000u;
}

// Files keep dots per inch; the readers carry pixels per metre, rounded: a
// resolution that close to a whole number is that number.
REAL dotsPerInch(LONG pixelsPerMeter) {
  // A missing resolution counts as 96. Rounding to whole pixels per metre shifts the value by at
  // most 0.0127 dpi, inside the 0.02 allowed below: 96 dpi is stored as 3780, which gives 96.012
  // and returns 96, while 3000 gives 76.2 and stays so.
  if (pixelsPerMeter <= 0) return 96;
  const double dpi = pixelsPerMeter * 0.0254;
  const double whole = std::round(dpi);
  return static_cast<REAL>(std::fabs(dpi - whole) < 0.02 ? whole : dpi);
}

// Any DIB the drawing module reads, through its own conversion (every
// depth, colour table and mask layout), opaque.
Status fromDib(const BITMAPINFO* info, const void* bits, Image** result) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Widened before the sign is turned, because the lowest LONG has no positive counterpart. A
  // negative biHeight marks a top-down DIB; only its size matters here, as StretchDIBits reads the
  // row order from info.
  const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  Image* made = nullptr;
  if (Status status = internal::newImage(h.biWidth, height, &made)) return status;
  // Owns the image from here on, so each early return below frees it.
  std::unique_ptr<Image> bitmap(made);
  Canvas32 canvas(bitmap->width, bitmap->height);
  if (!canvas.ok()) return OutOfMemory;
  if (StretchDIBits(canvas.dc(), 0, 0, bitmap->width, bitmap->height, 0, 0, bitmap->width, bitmap->height, bits, info,
                    DIB_RGB_COLORS, SRCCOPY) == 0)
    return InvalidParameter;
  std::memcpy(bitmap->pixels.data(), canvas.pixels(), bitmap->pixels.size() * 4);
  makeOpaque(*bitmap);
  *result = bitmap.release();
  return Ok;
}

Status fromImage(const platform::DibImage& image, Image** result) {
  const int width = image.width(), height = image.height();
  Image* made = nullptr;
  // These two depths are unpacked here rather than through fromDib, which makes every pixel opaque
  // and would lose the alpha of a 32-bit picture.
  if (image.header.biBitCount == 24 || image.header.biBitCount == 32) {
    if (Status status = internal::newImage(width, height, &made)) return status;
    std::unique_ptr<Image> bitmap(made);
    const bool bottomUp = image.header.biHeight > 0;
    const std::size_t rowBytes = image.rowBytes();
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
      // Output rows run from the top. In a bottom-up file of 100 rows, output row 0 comes from
      // stored row 99. rowBytes is the step between stored rows and need not equal width times the
      // pixel size.
      const BYTE* row = image.bits.data() + rowBytes * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
      std::uint32_t* out = bitmap->pixels.data() + static_cast<std::size_t>(y) * width;
      if (image.header.biBitCount == 24) {
        for (int x = 0; x < width; ++x, row += 3)
          out[x] = 0xFF000000u | (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[1]} << 8) | row[0];
      } else {
        for (int x = 0; x < width; ++x, row += 4) {
          // Stored pixels are blue, green, red, alpha. Adding 127 before dividing by 255 rounds to
          // the nearest value: 201 at alpha 128 becomes 101, where plain division would give 100.
          const std::uint32_t a = row[3];
          anyAlpha |= a != 0;
          // Premultiplied, as drawing wants it.
          out[x] = (a << 24) | ((row[2] * a + 127) / 255 << 16) | ((row[1] * a + 127) / 255 << 8) |
                   ((row[0] * a + 127) / 255);
        }
      }
    }
    // 32-bit pixels whose alpha is all zero carry none: their colours are
    // the picture.
    if (image.header.biBitCount == 32 && !anyAlpha) {
      // A second pass over the stored bytes is needed because the first multiplied every colour by
      // an alpha of zero and left nothing to recover.
      for (int y = 0; y < height; ++y) {
        const BYTE* row = image.bits.data() + rowBytes * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        std::uint32_t* out = bitmap->pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, row += 4)
          out[x] = 0xFF000000u | (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[1]} << 8) | row[0];
      }
    }
    made = bitmap.release();
  } else {
    const std::vector<BYTE> info = platform::bitmapInfoOf(image);
    if (Status status = fromDib(reinterpret_cast<const BITMAPINFO*>(info.data()), image.bits.data(), &made))
      return status;
  }
  // Set here for both branches; neither of them reads the resolution itself.
  made->dpiX = dotsPerInch(image.header.biXPelsPerMeter);
  made->dpiY = dotsPerInch(image.header.biYPelsPerMeter);
  *result = made;
  return Ok;
}

// Colour management: the pixels taken from the file's colour profile to
// sRGB, the screen's. A file without a profile is taken to be sRGB already;
// a profile that cannot be read, or whose colour space does not fit the
// picture, leaves the pixels as stored, as the system does.
void manageColours(platform::DibImage& image) {
  // Has to run before fromImage, which multiplies colours by alpha and resolves colour tables; the
  // transforms here work on the values as the file stored them. Combinations that no branch below
  // covers, such as 16-bit pixels, stay unchanged.
  if (image.colorProfile.empty()) return;
  cmsHPROFILE from =
      cmsOpenProfileFromMem(image.colorProfile.data(), static_cast<cmsUInt32Number>(image.colorProfile.size()));
  if (!from) return;
  cmsHPROFILE screen = cmsCreate_sRGBProfile();
  // As a number: a damaged profile names a space the enumeration lacks.
  const cmsUInt32Number space = cmsGetColorSpace(from);
  const int bits = image.header.biBitCount;
  const int width = image.width(), height = image.height();
  if (space == cmsSigRgbData && (bits == 24 || bits == 32)) {
    // The same layout on both sides lets each row be converted in place. The flag carries the
    // alpha byte across, which the colour conversion itself does not handle.
    const cmsUInt32Number format = bits == 24 ? TYPE_BGR_8 : TYPE_BGRA_8;
    if (cmsHTRANSFORM t = cmsCreateTransform(from, format, screen, format, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA)) {
      for (int y = 0; y < height; ++y) {
        // One row at a time, so that padding at the row ends is not taken for pixels. The stored
        // row order makes no difference here.
        BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
        cmsDoTransform(t, row, row, static_cast<cmsUInt32Number>(width));
      }
      cmsDeleteTransform(t);
    }
  } else if (space == cmsSigRgbData && bits <= 8) {
    // A colour table: its entries are the picture's colours.
    if (cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_BGRA_8, screen, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0)) {
      cmsDoTransform(t, image.colors.data(), image.colors.data(), static_cast<cmsUInt32Number>(image.colors.size()));
      cmsDeleteTransform(t);
    }
  } else if (space == cmsSigGrayData && bits <= 8) {
    if (cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_GRAY_8, screen, TYPE_BGR_8, INTENT_PERCEPTUAL, 0)) {
      for (RGBQUAD& c : image.colors) {
        BYTE out[3];
        // The red byte alone serves as the gray level. The result is three bytes, blue first, and
        // goes through a separate buffer because input and output differ in size.
        cmsDoTransform(t, &c.rgbRed, out, 1);
        c.rgbBlue = out[0], c.rgbGreen = out[1], c.rgbRed = out[2];
      }
      cmsDeleteTransform(t);
    }
  }
  cmsCloseProfile(screen);
  cmsCloseProfile(from);
}

Status decodeStatus(DWORD error, bool knownFormat) {
  switch (error) {
    case ERROR_SUCCESS:
      return Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileNotFound;
    case ERROR_ACCESS_DENIED:
      return AccessDenied;
    case ERROR_NOT_ENOUGH_MEMORY:
      return OutOfMemory;
    case ERROR_NOT_SUPPORTED:
      return UnknownImageFormat;
    case ERROR_INVALID_DATA:
      // Bad data in a recognised format means a damaged picture; in an unrecognised one it means
      // that the format is unknown.
      return knownFormat ? GenericError : UnknownImageFormat;
    default:
      return Win32Error;
  }
}

// Reads a file's picture: a JPEG file shrunk 8 times by the decoder (a
// fraction of the work; thumbnails, what files are read for, are made from
// it), any other whole.
constexpr int kFirstShrink = 8;

// Takes shared ownership of the file's bytes because a shrunk JPEG keeps them in pendingFile until
// wholePicture decodes them again. Other pictures let them go on return. The image made here is
// not registered yet; the callers do that with internal::add.
Status fromFileBytes(std::shared_ptr<const std::vector<BYTE>> file, bool colourManaged, Image** result) {
  platform::ImageFormat format;
  const bool known = platform::detectImageFormat(file->data(), file->size(), &format);
  platform::DibImage image;
  LONG width = 0, height = 0;
  bool deferred = known && format == platform::ImageFormat::Jpeg;
  const DWORD error =
      deferred ? platform::decodeJpegReduced(file->data(), file->size(), kFirstShrink, &image, &width, &height)
               : platform::decodeImage(file->data(), file->size(), &image);
  if (error) return decodeStatus(error, known);
  // A JPEG that comes back at its full size was not shrunk, so there is nothing left to read later
  // and deferred is cleared.
  if (deferred && (width != image.width() || height != image.height())) {
    // The whole picture must fit when it is needed: refused now, as any
    // other file of that size.
    if (Status status = internal::checkSize(width, height)) return status;
  } else {
    deferred = false;
  }
  if (colourManaged) manageColours(image);
  Image* made = nullptr;
  if (Status status = fromImage(image, &made)) return status;
  // Remembered so that wholePicture treats the full decode the same way as this one.
  made->colourManaged = colourManaged;
  if (deferred) {
    // Only width and height take the full size; pixelWidth and pixelHeight go on describing the
    // pixels held. An 800 by 600 JPEG reports 800 by 600 but holds 100 by 75 pixels.
    made->width = width;
    made->height = height;
    made->pendingFile = std::move(file);
  }
  *result = made;
  return Ok;
}

Status loadFile(const WCHAR* path, bool colourManaged, GpBitmap** result) {
  if (!path || !result) return InvalidParameter;
  if (!internal::started()) return GdiplusNotInitialized;
  *result = nullptr;
  // With a length of -1 the count includes the terminating zero, which the later resize cuts off
  // again. The first call only measures, the second converts.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return InvalidParameter;
  std::string windowsPath(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, path, -1, windowsPath.data(), bytes, nullptr, nullptr);
  windowsPath.resize(static_cast<std::size_t>(bytes) - 1);
  std::string hostPath;
  if (DWORD error = platform::toHostPath(windowsPath, hostPath)) return decodeStatus(error, false);
  auto file = std::make_shared<std::vector<BYTE>>();
  if (DWORD error = platform::readImageFileBytes(hostPath, file.get())) return decodeStatus(error, false);
  Image* bitmap = nullptr;
  if (Status status = fromFileBytes(std::move(file), colourManaged, &bitmap)) return status;
  // Registered only after everything has succeeded, so a failed load leaves no entry behind and
  // *result null.
  internal::add(bitmap);
  *result = bitmap;
  return Ok;
}

// The weights of an area-average resampling of one axis: each destination
// pixel the average of the source pixels it covers, partly covered ones by
// the part covered.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};
std::vector<Tap> areaTaps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  // From 5 pixels to 2 the scale is 2.5: the first tap starts at 0 with weights 0.4, 0.4, 0.2 and
  // the second at 2 with 0.2, 0.4, 0.4. The weights of a tap sum to 1 up to rounding. When
  // enlarging 2 to 4, each tap has one weight of 1, which repeats pixels without blending.
  const double scale = static_cast<double>(from) / to;
  for (int o = 0; o < to; ++o) {
    const double start = o * scale, end = (o + 1) * scale;
    Tap& tap = taps[static_cast<std::size_t>(o)];
    // Both this limit and the loop's test against from keep a rounding error in start or end from
    // reaching past the last source pixel.
    tap.first = std::min(from - 1, static_cast<int>(start));
    for (int i = tap.first; i < from && i < end; ++i) {
      const double covered = std::min<double>(end, i + 1) - std::max<double>(start, i);
      tap.weights.push_back(static_cast<float>(covered / scale));
    }
  }
  return taps;
}

// Averages premultiplied pixels, so transparent ones add no colour to their neighbours. It works
// on pixelWidth and pixelHeight, the pixels really held, which for a shrunk JPEG are fewer than
// width and height say. Proportions are not kept: each axis is scaled on its own to fit the
// target.
void resampleArea(const Image& source, Image& target) {
  const int sw = source.pixelWidth, sh = source.pixelHeight, tw = target.pixelWidth, th = target.pixelHeight;
  const std::vector<Tap> across = areaTaps(sw, tw), down = areaTaps(sh, th);
  // Rows across first (every source pixel once), then down the narrow result.
  std::vector<float> narrow(static_cast<std::size_t>(tw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    const std::uint32_t* row = source.pixels.data() + static_cast<std::size_t>(y) * sw;
    float* out = narrow.data() + static_cast<std::size_t>(y) * tw * 4;
    for (int x = 0; x < tw; ++x, out += 4) {
      const Tap& tap = across[static_cast<std::size_t>(x)];
      float a = 0, r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const std::uint32_t p = row[tap.first + static_cast<int>(k)];
        const float w = tap.weights[k];
        a += w * (p >> 24);
        r += w * ((p >> 16) & 0xFF);
        g += w * ((p >> 8) & 0xFF);
        b += w * (p & 0xFF);
      }
      out[0] = a, out[1] = r, out[2] = g, out[3] = b;
    }
  }
  // Adding a half makes the cast round to the nearest value; the limits catch sums that float
  // error pushes outside 0 to 255.
  auto clamp = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  for (int y = 0; y < th; ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y)];
    std::uint32_t* out = target.pixels.data() + static_cast<std::size_t>(y) * tw;
    for (int x = 0; x < tw; ++x) {
      float a = 0, r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const float* p = narrow.data() + (static_cast<std::size_t>(tap.first + static_cast<int>(k)) * tw + x) * 4;
        const float w = tap.weights[k];
        a += w * p[0], r += w * p[1], g += w * p[2], b += w * p[3];
      }
      const std::uint32_t alpha = clamp(a);
      // Premultiplied colours never pass their alpha.
      out[x] = (alpha << 24) | (std::min(clamp(r), alpha) << 16) | (std::min(clamp(g), alpha) << 8) |
               std::min(clamp(b), alpha);
    }
  }
}

}  // namespace

namespace internal {

Status bitmapFromFileBytes(const void* data, std::size_t size, bool colourManaged, GpBitmap** result) {
  if (!result || (!data && size)) return InvalidParameter;
  *result = nullptr;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  Image* bitmap = nullptr;
  // The bytes are copied because the image may hold on to them in pendingFile after the caller's
  // buffer is gone.
  if (Status status = fromFileBytes(std::make_shared<std::vector<BYTE>>(bytes, bytes + size), colourManaged, &bitmap))
    return status;
  add(bitmap);
  *result = bitmap;
  return Ok;
}

// Replaces a shrunk picture by its full decode, once; later calls return at the first line.
// Everything that can fail comes before the image is altered, so after an error the shrunk pixels
// and the file are still there and a later call tries again. dpiX and dpiY are left alone, which
// keeps a resolution set through GdipBitmapSetResolution.
Status wholePicture(Image& image) {
  if (!image.pendingFile) return Ok;
  const std::vector<BYTE>& file = *image.pendingFile;
  platform::DibImage whole;
  if (DWORD error = platform::decodeImage(file.data(), file.size(), &whole)) return decodeStatus(error, true);
  if (image.colourManaged) manageColours(whole);
  Image* made = nullptr;
  if (Status status = fromImage(whole, &made)) return status;
  std::unique_ptr<Image> read(made);
  image.pixels = std::move(read->pixels);
  image.pixelWidth = read->pixelWidth;
  image.pixelHeight = read->pixelHeight;
  image.width = read->width;
  image.height = read->height;
  // Comes last because file refers to the vector that this may free.
  image.pendingFile.reset();
  return Ok;
}

}  // namespace internal

Status GdipCreateBitmapFromHBITMAP(HBITMAP handle, HPALETTE, GpBitmap** result) {
  if (!result) return InvalidParameter;
  *result = nullptr;
  if (!internal::started()) return GdiplusNotInitialized;
  BITMAP facts{};
  if (!handle || GetObjectType(handle) != OBJ_BITMAP || GetObjectA(handle, sizeof facts, &facts) == 0)
    return InvalidParameter;
  Image* made = nullptr;
  if (Status status = internal::newImage(facts.bmWidth, facts.bmHeight, &made)) return status;
  std::unique_ptr<Image> bitmap(made);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bitmap->width;
  // A negative height asks GetDIBits for the top row first, the order in which Image keeps its
  // pixels. Rows of 32-bit pixels need no padding, so the pixel vector can be filled directly.
  info.bmiHeader.biHeight = -bitmap->height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows =
      GetDIBits(dc, handle, 0, static_cast<UINT>(bitmap->height), bitmap->pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // A partial copy counts as failure, and bitmap frees the image on return.
  if (rows != bitmap->height) return Win32Error;
  makeOpaque(*bitmap);
  // Registered while the unique_ptr still owns it, so that the image is freed if add throws.
  internal::add(bitmap.get());
  *result = bitmap.release();
  return Ok;
}

Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* info, void* bits, GpBitmap** result) {
  if (!result) return InvalidParameter;
  *result = nullptr;
  if (!internal::started()) return GdiplusNotInitialized;
  if (!info || !bits) return InvalidParameter;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const WORD depth = h.biBitCount;
  const bool depthOk = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  // Run-length coded DIBs are refused, and BI_BITFIELDS passes only at the depths that can carry
  // colour masks. A negative biHeight passes too, as a top-down DIB.
  const bool compressionOk =
      h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32));
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth < 1 || h.biHeight == 0 || !depthOk || !compressionOk)
    return InvalidParameter;
  Image* bitmap = nullptr;
  if (Status status = fromDib(info, bits, &bitmap)) return status;
  internal::add(bitmap);
  *result = bitmap;
  return Ok;
}

Status GdipCreateBitmapFromFile(const WCHAR* path, GpBitmap** result) { return loadFile(path, false, result); }

Status GdipCreateBitmapFromFileICM(const WCHAR* path, GpBitmap** result) { return loadFile(path, true, result); }

Status GdipDisposeImage(GpImage* image) {
  auto* found = find<Image>(image, Kind::Image);
  if (!found) return InvalidParameter;
  internal::remove(found);
  return Ok;
}

namespace {
template <class Answer, class Read>
Status ask(GpImage* image, Answer* answer, Read read) {
  if (!internal::started()) return GdiplusNotInitialized;
  auto* found = find<Image>(image, Kind::Image);
  if (!found || !answer) return InvalidParameter;
  *answer = read(*found);
  return Ok;
}
}  // namespace

Status GdipGetImageWidth(GpImage* image, UINT* width) {
  // The size of the whole picture, also while only the shrunk pixels of a JPEG are held.
  return ask(image, width, [](const Image& i) { return static_cast<UINT>(i.width); });
}
Status GdipGetImageHeight(GpImage* image, UINT* height) {
  return ask(image, height, [](const Image& i) { return static_cast<UINT>(i.height); });
}
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
  return ask(image, resolution, [](const Image& i) { return i.dpiX; });
}
Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
  return ask(image, resolution, [](const Image& i) { return i.dpiY; });
}

Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
  if (!internal::started()) return GdiplusNotInitialized;
  auto* found = find<Image>(bitmap, Kind::Image);
  // Written as a negated comparison so that NaN is refused as well; xdpi <= 0 would let it
  // through.
  if (!found || !(xdpi > 0) || !(ydpi > 0)) return InvalidParameter;
  found->dpiX = xdpi;
  found->dpiY = ydpi;
  return Ok;
}

Status GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail, GetThumbnailImageAbort,
                             void*) {
  if (!internal::started()) return GdiplusNotInitialized;
  auto* source = find<Image>(image, Kind::Image);
  if (!source || !thumbnail || width < 1 || height < 1) return InvalidParameter;
  *thumbnail = nullptr;
  Image* made = nullptr;
  if (Status status = internal::newImage(width, height, &made)) return status;
  std::unique_ptr<Image> small(made);
  // A picture read shrunk serves when it holds at least the pixels asked.
  if (source->pixelWidth < static_cast<int>(width) || source->pixelHeight < static_cast<int>(height))
    if (Status status = internal::wholePicture(*source)) return status;
  resampleArea(*source, *small);
  small->dpiX = source->dpiX;
  small->dpiY = source->dpiY;
  internal::add(small.get());
  *thumbnail = small.release();
  return Ok;
}

Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, ARGB background) {
  if (!internal::started()) return GdiplusNotInitialized;
  auto* found = find<Image>(bitmap, Kind::Image);
  if (!found || !result) return InvalidParameter;
  *result = nullptr;
  // Needed before the loop below, which pairs pixels with the new bitmap one to one: a shrunk
  // picture has fewer pixels than width times height.
  if (Status status = internal::wholePicture(*found)) return status;
  void* bits = nullptr;
  HBITMAP made = platform::createTopDownBitmap(found->width, found->height, &bits);
  if (!made) return OutOfMemory;
  // The background premultiplied, then the picture over it.
  const std::uint32_t ba = background >> 24;
  // Ordered blue, green, red, alpha, so that index c matches the shift of 8 * c in the blend.
  const std::uint32_t back[4] = {((background & 0xFF) * ba + 127) / 255, (((background >> 8) & 0xFF) * ba + 127) / 255,
                                 (((background >> 16) & 0xFF) * ba + 127) / 255, ba};
  auto* out = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < found->pixels.size(); ++i) {
    const std::uint32_t p = found->pixels[i];
    const std::uint32_t a = p >> 24;
    if (a == 255) {
      out[i] = p;
      continue;
    }
    std::uint32_t q = 0;
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t s = (p >> (8 * c)) & 0xFF;
      // The picture's channel is already multiplied by its alpha, so only the background is
      // weighted. Red at half alpha, 0x80800000, over opaque white gives 128 + 127 = 255 for red
      // and alpha and 127 for green and blue. The limit of 255 keeps a sum that is too large from
      // spilling into the next channel.
      q |= std::min<std::uint32_t>(255, s + (back[c] * (255 - a) + 127) / 255) << (8 * c);
    }
    out[i] = q;
  }
  *result = made;
  return Ok;
}

}  // namespace Gdiplus
