/*
 * Turns pictures into PDF pages in two steps. makePdfPage encodes one picture and works out its
 * size in points, so a caller can keep pages in encoded form; writePdf decodes them again and
 * draws each on its own page of a cairo PDF surface. Cairo hands the document out piecewise
 * through appendBytes, which adds to the caller's vector, so that vector must outlive the surface.
 */
#include "scan/director/PdfWriter.h"

#include "scan/director/DataDirector.h"
#include "scan/director/ImageForms.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace scan {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<BYTE>*>(closure);
  // An exception must not pass through cairo's C code, so a failed allocation becomes a status
  // that cairo keeps on the surface.
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

// The picture as cairo's 24-bit surface.
Surface surfaceOf(const platform::DibImage& image) {
  const int width = image.width();
  const int height = image.height();
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  // Cairo reports a failed creation through the surface's status, not by a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const std::size_t rowBytes = image.rowBytes();
  for (int y = 0; y < height; ++y) {
    // A positive biHeight means the rows are stored bottom up: with 100 rows, the top row (y = 0)
    // is stored row 99.
    const int stored = image.header.biHeight > 0 ? height - 1 - y : y;
    const BYTE* row = image.bits.data() + static_cast<std::size_t>(stored) * rowBytes;
    auto* target = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) target[x] = pixelOf(image, row, x);
  }
  // Cairo must be told that the pixels were written behind its back; the flush above is the other
  // half of that rule.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

int makePdfPage(const platform::DibImage& image, PdfPage& page) {
  page = PdfPage{};
  // 2550 pixels at 300 dpi give 612 points, which is 8.5 inches.
  page.widthPoints = image.width() * 72.0 / resolutionX(image, kDefaultDpi);
  page.heightPoints = image.height() * 72.0 / resolutionY(image, kDefaultDpi);
  DWORD error = 0;
  if (image.header.biBitCount >= 8) {
    page.jpeg = true;
    error = platform::encodeImage(platform::ImageFormat::Jpeg, jpegReady(image), &page.picture, 90);
  } else {
    error = platform::encodeImage(platform::ImageFormat::Png, image, &page.picture);
  }
  return error == 0 ? DDS_SUCCESS : DDS_ERROR_NO_MEMORY;
}

int writePdf(const std::vector<PdfPage>& pages, std::vector<BYTE>& bytes) {
  bytes.clear();
  if (pages.empty()) return DDS_ERROR_ARGUMENT;
  // Every early return below still finishes the surface as it is destroyed, which can append more,
  // so the bytes count only with DDS_SUCCESS.
  Surface document(
      cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pages[0].widthPoints, pages[0].heightPoints));
  if (cairo_surface_status(document.get()) != CAIRO_STATUS_SUCCESS) return DDS_ERROR_NO_MEMORY;
  for (const PdfPage& page : pages) {
    platform::DibImage image;
    if (platform::decodeImage(page.picture.data(), page.picture.size(), &image) != 0) return DDS_ERROR_BAD_IMAGE;
    Surface picture = surfaceOf(image);
    if (!picture) return DDS_ERROR_NO_MEMORY;
    if (page.jpeg) {
      // The JPEG goes into the document as it is, not recompressed.
      auto* copy = static_cast<unsigned char*>(std::malloc(page.picture.size()));
      if (!copy) return DDS_ERROR_NO_MEMORY;
      std::memcpy(copy, page.picture.data(), page.picture.size());
      // On success cairo owns the copy and releases it with std::free, hence malloc.
      if (cairo_surface_set_mime_data(picture.get(), CAIRO_MIME_TYPE_JPEG, copy, page.picture.size(), std::free,
                                      copy) != CAIRO_STATUS_SUCCESS) {
        std::free(copy);
        return DDS_ERROR_NO_MEMORY;
      }
    }
    // The size has to be set before anything is drawn on the page.
    cairo_pdf_surface_set_size(document.get(), page.widthPoints, page.heightPoints);
    Context context(cairo_create(document.get()));
    // One unit becomes one image pixel: 612 points over 2550 pixels scale by 0.24.
    cairo_scale(context.get(), page.widthPoints / image.width(), page.heightPoints / image.height());
    cairo_set_source_surface(context.get(), picture.get(), 0, 0);
    cairo_paint(context.get());
    cairo_show_page(context.get());
    // Cairo's errors stick to the context, so one check covers all the drawing calls.
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return DDS_ERROR_NO_MEMORY;
  }
  // Finishing writes the document's end, so the status is final only after it.
  cairo_surface_finish(document.get());
  return cairo_surface_status(document.get()) == CAIRO_STATUS_SUCCESS ? DDS_SUCCESS : DDS_ERROR_NO_MEMORY;
}

}  // namespace scan
