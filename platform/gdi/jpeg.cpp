// JPEG files through libjpeg, from and to memory. libjpeg reports errors by
// its error_exit, which longjmps back here: the functions that call it hold
// no objects with destructors across its calls.
#include "platform/gdi/codecs.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace platform::gdi::codecs {
namespace {

struct ErrorManager {
  // Must stay the first member: libjpeg holds a pointer to it, and the callbacks cast that pointer
  // back to the whole struct.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
  bool truncated;
};

// libjpeg requires that this does not return. The message is formatted before the jump, while the
// state that it describes is still there, and the function that called setjmp then cleans up.
void onErrorExit(j_common_ptr info) {
  ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, e->text);
  std::longjmp(e->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
  // A file that ends early decodes as grey: refuse it instead.
  ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
  // Warnings come with level -1. At the end of the data libjpeg only warns and carries on as if
  // the image had ended, so the flag is kept for decodeInner to check. Other warnings do not stop
  // the decoding.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) e->truncated = true;
}

struct Progress {
  jpeg_progress_mgr base;
  int scans;
};

// Progressive files with endless scans would take forever: bounded here.
void onProgress(j_common_ptr info) {
  if (info->is_decompressor) {
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(info);
    // The 1001st scan ends the decoding through the same jump as a libjpeg error, so decodeInner
    // needs no separate cleanup for it.
    if (d->input_scan_number > 1000) {
      ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
      std::snprintf(e->text, sizeof(e->text), "too many scans");
      std::longjmp(e->jump, 1);
    }
  }
}

// The row buffer and the image belong to the caller, because a longjmp past a vector living here
// would skip its destructor.
DWORD decodeInner(const BYTE* data, std::size_t size, int shrink, DibImage* image, LONG* fullWidth, LONG* fullHeight,
                  std::vector<BYTE>* row, std::string* message) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  std::memset(&errors, 0, sizeof(errors));
  // Fills in all the default handlers, so the two replacements must come after it.
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onErrorExit;
  errors.base.emit_message = onMessage;
  Progress progress;
  std::memset(&progress, 0, sizeof(progress));
  progress.base.progress_monitor = onProgress;
  // The jump target has to be set before the first libjpeg call that can report an error.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return fail(message, std::string("damaged JPEG file: ") + errors.text);
  }
  jpeg_create_decompress(&info);
  // Set only now because jpeg_create_decompress clears the struct, apart from the error manager.
  info.progress = &progress.base;
  info.mem->max_memory_to_use = static_cast<long>(std::min<std::size_t>(ImageByteLimit(), 0x7FFFFFFF));
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // Markers are kept only if this is asked for before the header is read.
  jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);  // where the colour profile lies
  jpeg_read_header(&info, TRUE);
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // libjpeg does not convert CMYK to RGB, so such files are taken as CMYK and turned into colour
  // in the loop below.
  info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  // Shrunk in the inverse DCT: only the coefficients that the smaller
  // picture needs are worked out.
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned int>(shrink);
  // Gives the output size before decoding starts, so a picture over the limit is refused before
  // its pixels are worked out. A 64 x 48 file with shrink 8 gives 8 x 6.
  jpeg_calc_output_dimensions(&info);
  *fullWidth = static_cast<LONG>(info.image_width);
  *fullHeight = static_cast<LONG>(info.image_height);
  if (DWORD error = allocateImage(info.output_width, info.output_height, grey ? 8 : 24, image, message)) {
    jpeg_destroy_decompress(&info);
    return error;
  }
  if (grey) image->colors = greyColors(8);
  JOCTET* profile = nullptr;
  unsigned int profileLength = 0;
  if (jpeg_read_icc_profile(&info, &profile, &profileLength) && profile) {
    image->colorProfile.assign(profile, profile + profileLength);
    // libjpeg allocates the profile with malloc and leaves it to the caller to free.
    std::free(profile);
  }
  if (info.density_unit == 1 || info.density_unit == 2) {
    // Unit 1 is dots per inch and unit 2 dots per centimetre: 300 per inch become 300 * 39.3701,
    // rounded to 11811 per metre.
    const double perMeter = info.density_unit == 1 ? 39.3701 : 100.0;
    image->header.biXPelsPerMeter = static_cast<LONG>(info.X_density * perMeter + 0.5);
    image->header.biYPelsPerMeter = static_cast<LONG>(info.Y_density * perMeter + 0.5);
  }
  jpeg_start_decompress(&info);
  row->resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    // Read before the call, since jpeg_read_scanlines moves output_scanline on.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW samples = row->data();
    if (jpeg_read_scanlines(&info, &samples, 1) != 1) break;
    BYTE* out = rowFromTop(*image, y);
    const BYTE* in = row->data();
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
      if (grey) {
        out[x] = in[x];
      } else if (cmyk) {
        // CMYK files store their samples inverted: they are already 255 - ink.
        const unsigned k = in[4 * x + 3];
        // With no cyan (255) and a black sample of 128, red becomes 255 * 128 / 255 = 128. Cyan
        // gives red, magenta green and yellow blue, written in the DIB's order of blue, green,
        // red.
        out[3 * x] = static_cast<BYTE>(in[4 * x + 2] * k / 255);
        out[3 * x + 1] = static_cast<BYTE>(in[4 * x + 1] * k / 255);
        out[3 * x + 2] = static_cast<BYTE>(in[4 * x] * k / 255);
      } else {
        out[3 * x] = in[3 * x + 2];
        out[3 * x + 1] = in[3 * x + 1];
        out[3 * x + 2] = in[3 * x];
      }
    }
  }
  if (errors.truncated) {
    jpeg_destroy_decompress(&info);
    return fail(message, "JPEG file cut short");
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Checked again because jpeg_finish_decompress reads on to the end marker and may only there run
  // out of data.
  if (errors.truncated) return fail(message, "JPEG file cut short");
  return ERROR_SUCCESS;
}

