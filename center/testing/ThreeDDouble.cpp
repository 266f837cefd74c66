// The 3D effects library's double: the seven entries answer from the
// root's settings, record their calls and draw their pictures with cairo
// (ThreeDDouble.h). Built a second time without "TDI3DCalcBndRect"
// (THREED_WITHOUT_BOUNDS) for the center's check of an incomplete library.
#include "center/testing/ThreeDDouble.h"

#include "center/util/ThreeDLibrary.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

std::string rect(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom));
  return text;
}

std::string text(const char* value) { return value ? value : "(null)"; }

int answer(const char* entry) {
  return std::atoi(platform::rootSetting(std::string("3dresult_") + entry, "0").c_str());
}

void record(const std::string& line) {
  HANDLE file = CreateFileA(center::testing::kThreeDLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string entry = line + "\n";
  DWORD written = 0;
  WriteFile(file, entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr);
  CloseHandle(file);
}

std::string numbers(int a, int b, int c) {
  return std::to_string(a) + "|" + std::to_string(b) + "|" + std::to_string(c);
}

std::string files(char** list, int count) {
  std::string joined = std::to_string(count);
  for (int i = 0; i < count; ++i) joined += "|" + text(list[i]);
  return joined;
}

int madeCount() { return std::atoi(platform::rootSetting("3dmade", "1").c_str()); }

void made(int* count) {
  if (count) *count = madeCount();
}

// ---- the pictures

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

int dotsPerInch(LONG perMeter) { return static_cast<int>(std::lround(perMeter * 0.0254)); }

// 0xRRGGBB of the pixel (x, y from the top) of a 1-, 4-, 8-, 24- or 32-bit image.
DWORD pixelOf(const platform::DibImage& image, LONG x, LONG y) {
  const LONG row = image.header.biHeight > 0 ? image.height() - 1 - y : y;
  const BYTE* line = image.bits.data() + static_cast<std::size_t>(row) * image.rowBytes();
  const int depth = image.header.biBitCount;
  if (depth >= 24) {
    const BYTE* p = line + static_cast<std::size_t>(x) * (depth / 8);
    return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
  }
  const int bit = x * depth;
  const int index = (line[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
  if (static_cast<std::size_t>(index) >= image.colors.size()) return 0;
  const RGBQUAD& c = image.colors[static_cast<std::size_t>(index)];
  return (DWORD{c.rgbRed} << 16) | (DWORD{c.rgbGreen} << 8) | c.rgbBlue;
}

// The picture of a file as a cairo surface, null when it cannot be read.
// Each picture read is recorded in kThreeDPictureLog.
Surface readPicture(const char* path) {
  Surface none(nullptr, &cairo_surface_destroy);
  std::string host;
  platform::DibImage image;
  if (!path || platform::toHostPath(path, host) != 0 || platform::readImageFile(host, &image) != 0) return none;
  const int width = image.width();
  const int height = image.height();
  HANDLE log = CreateFileA(center::testing::kThreeDPictureLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log != INVALID_HANDLE_VALUE) {
    const std::string line = std::string(path) + "|" + std::to_string(width) + "|" + std::to_string(height) + "|" +
                             std::to_string(dotsPerInch(image.header.biXPelsPerMeter)) + "|" +
                             std::to_string(dotsPerInch(image.header.biYPelsPerMeter)) + "\n";
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return none;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) line[x] = pixelOf(image, x, y);
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// Draws `picture` over the whole of `target` as a plain perspective: turned
// about its upright middle by `tilt` (-1 to 1), its near side full height
// and its far side shorter, drawn one column at a time.
void drawTilted(cairo_t* target, cairo_surface_t* picture, int width, int height, double tilt) {
  const int sourceWidth = cairo_image_surface_get_width(picture);
  const int sourceHeight = cairo_image_surface_get_height(picture);
  if (sourceWidth < 1 || sourceHeight < 1) return;
  const double depth = 0.35 * tilt;
  for (int x = 0; x < width; x += 2) {
    const double along = (x + 1.0) / width - 0.5;  // -0.5 at the left, 0.5 at the right
    const double scale = 1.0 - depth * (along + 0.5) + (depth > 0 ? 0 : depth);
    cairo_save(target);
    cairo_rectangle(target, x, 0, 2, height);
    cairo_clip(target);
    cairo_translate(target, 0, height / 2.0);
    cairo_scale(target, static_cast<double>(width) / sourceWidth, scale * static_cast<double>(height) / sourceHeight);
    cairo_translate(target, 0, -sourceHeight / 2.0);
    cairo_set_source_surface(target, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_BILINEAR);
    cairo_paint(target);
    cairo_restore(target);
  }
}

// Paints `picture` over the whole of the target, stretched, at `alpha`.
void paintStretched(cairo_t* target, cairo_surface_t* picture, int width, int height, double alpha) {
  cairo_save(target);
  cairo_scale(target, static_cast<double>(width) / std::max(1, cairo_image_surface_get_width(picture)),
              static_cast<double>(height) / std::max(1, cairo_image_surface_get_height(picture)));
  cairo_set_source_surface(target, picture, 0, 0);
  cairo_paint_with_alpha(target, alpha);
  cairo_restore(target);
}

// One picture of the effect, the size of the first picture: the first
// tilted before the second (a 3D picture), the first fading into the second
// (a morph), or the first tilted over white (a motion picture); `step` runs
// from 0 to 1 over a series.
Surface drawEffect(cairo_surface_t* first, cairo_surface_t* second, const std::string& effect, double step) {
  const int width = cairo_image_surface_get_width(first);
  const int height = cairo_image_surface_get_height(first);
  Surface out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(out.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (effect == "morph") {
    paintStretched(cr, first, width, height, 1);
    if (second) paintStretched(cr, second, width, height, step);
  } else {
    if (second && effect == "3d") {
      // The first picture stands out before the second, four fifths its size.
      paintStretched(cr, second, width, height, 1);
      cairo_translate(cr, width / 10.0, height / 10.0);
      drawTilted(cr, first, width * 4 / 5, height * 4 / 5, 1.0 - 2.0 * step);
    } else {
      drawTilted(cr, first, width, height, 1.0 - 2.0 * step);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(out.get());
  return out;
}

// Writes the surface as `path` (BMP for ".bmp", else JPEG) at `dpi`.
bool writePicture(cairo_surface_t* picture, const std::string& path, int dpi) {
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  platform::DibImage image;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  image.header.biWidth = width;
  image.header.biHeight = height;
  image.header.biPlanes = 1;
  image.header.biBitCount = 24;
  image.header.biCompression = BI_RGB;
  image.header.biXPelsPerMeter = image.header.biYPelsPerMeter = static_cast<LONG>(std::lround(dpi / 0.0254));
  image.bits.assign(static_cast<std::size_t>(image.rowBytes()) * height, 0);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    BYTE* row = image.bits.data() + static_cast<std::size_t>(height - 1 - y) * image.rowBytes();
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<BYTE>(line[x]);
      row[x * 3 + 1] = static_cast<BYTE>(line[x] >> 8);
      row[x * 3 + 2] = static_cast<BYTE>(line[x] >> 16);
    }
  }
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool bmp = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".bmp") == 0;
  std::string host;
  if (platform::toHostPath(path, host) != 0) return false;
  return platform::writeImageFile(host, bmp ? platform::ImageFormat::Bmp : platform::ImageFormat::Jpeg, image) == 0;
}

// With the root's setting "3dhold" 1 an entry tells kThreeDRendering and
// waits (a minute at most) for kThreeDGoOn before it answers.
void holdIfAsked() {
  if (platform::rootSetting("3dhold", "0") != "1") return;
  HANDLE rendering = CreateEventA(nullptr, FALSE, FALSE, center::testing::kThreeDRendering);
  HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, center::testing::kThreeDGoOn);
  if (rendering) SetEvent(rendering);
  if (goOn) WaitForSingleObject(goOn, 60000);
  if (rendering) CloseHandle(rendering);
  if (goOn) CloseHandle(goOn);
}

// A preview: `count` pictures "<out><i>.jpg" at `dpi`.
void drawSeries(const char* firstPath, const char* secondPath, const char* out, const char* effect, int dpi) {
  const Surface first = readPicture(firstPath);
  const Surface second = readPicture(secondPath);
  if (!first || !out) return;
  const int count = madeCount();
  for (int i = 0; i < count; ++i) {
    const Surface frame = drawEffect(first.get(), second.get(), effect, count > 1 ? i / (count - 1.0) : 0.5);
    writePicture(frame.get(), std::string(out) + std::to_string(i) + ".jpg", dpi);
  }
}

// A print: one picture `out` at `dpi`.
void drawPrint(const char* firstPath, const char* secondPath, const char* out, const char* effect, int dpi) {
  const Surface first = readPicture(firstPath);
  const Surface second = readPicture(secondPath);
  if (!first || !out) return;
  const Surface picture = drawEffect(first.get(), second.get(), effect, 0.5);
  writePicture(picture.get(), out, dpi);
}

}  // namespace

extern "C" {

// The library that is not there: with "3dmissing" 1 it refuses to load.
BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  return reason == DLL_PROCESS_ATTACH && platform::rootSetting("3dmissing", "0") == "1" ? FALSE : TRUE;
}

int TDIMotionPreview(char** list, int count, char* out, int* pictures, int a, int b, int c) {
  record("TDIMotionPreview|" + files(list, count) + "|" + text(out) + "|" + numbers(a, b, c));
  holdIfAsked();
  if (list && count > 0) drawSeries(list[0], count > 1 ? list[1] : nullptr, out, "motion", b);
  made(pictures);
  return answer("TDIMotionPreview");
}

int TDIMotionPrint(char** list, int count, char* out, int a, int b, int c, int reserved1, int reserved2) {
  record("TDIMotionPrint|" + files(list, count) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         std::to_string(reserved1) + "|" + std::to_string(reserved2));
  holdIfAsked();
  if (list && count > 0) drawPrint(list[0], count > 1 ? list[1] : nullptr, out, "motion", b);
  return answer("TDIMotionPrint");
}

int TDI3DPreview(char* first, char* second, char* out, int* pictures, int a, int b, int c, RECT bounds, RECT area) {
  record("TDI3DPreview|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         rect(bounds) + "|" + rect(area));
  holdIfAsked();
  drawSeries(first, second, out, "3d", b);
  made(pictures);
  return answer("TDI3DPreview");
}

int TDI3DPrint(char* first, char* second, char* out, int a, int b, int c, int reserved1, int reserved2, RECT bounds,
               RECT area) {
  record("TDI3DPrint|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         std::to_string(reserved1) + "|" + std::to_string(reserved2) + "|" + rect(bounds) + "|" + rect(area));
  holdIfAsked();
  drawPrint(first, second, out, "3d", b);
  return answer("TDI3DPrint");
}

int TDIMorphPreview(char* first, char* second, char* out, int* pictures, int a, int b, int c) {
  record("TDIMorphPreview|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c));
  holdIfAsked();
  drawSeries(first, second, out, "morph", b);
  made(pictures);
  return answer("TDIMorphPreview");
}

int TDIMorphPrint(char* first, char* second, char* out, int a, int b, int c, int reserved1, int reserved2) {
  record("TDIMorphPrint|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         std::to_string(reserved1) + "|" + std::to_string(reserved2));
  holdIfAsked();
  drawPrint(first, second, out, "morph", b);
  return answer("TDIMorphPrint");
}

#ifndef THREED_WITHOUT_BOUNDS
int TDI3DCalcBndRect(char* second, RECT* bounds) {
  record("TDI3DCalcBndRect|" + text(second));
  long l = 10, t = 20, r = 310, b = 420;
  std::sscanf(platform::rootSetting("3dbounds", "10,20,310,420").c_str(), "%ld,%ld,%ld,%ld", &l, &t, &r, &b);
  if (bounds) *bounds = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
  return answer("TDI3DCalcBndRect");
}
#endif

}  // extern "C"

// Each entry's type is the one the center calls it through.
static_assert(std::is_same_v<decltype(&TDIMotionPreview), TDIMotionPreviewFunction>);
static_assert(std::is_same_v<decltype(&TDIMotionPrint), TDIMotionPrintFunction>);
static_assert(std::is_same_v<decltype(&TDI3DPreview), TDI3DPreviewFunction>);
static_assert(std::is_same_v<decltype(&TDI3DPrint), TDI3DPrintFunction>);
static_assert(std::is_same_v<decltype(&TDIMorphPreview), TDIMorphPreviewFunction>);
static_assert(std::is_same_v<decltype(&TDIMorphPrint), TDIMorphPrintFunction>);
