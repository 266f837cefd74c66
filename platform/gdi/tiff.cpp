// TIFF files through libtiff, from and to memory: one page of a multi-page
// file read at a time; pages written one directory each. Bilevel and grey
// pages in strips keep their depth; every other layout is read through
// libtiff's RGBA reader.
#include "platform/gdi/codecs.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform::gdi::codecs {
namespace {

// A file in memory for libtiff: read-only over the caller's bytes, or
// growing in a vector when writing.
struct MemoryFile {
  const BYTE* data = nullptr;
  // Set only when writing, and its being null is what makes writeProc refuse. The caller owns both
  // buffers.
  std::vector<BYTE>* out = nullptr;
  // Bytes that count as the file: the input length when reading, the highest end written so far
  // when writing.
  std::size_t size = 0;
  // May lie beyond size after a seek; reads there give 0 bytes, and a write there grows the
  // vector.
  std::size_t position = 0;
  std::string error;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t length) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (length < 0) return 0;
  // The base is fetched on every call because a resize in writeProc can move the vector's storage.
  const BYTE* base = f->out ? f->out->data() : f->data;
  // Clamped so the subtraction cannot wrap when the position is past the end. With size 100 and
  // position 90, a request for 20 bytes yields 10.
  const std::size_t available = f->position < f->size ? f->size - f->position : 0;
  const std::size_t n = std::min(static_cast<std::size_t>(length), available);
  if (n) std::memcpy(buffer, base + f->position, n);
  f->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t length) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (!f->out || length < 0) return 0;
  const std::size_t end = f->position + static_cast<std::size_t>(length);
  // Grows only when the write passes the end, and a gap left by an earlier seek is filled with
  // zeros. Going back to patch 4 bytes at offset 4 of a 100-byte file leaves the size at 100.
  if (end > f->out->size()) f->out->resize(end);
  std::memcpy(f->out->data() + f->position, buffer, static_cast<std::size_t>(length));
  f->position = end;
  f->size = std::max(f->size, end);
  return length;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  std::size_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->size : 0;
  // The offset is unsigned, so a backward seek arrives as a huge number and relies on wraparound:
  // position 100 plus an offset of -20 gives 80. A seek to before the start, such as position 10
  // with -20, wraps to a value far above the limit below and is refused, leaving the position
  // unchanged.
  const std::size_t target = base + static_cast<std::size_t>(offset);
  if (target > (std::size_t{1} << 40)) return static_cast<toff_t>(-1);
  f->position = target;
  return target;
}

// Nothing to release: the MemoryFile and its bytes outlive the TIFF handle.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
// Returning 0 says the file cannot be mapped, so libtiff goes through readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* f = static_cast<MemoryFile*>(user);
  // Only the first message is kept, since later ones tend to follow from it. Text beyond 255
  // characters is cut off.
  if (f && f->error.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    f->error = std::string(module ? module : "tiff") + ": " + text;
  }
  // A nonzero result tells libtiff the message is handled, so its global handler does not run as
  // well.
  return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The returned handle keeps a pointer to file for its callbacks and error handler, so file must
// stay in place until TIFFClose. Returns null on failure, with any reason libtiff reported in
// file->error.
TIFF* open(MemoryFile* file, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, onError, file);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, file);
  // Caps each single libtiff allocation at the image limit or 1 GiB, whichever is smaller, so
  // sizes claimed by a damaged file cannot demand huge blocks.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(std::min<std::size_t>(ImageByteLimit(), 1u << 30)));
  TIFF* tiff = TIFFClientOpenExt("memory", mode, file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                 unmapProc, options);
  // libtiff has copied the options by now, so they can go whether or not the open succeeded.
  TIFFOpenOptionsFree(options);
  return tiff;
}

}  // namespace

