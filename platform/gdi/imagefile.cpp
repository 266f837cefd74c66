// Image files: format detection, the byte limit, files on the host, the
// conversions between bitmaps and DIB images, and LoadImageA.
#include "platform/gdi/codecs.h"
#include "platform/gdi/dc.h"

#include "platform/files/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {
// Starts at 1 << 30, that is 1,073,741,824 bytes. It is atomic, so one thread may change the limit
// while another loads a picture; readWholeFile asks for the current value on each read.
std::atomic<std::size_t> byteLimit{std::size_t{1} << 30};
}  // namespace

std::size_t ImageByteLimit() { return byteLimit.load(); }
void setImageByteLimit(std::size_t bytes) { byteLimit.store(bytes); }

// Judges by the leading signature alone, so a true result does not mean the rest of the data will
// decode. Each size test comes before the bytes it protects, and a buffer too short for one
// signature falls through to the next. *format is written only when the result is true.
bool detectImageFormat(const void* data, std::size_t size, ImageFormat* format) {
  const BYTE* b = static_cast<const BYTE*>(data);
  if (!b) return false;
  if (size >= 2 && b[0] == 'B' && b[1] == 'M') return *format = ImageFormat::Bmp, true;
  if (size >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return *format = ImageFormat::Png, true;
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return *format = ImageFormat::Jpeg, true;
  // The number 42 follows the byte order mark and is stored in that order: 2A 00 after "II", 00 2A
  // after "MM". Testing all four bytes keeps other data that begins with the same two letters from
  // passing as TIFF.
  if (size >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                    (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)))
    return *format = ImageFormat::Tiff, true;
  return false;
}

// Picks the decoder from the data, never from a file name. The image is emptied before detection,
// so a caller cannot mistake an earlier picture for the result of a failed call. Null data with
// size 0 passes the argument check and is then refused as an unknown format.
DWORD decodeImage(const void* data, std::size_t size, DibImage* image, std::string* message, int page) {
  if (!image || (!data && size)) return ERROR_INVALID_PARAMETER;
  *image = DibImage{};
  ImageFormat format;
  if (!detectImageFormat(data, size, &format)) return gdi::codecs::fail(message, "not a BMP, PNG, JPEG or TIFF file");
  const BYTE* bytes = static_cast<const BYTE*>(data);
  DWORD error = ERROR_INVALID_DATA;
  if (format == ImageFormat::Tiff) {
    error = gdi::codecs::decodeTiff(bytes, size, page, image, message);
  } else if (page != 0) {
    // Formats other than TIFF hold one picture here, at page 0. A caller that steps through the
    // pages of any file gets this code at page 1 of a BMP, PNG or JPEG.
    error = ERROR_NO_MORE_ITEMS;
  } else if (format == ImageFormat::Bmp) {
    error = gdi::codecs::decodeBmp(bytes, size, image, message);
  } else if (format == ImageFormat::Png) {
    error = gdi::codecs::decodePng(bytes, size, image, message);
  } else if (format == ImageFormat::Jpeg) {
    error = gdi::codecs::decodeJpeg(bytes, size, image, message);
  }
  // A refused file leaves nothing half-decoded behind.
  if (error) *image = DibImage{};
  return error;
}

// Accepts only the shrink factors 1, 2, 4 and 8. Data of another known format gives
// ERROR_NOT_SUPPORTED, which a caller can tell from unrecognised data and answer with decodeImage.
DWORD decodeJpegReduced(const void* data, std::size_t size, int shrink, DibImage* image, LONG* fullWidth,
                        LONG* fullHeight, std::string* message) {
  if (!image || (!data && size) || (shrink != 1 && shrink != 2 && shrink != 4 && shrink != 8))
    return ERROR_INVALID_PARAMETER;
  *image = DibImage{};
  ImageFormat format;
  if (!detectImageFormat(data, size, &format)) return gdi::codecs::fail(message, "not a BMP, PNG, JPEG or TIFF file");
  if (format != ImageFormat::Jpeg) return ERROR_NOT_SUPPORTED;
  return gdi::codecs::decodeJpegReduced(static_cast<const BYTE*>(data), size, shrink, image, fullWidth, fullHeight,
                                        message);
}