// The profile comes separately from the image, because encodeJpeg may pass a converted copy as the
// image and still wants the original's profile.
DWORD encodeInner(const DibImage* image, const std::vector<BYTE>* profile, int quality, std::vector<BYTE>* out,
                  std::vector<BYTE>* row) {
  jpeg_compress_struct info;
  ErrorManager errors;
  std::memset(&errors, 0, sizeof(errors));
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onErrorExit;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return ERROR_CANTWRITE;
  }
  jpeg_create_compress(&info);
  // With a null buffer libjpeg allocates the output itself and enlarges it as needed; it has to be
  // released with free.
  jpeg_mem_dest(&info, &buffer, &length);
  // Any 8-bit image is taken as grey here, so the caller must have made sure that its table is a
  // grey ramp.
  const bool grey = image->header.biBitCount == 8;
  info.image_width = static_cast<JDIMENSION>(image->width());
  info.image_height = static_cast<JDIMENSION>(image->height());
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Needs the input colour space set above, and resets the density, so the density has to be
  // written afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  if (image->header.biXPelsPerMeter > 0 && image->header.biYPelsPerMeter > 0) {
    info.density_unit = 1;
    // The reverse of the conversion in decodeInner: 11811 per metre gives 300 per inch again.
    info.X_density = static_cast<UINT16>(image->header.biXPelsPerMeter / 39.3701 + 0.5);
    info.Y_density = static_cast<UINT16>(image->header.biYPelsPerMeter / 39.3701 + 0.5);
  }
  jpeg_start_compress(&info, TRUE);
  // The profile has to go in after the start of compression and before the first row.
  if (!profile->empty())
    jpeg_write_icc_profile(&info, profile->data(), static_cast<unsigned int>(profile->size()));
  row->resize(static_cast<std::size_t>(image->width()) * 3);
  while (info.next_scanline < info.image_height) {
    const BYTE* in = rowFromTop(*image, static_cast<int>(info.next_scanline));
    if (grey) {
      std::memcpy(row->data(), in, static_cast<std::size_t>(image->width()));
    } else {
      for (int x = 0; x < image->width(); ++x) {
        (*row)[3 * x] = in[3 * x + 2];
        (*row)[3 * x + 1] = in[3 * x + 1];
        (*row)[3 * x + 2] = in[3 * x];
      }
    }
    JSAMPROW samples = row->data();
    jpeg_write_scanlines(&info, &samples, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Destroying the compressor does not release the output buffer, so it can still be copied here.
  out->assign(buffer, buffer + length);
  std::free(buffer);
  return ERROR_SUCCESS;
}

}  // namespace

DWORD decodeJpeg(const BYTE* data, std::size_t size, DibImage* image, std::string* message) {
  return decodeJpegReduced(data, size, 1, image, nullptr, nullptr, message);
}

DWORD decodeJpegReduced(const BYTE* data, std::size_t size, int shrink, DibImage* image, LONG* fullWidth,
                        LONG* fullHeight, std::string* message) {
  std::vector<BYTE> row;
  LONG width = 0, height = 0;
  const DWORD error = decodeInner(data, size, shrink, image, &width, &height, &row, message);
  // A failure can come after some rows were written, so the partly filled image is thrown away.
  if (error) *image = DibImage{};
  if (fullWidth) *fullWidth = error ? 0 : width;
  if (fullHeight) *fullHeight = error ? 0 : height;
  return error;
}

DWORD encodeJpeg(const DibImage& image, int quality, std::vector<BYTE>* out) {
  std::vector<BYTE> row;
  // Grey images go as they are; anything else as 24-bit colour.
  if (image.header.biBitCount == 8 && isGreyRamp(image.colors))
    return encodeInner(&image, &image.colorProfile, quality, out, &row);
  // A 24-bit image is used in place and not copied; rgb then stays empty and source refers to the
  // image itself.
  const DibImage rgb = image.header.biBitCount == 24 ? DibImage{} : toRgb24(image);
  const DibImage& source = image.header.biBitCount == 24 ? image : rgb;
  if (source.bits.empty()) return ERROR_NOT_ENOUGH_MEMORY;
  return encodeInner(&source, &image.colorProfile, quality, out, &row);
}

}  // namespace platform::gdi::codecs
