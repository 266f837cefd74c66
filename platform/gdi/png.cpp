// PNG files through libpng, from and to memory. libpng reports errors by
// longjmp: the functions that call it hold no objects with destructors
// across its calls (their buffers belong to the caller).
#include "platform/gdi/codecs.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace platform::gdi::codecs {
namespace {

// Converts between PNG data in memory and DIB images, with libpng doing the format work. Each
// direction has an outer function that owns the vectors and an inner one that runs libpng under a
// setjmp point, to which the error callbacks jump back. Decoding brings each file to 8, 24 or 32
// bits per pixel and reads straight into the image's rows; encoding picks the colour type from the
// image and appends the file to the caller's vector. In both, transformations must be set up
// before the rows move, and the libpng structures are released on every return path after their
// creation.
struct Reader {
  const BYTE* data;
  std::size_t size;
  std::size_t position;
  char error[160];
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
  Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap. png_error does not return, so a
  // short file never reaches the copy.
  if (length > r->size - r->position) png_error(png, "file cut short");
  std::memcpy(out, r->data + r->position, length);
  r->position += length;
}

// The text is copied into the Reader, cut to 159 characters, because it may live in libpng's own
// structure, which is destroyed before the message is built.
void onError(png_structp png, png_const_charp text) {
  Reader* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->error, sizeof(r->error), "%s", text);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

enum class Layout { Indexed, Grey, Rgb, Rgba };

// The libpng part of decoding, with plain locals only. `rows` has room for
// one pointer per row once the size is known (the caller resizes it).
DWORD decodeInner(Reader* reader, DibImage* image, std::vector<png_bytep>* rows, std::string* message) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader, onError, onWarning);
  if (!png) return fail(message, "out of memory", ERROR_NOT_ENOUGH_MEMORY);
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail(message, "out of memory", ERROR_NOT_ENOUGH_MEMORY);
  }
  // Errors raised by libpng below resume here with a non-zero value. png and info were set before
  // this point and are not changed until they are destroyed, so their values are still reliable
  // after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(message, std::string("damaged PNG file: ") + reader->error);
  }
  png_set_read_fn(png, reader, readBytes);
  // Lifts libpng's default cap of one million pixels a side, leaving the size decision to
  // allocateImage. Both dimensions still fit a signed int, which the row loop's cast needs.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  // Limits the memory one chunk may take to 64 MiB, so a small compressed profile cannot expand
  // without bound.
  png_set_chunk_malloc_max(png, 64u << 20);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  Layout layout;
  if (colorType == PNG_COLOR_TYPE_PALETTE && !transparency) {
    layout = Layout::Indexed;
    // Spreads 1-, 2- and 4-bit indices to one byte each without changing their values, since they
    // are palette positions and not intensities.
    if (depth < 8) png_set_packing(png);
  } else if (colorType == PNG_COLOR_TYPE_GRAY && !transparency) {
    layout = Layout::Grey;
    // Unlike packing, this also scales the values to the full range: a 4-bit 15 becomes 255, which
    // matches the 8-bit grey table set below.
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  } else if (colorType == PNG_COLOR_TYPE_RGB && !transparency) {
    layout = Layout::Rgb;
  } else {
    // Takes files with an alpha channel and any colour type with a tRNS chunk. Palette and grey
    // pixels are expanded to RGB, and the transparency becomes a real alpha byte.
    layout = Layout::Rgba;
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Keeps the high byte of each 16-bit sample, so 0xABCD becomes 0xAB.
  if (depth == 16) png_set_strip_16(png);
  png_set_bgr(png);
  if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  // Must follow all the transformations and precede png_get_rowbytes, which otherwise reports the
  // row size of the file and not that of the converted pixels.
  png_read_update_info(png, info);
  const int bits = layout == Layout::Rgb ? 24 : layout == Layout::Rgba ? 32 : 8;
  if (DWORD error = allocateImage(width, height, bits, image, message)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return error;
  }
  // libpng writes whole rows through bare pointers, so a row longer than the image's would overrun
  // the buffer. The error goes through the setjmp branch, which cleans up.
  if (png_get_rowbytes(png, info) > image->rowBytes()) png_error(png, "unexpected row size");
  if (layout == Layout::Indexed) {
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) && count > 0) {
      for (int i = 0; i < count && i < 256; ++i)
        image->colors[static_cast<std::size_t>(i)] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
    }
  } else if (layout == Layout::Grey) {
    image->colors = greyColors(8);
  }
  png_charp profileName = nullptr;
  png_bytep profile = nullptr;
  png_uint_32 profileLength = 0;
  int profileCompression = 0;
  // The profile memory belongs to info, so it is copied before the structures are destroyed.
  if (png_get_iCCP(png, info, &profileName, &profileCompression, &profile, &profileLength) && profile)
    image->colorProfile.assign(profile, profile + profileLength);
  png_uint_32 xPpm = 0, yPpm = 0;
  int unit = 0;
  // A density counts only if it is given per metre; the other PNG unit states just an aspect
  // ratio. The bounds keep both values within a LONG.
  if (png_get_pHYs(png, info, &xPpm, &yPpm, &unit) && unit == PNG_RESOLUTION_METER && xPpm < 0x7FFFFFFF &&
      yPpm < 0x7FFFFFFF) {
    image->header.biXPelsPerMeter = static_cast<LONG>(xPpm);
    image->header.biYPelsPerMeter = static_cast<LONG>(yPpm);
  }
  rows->resize(height);
  // Row pointers run from the top of the picture whatever the order in memory, so libpng fills the
  // image in place with no flip afterwards.
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = rowFromTop(*image, static_cast<int>(y));
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return ERROR_SUCCESS;
}