// For anything but TIFF the signature settles the answer, so a truncated PNG still counts as one
// page. *pages stays unwritten when the format is unknown.
DWORD countImagePages(const void* data, std::size_t size, int* pages) {
  if (!pages) return ERROR_INVALID_PARAMETER;
  ImageFormat format;
  if (!detectImageFormat(data, size, &format)) return ERROR_INVALID_DATA;
  if (format != ImageFormat::Tiff) {
    *pages = 1;
    return ERROR_SUCCESS;
  }
  return gdi::codecs::countTiffPages(static_cast<const BYTE*>(data), size, pages);
}

namespace {

// Takes the length by seeking to the end, then reads everything in one call. A failure before the
// resize leaves the vector as it was, while a short read leaves it at full length with partial
// content, so the return value must be checked before the bytes are used.
DWORD readWholeFile(const std::string& path, std::vector<BYTE>* bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : win32ErrorFromErrno(errno);
  DWORD error = ERROR_SUCCESS;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long length = std::ftell(f);
    // A file can hardly decode to less than itself: one over the limit is
    // refused unread.
    if (length < 0) {
      error = ERROR_CANTREAD;
    } else if (static_cast<unsigned long>(length) > ImageByteLimit()) {
      error = ERROR_NOT_ENOUGH_MEMORY;
    } else {
      std::rewind(f);
      bytes->resize(static_cast<std::size_t>(length));
      // An empty file is a success with no bytes; it is detectImageFormat that refuses it later.
      if (length > 0 && std::fread(bytes->data(), 1, bytes->size(), f) != bytes->size()) error = ERROR_CANTREAD;
    }
  } else {
    error = ERROR_CANTREAD;
  }
  std::fclose(f);
  return error;
}

// Writes to a temporary name beside the target and renames it over the target at the end, so a
// failed write leaves an existing file as it was. The process id in the name keeps two processes
// saving to the same path from sharing a temporary file.
DWORD writeWholeFile(const std::string& path, const std::vector<BYTE>& bytes) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  // When a file is being created, ENOENT means a directory on the way is missing, hence the path
  // error here and the file error in readWholeFile.
  if (!f) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32ErrorFromErrno(errno);
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes what stdio still buffers, so a full disk may show only here. The close runs
  // even after a failed write, which releases the handle before the temporary file is removed.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    return ERROR_CANTWRITE;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The error is taken before std::remove, which may change errno.
    const DWORD error = win32ErrorFromErrno(errno);
    std::remove(temporary.c_str());
    return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace

// The vector is cleared first, so bytes from an earlier call do not survive a file that cannot be
// opened or is over the limit.
DWORD readImageFileBytes(const std::string& hostPath, std::vector<BYTE>* bytes) {
  if (!bytes) return ERROR_INVALID_PARAMETER;
  bytes->clear();
  return readWholeFile(hostPath, bytes);
}

// A read error returns before decodeImage runs, and then neither *image nor *message is touched.
DWORD readImageFile(const std::string& hostPath, DibImage* image, std::string* message, int page) {
  std::vector<BYTE> bytes;
  const DWORD error = readWholeFile(hostPath, &bytes);
  if (error) return error;
  return decodeImage(bytes.data(), bytes.size(), image, message, page);
}

// The image is checked for consistency before any encoder sees it, and a refused call leaves
// *bytes unchanged. jpegQuality matters for JPEG only; a single TIFF image goes out as a list of
// one page.
DWORD encodeImage(ImageFormat format, const DibImage& image, std::vector<BYTE>* bytes, int jpegQuality) {
  if (!bytes || !gdi::codecs::consistent(image)) return ERROR_INVALID_PARAMETER;
  bytes->clear();
  switch (format) {
    case ImageFormat::Bmp: return gdi::codecs::encodeBmp(image, bytes);
    case ImageFormat::Png: return gdi::codecs::encodePng(image, bytes);
    case ImageFormat::Jpeg: return gdi::codecs::encodeJpeg(image, jpegQuality, bytes);
    case ImageFormat::Tiff: return gdi::codecs::encodeTiff({image}, bytes);
  }
  return ERROR_INVALID_PARAMETER;
}

// Every page is checked before the output is cleared, so one bad page refuses the whole file and
// keeps the old bytes.
DWORD encodeTiffPages(const std::vector<DibImage>& pages, std::vector<BYTE>* bytes) {
  if (!bytes || pages.empty()) return ERROR_INVALID_PARAMETER;
  for (const DibImage& page : pages)
    if (!gdi::codecs::consistent(page)) return ERROR_INVALID_PARAMETER;
  bytes->clear();
  return gdi::codecs::encodeTiff(pages, bytes);
}