DWORD countTiffPages(const BYTE* data, std::size_t size, int* pages) {
  MemoryFile file;
  file.data = data;
  file.size = size;
  // The "m" turns memory mapping off.
  TIFF* tiff = open(&file, "rm");
  if (!tiff) return ERROR_INVALID_DATA;
  // Opening has already read the first directory, so counting starts at 1. The bound in the loop
  // ends very long directory chains.
  int count = 1;
  while (count < 100000 && TIFFReadDirectory(tiff)) ++count;
  TIFFClose(tiff);
  *pages = count;
  return ERROR_SUCCESS;
}

// The page index starts at 0. ERROR_NO_MORE_ITEMS means the index is past the last page, which
// lets a caller step through pages until it appears.
DWORD decodeTiff(const BYTE* data, std::size_t size, int page, DibImage* image, std::string* message) {
  *image = DibImage{};
  if (page < 0) return ERROR_INVALID_PARAMETER;
  MemoryFile file;
  file.data = data;
  file.size = size;
  TIFF* tiff = open(&file, "rm");
  if (!tiff) return fail(message, "damaged TIFF file: " + (file.error.empty() ? std::string("no directory") : file.error));
  // Closes the handle on every return below. It is declared after file and so destroyed before it,
  // which matters because closing may still use the callbacks.
  struct Closer {
    TIFF* t;
    ~Closer() { TIFFClose(t); }
  } closer{tiff};
  // Page 0 needs no seek, because opening has already loaded its directory.
  if (page > 0 && !TIFFSetDirectory(tiff, static_cast<tdir_t>(page))) {
    int count = 0;
    // Counts through a separate handle to tell a missing page from a damaged one. In a 3-page
    // file, index 3 gives ERROR_NO_MORE_ITEMS. If counting fails, count stays 0 and the result is
    // the same.
    countTiffPages(data, size, &count);
    if (page >= count) return ERROR_NO_MORE_ITEMS;
    return fail(message, "damaged TIFF page: " + file.error);
  }
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
    return fail(message, "TIFF page without a size");
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  // libtiff has no default for this tag, so a file without it is taken as "min is white".
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;
  float xResolution = 0, yResolution = 0;
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  // Dots per unit times this gives dots per metre. It is 0 for files without an absolute unit,
  // which skips the resolution step at the end.
  const double perMeter = unit == RESUNIT_CENTIMETER ? 100.0 : unit == RESUNIT_INCH ? 39.3701 : 0;

  const bool grey = samples == 1 && (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
  // The scan line calls do not work on tiled files, and only 1 and 8 bits are copied unchanged
  // here; 4-bit or 16-bit grey takes the RGBA path.
  const bool scanlines = grey && (bits == 1 || bits == 8) && !TIFFIsTiled(tiff) && planar == PLANARCONFIG_CONTIG;
  if (scanlines) {
    if (DWORD error = allocateImage(width, height, bits, image, message)) return error;
    // The table makes 0 white for "min is white", so the bits stay as stored.
    image->colors = greyColors(bits);
    if (photometric == PHOTOMETRIC_MINISWHITE) std::reverse(image->colors.begin(), image->colors.end());
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    // The line buffer is sized by libtiff's own figure, so its reads fit. This check rejects a
    // figure far from the row just allocated, and the copy below takes the shorter of the two
    // lengths.
    if (lineBytes <= 0 || static_cast<std::size_t>(lineBytes) > image->rowBytes() + 16)
      return fail(message, "bad TIFF scan line size");
    std::vector<BYTE> line(static_cast<std::size_t>(lineBytes));
    for (std::uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tiff, line.data(), y, 0) < 0) {
        *image = DibImage{};
        return fail(message, "damaged TIFF data: " + file.error);
      }
      std::memcpy(rowFromTop(*image, static_cast<int>(y)), line.data(),
                  std::min<std::size_t>(line.size(), image->rowBytes()));
    }
  } else {
    // Everything else through the RGBA reader (limit checked on 32 bits).
    if (DWORD error = allocateImage(width, height, 32, image, message)) return error;
    const bool alpha = samples == 4 || (samples == 2 && grey);
    std::vector<std::uint32_t> raster;
    try {
      // Widened before multiplying: in 32 bits, 70000 x 70000 would wrap.
      raster.resize(static_cast<std::size_t>(width) * height);
    } catch (const std::bad_alloc&) {
      *image = DibImage{};
      return fail(message, "out of memory", ERROR_NOT_ENOUGH_MEMORY);
    }
    char why[1024] = {0};
    if (!TIFFRGBAImageOK(tiff, why)) {
      *image = DibImage{};
      return fail(message, std::string("unsupported TIFF layout: ") + why, ERROR_NOT_SUPPORTED);
    }
    // Top-left orientation makes raster row 0 the top row, matching rowFromTop below; libtiff's
    // plain reader starts at the bottom.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
      *image = DibImage{};
      return fail(message, "damaged TIFF data: " + file.error);
    }
    // The image allocated above served for the limit check; the pixels go into this one, at their
    // final depth, and replace it at the end.
    DibImage out;
    if (DWORD error = allocateImage(width, height, alpha ? 32 : 24, &out, message)) {
      *image = DibImage{};
      return error;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
      BYTE* row = rowFromTop(out, static_cast<int>(y));
      const std::uint32_t* in = raster.data() + static_cast<std::size_t>(y) * width;
      for (std::uint32_t x = 0; x < width; ++x) {
        // libtiff packs red in the lowest byte and the DIB wants blue first. A pixel of 0xFF102030
        // is stored as 10 20 30 FF, or as 10 20 30 without alpha.
        const std::uint32_t p = in[x];
        if (alpha) {
          row[4 * x] = static_cast<BYTE>(TIFFGetB(p));
          row[4 * x + 1] = static_cast<BYTE>(TIFFGetG(p));
          row[4 * x + 2] = static_cast<BYTE>(TIFFGetR(p));
          row[4 * x + 3] = static_cast<BYTE>(TIFFGetA(p));
        } else {
          row[3 * x] = static_cast<BYTE>(TIFFGetB(p));
          row[3 * x + 1] = static_cast<BYTE>(TIFFGetG(p));
          row[3 * x + 2] = static_cast<BYTE>(TIFFGetR(p));
        }
      }
    }
    *image = std::move(out);
  }
  std::uint32_t profileLength = 0;
  void* profile = nullptr;
  // The profile memory belongs to libtiff and goes away with the handle, so it is copied. This and
  // the resolution come after the pixel branches, because moving out into *image would overwrite
  // them.
  if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileLength, &profile) && profile) {
    const BYTE* bytes = static_cast<const BYTE*>(profile);
    image->colorProfile.assign(bytes, bytes + profileLength);
  }
  // The upper bound keeps the products within LONG. For example, 300 per inch gives 11811.03,
  // stored as 11811.
  if (perMeter > 0 && xResolution > 0 && yResolution > 0 && xResolution < 1e6 && yResolution < 1e6) {
    image->header.biXPelsPerMeter = static_cast<LONG>(xResolution * perMeter + 0.5);
    image->header.biYPelsPerMeter = static_cast<LONG>(yResolution * perMeter + 0.5);
  }
  return ERROR_SUCCESS;
}