struct Writer {
  std::vector<BYTE>* out;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  Writer* w = static_cast<Writer*>(png_get_io_ptr(png));
  w->out->insert(w->out->end(), data, data + length);
}

// The output is in memory, so nothing needs flushing. The function must still be passed, because
// libpng replaces a null one with a default that treats the io pointer as a FILE.
void flushNothing(png_structp) {}

void onWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

DWORD encodeInner(const DibImage* image, std::vector<BYTE>* out, std::vector<png_bytep>* rows,
                  std::vector<png_color>* palette, bool alpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onWriteError, onWarning);
  if (!png) return ERROR_NOT_ENOUGH_MEMORY;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  Writer writer{out};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return ERROR_CANTWRITE;
  }
  png_set_write_fn(png, &writer, writeBytes, flushNothing);
  const int bits = image->header.biBitCount;
  const png_uint_32 width = static_cast<png_uint_32>(image->width()), height = static_cast<png_uint_32>(image->height());
  int colorType, depth = 8;
  if (bits <= 8) {
    // A grey ramp needs no palette in the file, since the pixel values already are the intensities
    // at that depth.
    if (isGreyRamp(image->colors)) {
      colorType = PNG_COLOR_TYPE_GRAY;
    } else {
      colorType = PNG_COLOR_TYPE_PALETTE;
      palette->clear();
      for (const RGBQUAD& q : image->colors) palette->push_back(png_color{q.rgbRed, q.rgbGreen, q.rgbBlue});
    }
    // Rows of 1, 4 or 8 bits are passed on packed as they are, so the PNG depth has to equal the
    // image's.
    depth = bits;
  } else {
    colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  }
  png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
  if (image->header.biXPelsPerMeter > 0 && image->header.biYPelsPerMeter > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(image->header.biXPelsPerMeter),
                 static_cast<png_uint_32>(image->header.biYPelsPerMeter), PNG_RESOLUTION_METER);
  if (!image->colorProfile.empty()) {
    // A profile that does not fit the picture (libpng checks it) is left
    // out rather than failing the file.
    png_set_benign_errors(png, 1);
    png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, image->colorProfile.data(),
                 static_cast<png_uint_32>(image->colorProfile.size()));
  }
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  // Set after the header is written, because it describes the rows in memory: they hold blue
  // first, while PNG stores red first.
  if (bits >= 24) png_set_bgr(png);
  // The file has three channels here but each pixel in memory takes four bytes. On writing, the
  // filler setting makes libpng skip the fourth; without it the pixels would be read out of step.
  if (bits == 32 && !alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = const_cast<png_bytep>(rowFromTop(*image, static_cast<int>(y)));
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return ERROR_SUCCESS;
}

}  // namespace

DWORD decodePng(const BYTE* data, std::size_t size, DibImage* image, std::string* message) {
  Reader reader{data, size, 0, {0}};
  std::vector<png_bytep> rows;
  const DWORD error = decodeInner(&reader, image, &rows, message);
  // Rows may already have been filled when an error strikes, so the caller gets an empty image and
  // not half a picture.
  if (error) *image = DibImage{};
  return error;
}

DWORD encodePng(const DibImage& image, std::vector<BYTE>* out) {
  // 32-bit pixels whose alpha is all zero carry no alpha (what drawing
  // leaves in them): such an image is written opaque.
  bool alpha = false;
  if (image.header.biBitCount == 32)
    for (int y = 0; y < image.height() && !alpha; ++y) {
      const BYTE* row = rowFromTop(image, y);
      // Alpha is the fourth byte of a pixel, so pixel 2 is tested at byte 11. One non-zero value
      // settles the question and ends both loops.
      for (int x = 0; x < image.width(); ++x)
        if (row[4 * x + 3]) {
          alpha = true;
          break;
        }
    }
  std::vector<png_bytep> rows;
  std::vector<png_color> palette;
  // The file is appended to what out already holds, and bytes written before a failure stay in it,
  // so out is meaningful only when the result is ERROR_SUCCESS.
  return encodeInner(&image, out, &rows, &palette, alpha);
}

}  // namespace platform::gdi::codecs