// Encoding finishes in memory before the file is opened, so an image that cannot be encoded never
// disturbs the file on disk.
DWORD writeImageFile(const std::string& hostPath, ImageFormat format, const DibImage& image, int jpegQuality) {
  std::vector<BYTE> bytes;
  const DWORD error = encodeImage(format, image, &bytes, jpegQuality);
  if (error) return error;
  return writeWholeFile(hostPath, bytes);
}

DWORD writeTiffFile(const std::string& hostPath, const std::vector<DibImage>& pages) {
  std::vector<BYTE> bytes;
  const DWORD error = encodeTiffPages(pages, &bytes);
  if (error) return error;
  return writeWholeFile(hostPath, bytes);
}

// Copies a bitmap's pixels into an image that owns them. Uncompressed DIB sections keep their
// depth, except at 16 bits; of the others, 1-bit bitmaps stay 1-bit and the rest become 32-bit. So
// an 8-bit BI_RGB section stays at 8 with its table, while a 16-bit section is widened to 32.
DWORD bitmapToDib(HBITMAP handle, DibImage* image) {
  auto bitmap = gdi::lookup<gdi::Bitmap>(handle);
  if (!bitmap) return ERROR_INVALID_HANDLE;
  if (!image) return ERROR_INVALID_PARAMETER;
  *image = DibImage{};
  const bool keepFormat = bitmap->dib && (bitmap->compression == BI_RGB) && bitmap->bitCount != 16;
  const int depth = keepFormat ? bitmap->bitCount : bitmap->bitCount == 1 ? 1 : 32;
  if (DWORD error = gdi::codecs::allocateImage(bitmap->width, bitmap->height, depth, image, nullptr)) return error;
  if (depth <= 8) image->colors = bitmap->bitCount == depth ? bitmap->colors : gdi::codecs::greyColors(depth);
  // The table gets exactly 2^depth entries, 16 at depth 4, with added entries black, so every
  // index a pixel can hold has a colour. Above 8 bits it is emptied.
  image->colors.resize(depth <= 8 ? (1u << depth) : 0);
  if (keepFormat || (depth == 1 && bitmap->bitCount == 1)) {
    // The two sides may pad their rows differently; the shorter length keeps the copy inside both.
    // Raw copying also keeps the fourth byte of a 32-bit DIB section, which the other branch
    // clears.
    const std::size_t n = std::min<std::size_t>(image->rowBytes(), bitmap->rowBytes);
    for (int y = 0; y < bitmap->height; ++y) std::memcpy(gdi::codecs::rowFromTop(*image, y), bitmap->rowBits(y), n);
  } else {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(bitmap->width));
    for (int y = 0; y < bitmap->height; ++y) {
      bitmap->readRows(y, y + 1, 0, bitmap->width, row.data(), 0);
      BYTE* out = gdi::codecs::rowFromTop(*image, y);
      for (int x = 0; x < bitmap->width; ++x) {
        // For example 0xFF336699 becomes 0x00336699.
        const std::uint32_t p = row[static_cast<std::size_t>(x)] & 0x00FFFFFF;  // device bitmaps carry no alpha
        std::memcpy(out + 4 * x, &p, 4);
      }
    }
  }
  return ERROR_SUCCESS;
}

// Builds the packed form that a BITMAPINFO pointer expects: the header with the colour table
// directly behind it. With 256 colours that is 40 + 256 * 4 = 1064 bytes. biClrUsed is set from
// the real table, so a reader of the block does not run past its end.
std::vector<BYTE> bitmapInfoOf(const DibImage& image) {
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + image.colors.size() * sizeof(RGBQUAD));
  BITMAPINFOHEADER header = image.header;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biClrUsed = static_cast<DWORD>(image.colors.size());
  std::memcpy(info.data(), &header, sizeof(header));
  if (!image.colors.empty())
    std::memcpy(info.data() + sizeof(header), image.colors.data(), image.colors.size() * sizeof(RGBQUAD));
  return info;
}