DWORD encodeTiff(const std::vector<DibImage>& pages, std::vector<BYTE>* out) {
  MemoryFile file;
  file.out = out;
  TIFF* tiff = open(&file, "w");
  if (!tiff) return ERROR_CANTWRITE;
  int pageNumber = 0;
  for (const DibImage& original : pages) {
    const int bits = original.header.biBitCount;
    // Bilevel and grey pages keep their depth; other indexed pages keep
    // their palette; 32-bit pages keep alpha only when they have some.
    const bool bilevel = bits == 1;
    // An 8-bit page counts as grey only if its palette is a grey ramp, because grey pages are
    // written without a colour map.
    const bool grey = bits == 8 && isGreyRamp(original.colors);
    const bool indexed = (bits == 4 || bits == 8) && !grey;
    const DibImage converted = (bilevel || grey || indexed || bits == 24) ? DibImage{} : toRgb24(original);
    // An empty converted means no conversion was needed, which avoids copying the page. Depths
    // other than 1, 4, 8 and 24 are written from the toRgb24 result.
    const DibImage& image = converted.bits.empty() ? original : converted;
    const std::uint32_t width = static_cast<std::uint32_t>(image.width()), height = static_cast<std::uint32_t>(image.height());
    // TIFFWriteDirectory starts a fresh directory, so every tag has to be set again for each page.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(pageNumber), static_cast<std::uint16_t>(pages.size()));
    if (bilevel) {
      // Stored as is: "min is black" when index 0 is the darker colour.
      const RGBQUAD& zero = image.colors[0];
      const RGBQUAD& one = image.colors.size() > 1 ? image.colors[1] : zero;
      // Only which entry is darker reaches the file, not the colours: dark blue (sum 128) and
      // yellow (sum 510) are written as black and white. A one-entry palette compares equal and
      // becomes "min is black".
      const bool zeroDark = zero.rgbRed + zero.rgbGreen + zero.rgbBlue <= one.rgbRed + one.rgbGreen + one.rgbBlue;
      TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
      TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, zeroDark ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else if (grey || indexed) {
      TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
      TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
      if (grey) {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        // libtiff reads 2^bits entries from each array, 16 or 256, so they have that full size
        // even for a shorter palette; the unused entries stay black. The bit depth must be set
        // before the colour map.
        std::vector<std::uint16_t> r(1u << bits), g(1u << bits), b(1u << bits);
        for (std::size_t i = 0; i < image.colors.size() && i < r.size(); ++i) {
          // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and
          // 128 becomes 32896.
          r[i] = static_cast<std::uint16_t>(image.colors[i].rgbRed * 257);
          g[i] = static_cast<std::uint16_t>(image.colors[i].rgbGreen * 257);
          b[i] = static_cast<std::uint16_t>(image.colors[i].rgbBlue * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
      }
    } else {
      TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
      TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    }
    if (image.header.biXPelsPerMeter > 0 && image.header.biYPelsPerMeter > 0) {
      TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
      // Dots per metre to dots per inch: 11811 becomes about 299.999, which decodeTiff rounds back
      // to 11811.
      TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.header.biXPelsPerMeter / 39.3701));
      TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.header.biYPelsPerMeter / 39.3701));
    }
    if (!image.colorProfile.empty())
      TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(image.colorProfile.size()),
                   image.colorProfile.data());
    // The default is worked out from the scan line size, so width, depth and samples must be set
    // first.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<BYTE> line(static_cast<std::size_t>(image.rowBytes()));
    for (std::uint32_t y = 0; y < height; ++y) {
      const BYTE* in = rowFromTop(image, static_cast<int>(y));
      // Works on a copy because the pages are const, while the red and blue swap below changes the
      // row.
      std::memcpy(line.data(), in, line.size());
      if (image.header.biBitCount == 24)
        for (std::uint32_t x = 0; x < width; ++x) std::swap(line[3 * x], line[3 * x + 2]);
      // Rows go in order from 0, as the compressed strips require.
      if (TIFFWriteScanline(tiff, line.data(), y, 0) < 0) {
        TIFFClose(tiff);
        return ERROR_CANTWRITE;
      }
    }
    if (!TIFFWriteDirectory(tiff)) {
      TIFFClose(tiff);
      return ERROR_CANTWRITE;
    }
    ++pageNumber;
  }
  // Closing can still write through the callbacks, so file.size is final only after it.
  TIFFClose(tiff);
  // Writing starts at offset 0 without clearing the vector, so this drops leftovers: 5000 old
  // bytes with 3000 written end as 3000.
  out->resize(file.size);
  return ERROR_SUCCESS;
}

}  // namespace platform::gdi::codecs