// The caller owns the returned bitmap. An inconsistent image sets ERROR_INVALID_PARAMETER; if
// CreateDIBSection fails, its own last error stands.
HBITMAP dibToBitmap(const DibImage& image) {
  if (!gdi::codecs::consistent(image)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::vector<BYTE> info = bitmapInfoOf(image);
  void* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  // The section was made from the same header, so rows have the same order and padding and can be
  // copied in one piece. The smaller of the two sizes bounds the copy if the image holds extra
  // bytes.
  std::memcpy(bits, image.bits.data(), std::min<std::size_t>(image.bits.size(), image.rowBytes() * image.height()));
  return bitmap;
}

HBITMAP createTopDownBitmap(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory. At 32 bits rows need no padding: with a
  // width of 100, row 3 starts at byte 3 * 400 = 1200.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A bad handle is reported by bitmapToDib before anything is written to the path.
DWORD saveBitmapAsPng(HBITMAP bitmap, const std::string& hostPath) {
  DibImage image;
  if (DWORD error = bitmapToDib(bitmap, &image)) return error;
  return writeImageFile(hostPath, ImageFormat::Png, image);
}

}  // namespace platform

using namespace platform;

namespace {
// Null until setModuleImageLookup is called, and until then LoadImageA can load from files only.
// LoadImageA copies the pointer once, so its null test and its call see the same function even if
// another thread replaces it.
std::atomic<ModuleImageLookup> moduleImageLookup{nullptr};

// The picture stretched to width x height by the nearest pixel, sampled as
// StretchBlt samples it, its packed pixels moved as they are, so the bitmap
// is made once at its size instead of made, copied through 32-bit rows and
// made again. An 8-bit picture whose indices are kept (`keepIndices`) takes
// each index as a copy through colours would: the first index of its colour
// in the table (padded to 256 with black, as a bitmap's table is). False for
// depths below 8 and pixels packed in bitfields.
bool stretchPacked(const DibImage& image, int width, int height, bool keepIndices, DibImage* out) {
  const int bits = image.header.biBitCount;
  // Below 8 bits several pixels share a byte, so they cannot be moved by the byte copies used
  // here.
  if ((bits != 8 && bits != 24 && bits != 32) || image.header.biCompression != BI_RGB) return false;
  const int sw = image.width(), sh = static_cast<int>(image.height());
  if (sw <= 0 || sh <= 0 || image.colors.size() > 256 || !gdi::codecs::consistent(image)) return false;
  BYTE remap[256];
  for (int i = 0; i < 256; ++i) remap[i] = static_cast<BYTE>(i);
  if (keepIndices && bits == 8) {
    auto colourOf = [&image](std::size_t i) -> std::uint32_t {
      if (i >= image.colors.size()) return 0;
      const RGBQUAD& q = image.colors[i];
      return (static_cast<std::uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    };
    std::uint64_t order[256];
    // The colour sits above the index in the sort key, so equal colours become neighbours with the
    // lowest index first. Each then takes the mapping of the one before it: if indices 3, 7 and 9
    // share a colour, 7 maps to 3, and 9 maps to what 7 maps to, again 3.
    for (std::size_t i = 0; i < 256; ++i) order[i] = static_cast<std::uint64_t>(colourOf(i)) << 8 | i;
    std::sort(order, order + 256);
    for (std::size_t k = 1; k < 256; ++k)
      if ((order[k] >> 8) == (order[k - 1] >> 8)) remap[order[k] & 0xFF] = remap[order[k - 1] & 0xFF];
  }
  // With no repeated colour the map is the identity, and whole runs can be copied without a lookup
  // per pixel.
  bool remapped = false;
  for (int i = 0; i < 256; ++i) remapped = remapped || remap[i] != i;
  if (gdi::codecs::allocateImage(width, height, bits, out, nullptr)) return false;
  out->colors = image.colors;
  out->header.biClrUsed = static_cast<DWORD>(out->colors.size());
  // The columns sampled, as runs of neighbouring source columns: a picture
  // loaded at a size near its own copies long runs of bytes as they are.
  struct Run {
    int x, source, length;
  };
  std::vector<Run> runs;
  for (int x = 0; x < width; ++x) {
    // Samples at the middle of each target pixel: 10 columns shrunk to 4 take 10/8, 30/8, 50/8 and
    // 70/8, that is columns 1, 3, 6 and 8. The result stays below sw, and long long keeps the
    // product from overflowing an int.
    const int sx = static_cast<int>((static_cast<long long>(x) * 2 + 1) * sw / (2ll * width));
    // Shrinking 10 columns to 9 samples 0 to 3 and then 5 to 9, which gives two runs of 4 and 5
    // pixels. When enlarging, a repeated column starts a new run.
    if (!runs.empty() && runs.back().source + runs.back().length == sx) ++runs.back().length;
    else runs.push_back({x, sx, 1});
  }
  const std::size_t pixelBytes = static_cast<std::size_t>(bits / 8);
  int lastSource = -1;
  const BYTE* lastRow = nullptr;
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>((static_cast<long long>(y) * 2 + 1) * sh / (2ll * height));
    BYTE* to = gdi::codecs::rowFromTop(*out, y);
    // When enlarging, neighbouring target rows often share a source row. The finished row is
    // copied, with any remapping already in it, so lastRow can go on pointing at the first of
    // them.
    if (sy == lastSource) {
      std::memcpy(to, lastRow, pixelBytes * static_cast<std::size_t>(width));  // a source row sampled again
      continue;
    }
    const BYTE* from = gdi::codecs::rowFromTop(image, sy);
    for (const Run& run : runs) {
      BYTE* at = to + pixelBytes * static_cast<std::size_t>(run.x);
      const BYTE* source = from + pixelBytes * static_cast<std::size_t>(run.source);
      if (remapped) {
        // Indexing by byte is right because remapping happens only at 8 bits, where a pixel is one
        // byte.
        for (int i = 0; i < run.length; ++i) at[i] = remap[source[i]];
      } else {
        std::memcpy(at, source, pixelBytes * static_cast<std::size_t>(run.length));
      }
    }
    lastSource = sy;
    lastRow = to;
  }
  return true;
}
}  // namespace

void platform::setModuleImageLookup(ModuleImageLookup lookup) { moduleImageLookup.store(lookup); }

// Collects the file's bytes from disk or from the module lookup, decodes them, adjusts the colour
// table, scales, and only then makes the bitmap or icon. A width or height of zero or less means
// the picture's own. The caller owns the returned handle; a null return leaves the reason in the
// last error.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<BYTE> bytes;
  DWORD error = ERROR_SUCCESS;
  if (flags & LR_LOADFROMFILE) {
    if (type != IMAGE_BITMAP) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    }
    std::string host;
    if (DWORD pathError = toHostPath(name, host)) {
      // A missing directory is reported to the caller as a missing file.
      SetLastError(pathError == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : pathError);
      return nullptr;
    }
    error = readWholeFile(host, &bytes);
    ImageFormat format;
    // Files are limited to BMP, although decodeImage knows more formats; bytes from a module skip
    // this test.
    if (!error && !(detectImageFormat(bytes.data(), bytes.size(), &format) && format == ImageFormat::Bmp))
      error = ERROR_INVALID_DATA;
  } else {
    // A module's picture: the resources module hands over an image file's
    // bytes (BMP or PNG), which go the way of a file from here on.
    ModuleImageLookup lookup = moduleImageLookup.load();
    if (!lookup || (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR)) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    }
    if (!lookup(instance, name, type, bytes)) return nullptr;  // the lookup's error
  }
  DibImage image;
  if (!error) error = decodeImage(bytes.data(), bytes.size(), &image, nullptr);
  if (error) {
    SetLastError(error);
    return nullptr;
  }
  // This runs before scaling, since sampling may drop the picture's first pixel. The table entry
  // is changed rather than the pixel, so every pixel with that index takes the window colour.
  if ((flags & LR_LOADTRANSPARENT) && image.header.biBitCount <= 8 && !image.colors.empty()) {
    // The colour of the first pixel becomes the window colour.
    const BYTE* first = gdi::codecs::rowFromTop(image, 0);
    const int bits = image.header.biBitCount;
    // The leftmost pixel sits in the high bits. A first byte of 0xA3 gives index 163 at 8 bits, 10
    // at 4 bits and 1 at 1 bit.
    const unsigned index = bits == 8 ? first[0] : bits == 4 ? first[0] >> 4 : first[0] >> 7;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    if (index < image.colors.size())
      image.colors[index] = RGBQUAD{GetBValue(window), GetGValue(window), GetRValue(window), 0};
  }
  if (flags & LR_LOADMAP3DCOLORS) {
    // Pictures drawn in the standard greys follow the user's button colours.
    struct {
      BYTE grey;
      int sysColor;
    } const map[] = {{128, COLOR_BTNSHADOW}, {192, COLOR_BTNFACE}, {223, COLOR_3DLIGHT}};
    // Only table entries are changed, so pictures without a colour table pass through as they are.
    for (RGBQUAD& entry : image.colors)
      for (const auto& m : map)
        if (entry.rgbRed == m.grey && entry.rgbGreen == m.grey && entry.rgbBlue == m.grey) {
          const COLORREF c = GetSysColor(m.sysColor);
          entry = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
          // Leaving the loop stops a second match: if the button shadow is itself grey 192, an
          // entry just changed from 128 would otherwise be changed again to the button face.
          break;
        }
  }
  if ((width > 0 && width != image.width()) || (height > 0 && height != image.height())) {
    DibImage stretched;
    // On success the image already has the size asked for, so the StretchBlt step further down
    // finds nothing to do. On false the image is unchanged and that step does the scaling. Indices
    // matter only for a DIB section, as the other route turns them into colours.
    if (stretchPacked(image, width > 0 ? width : image.width(), height > 0 ? height : static_cast<int>(image.height()),
                      (flags & LR_CREATEDIBSECTION) != 0, &stretched))
      image = std::move(stretched);
  }
  HBITMAP bitmap = nullptr;
  if (flags & LR_CREATEDIBSECTION) {
    bitmap = dibToBitmap(image);
  } else {
    HDC screen = CreateCompatibleDC(nullptr);
    // Only a 1-bit picture loaded with LR_MONOCHROME stays monochrome; the rest become 32-bit, and
    // SetDIBits converts the pixels through the colour table.
    bitmap = image.header.biBitCount == 1 && (flags & LR_MONOCHROME)
                 ? CreateBitmap(image.width(), static_cast<int>(image.height()), 1, 1, nullptr)
                 : CreateBitmap(image.width(), static_cast<int>(image.height()), 1, 32, nullptr);
    if (bitmap) {
      std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + image.colors.size() * sizeof(RGBQUAD));
      BITMAPINFOHEADER header = image.header;
      header.biClrUsed = static_cast<DWORD>(image.colors.size());
      std::memcpy(info.data(), &header, sizeof(header));
      if (!image.colors.empty())
        std::memcpy(info.data() + sizeof(header), image.colors.data(), image.colors.size() * sizeof(RGBQUAD));
      SetDIBits(screen, bitmap, 0, static_cast<UINT>(image.height()), image.bits.data(),
                reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    }
    DeleteDC(screen);
  }
  if (!bitmap) return nullptr;
  if ((width > 0 && width != image.width()) || (height > 0 && height != image.height())) {
    // Stretched to the size asked for, in a bitmap of the same kind.
    const int w = width > 0 ? width : image.width(), h = height > 0 ? height : static_cast<int>(image.height());
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HBITMAP stretched = nullptr;
    if (flags & LR_CREATEDIBSECTION) {
      DibImage blank;
      if (!gdi::codecs::allocateImage(w, h, image.header.biBitCount, &blank, nullptr)) {
        // The blank section gets the same colour table, so the stretched copy can show the same
        // colours.
        blank.colors = image.colors;
        stretched = dibToBitmap(blank);
      }
    } else {
      // CreateCompatibleBitmap takes its format from the bitmap selected in the DC. A new memory
      // DC holds a monochrome one, so without this selection the stretched bitmap would lose its
      // colours.
      HGDIOBJ previous = SelectObject(from, bitmap);
      stretched = CreateCompatibleBitmap(from, w, h);
      SelectObject(from, previous);
    }
    if (stretched) {
      HGDIOBJ a = SelectObject(from, bitmap);
      HGDIOBJ b = SelectObject(to, stretched);
      // COLORONCOLOR drops or repeats pixels without blending them, in keeping with the
      // nearest-pixel sampling of stretchPacked.
      SetStretchBltMode(to, COLORONCOLOR);
      StretchBlt(to, 0, 0, w, h, from, 0, 0, image.width(), static_cast<int>(image.height()), SRCCOPY);
      // The old bitmaps go back first, because a bitmap still selected into a DC cannot be
      // deleted.
      SelectObject(from, a);
      SelectObject(to, b);
    }
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(bitmap);
    // If no stretched bitmap could be made this becomes null, and the call fails rather than
    // returning the picture at the wrong size.
    bitmap = stretched;
  }
  if (type == IMAGE_BITMAP || !bitmap) return bitmap;
  // An icon or cursor of the picture: an empty mask (every pixel opaque; a
  // 32-bit picture's alpha still applies when drawn).
  BITMAP size{};
  GetObjectA(bitmap, sizeof size, &size);
  HBITMAP mask = CreateBitmap(size.bmWidth, size.bmHeight, 1, 1, nullptr);
  // The first field is true for an icon and false for a cursor, whose hot spot is then the top
  // left corner.
  ICONINFO info{type == IMAGE_ICON, 0, 0, mask, bitmap};
  HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it succeeded.
  if (mask) DeleteObject(mask);
  DeleteObject(bitmap);
  return icon;
}
