/*
 * Loads the director library from the program's folder and looks up its exports, builds test
 * images from arithmetic patterns or cairo drawings, and reads results back for comparison. Both
 * image builders write rows bottom-up, and pixelAt turns that round again, so the difference
 * functions work in coordinates counted from the top. Test files are named by Windows paths;
 * hostPath translates them where the bytes or folder entries are read through the host's own file
 * functions.
 */
#include "scan/director/testing/DirectorTesting.h"

#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"
#include "scan/director/ImageForms.h"
#include "scan/director/PackedDib.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace scan::testing {

namespace {

template <typename F>
F exportOf(HMODULE module, const char* name) {
  // The step through a plain function pointer keeps compilers from warning about a cast between
  // unlike function types. A missing export stays null, which the constructor tests.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

LoadedDirector::LoadedDirector() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder = program;
  // Keeps the trailing backslash: "C:\t\run.exe" gives "C:\t\". Without any backslash npos + 1
  // wraps to 0 and the folder is empty.
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  module_ = LoadLibraryA((folder + kDataDirectorFileName).c_str());
  if (!module_) return;
  auto create = exportOf<CreateDDSInstanceFunction>(module_, kCreateDDSInstanceName);
  destroyDirector_ = exportOf<DestroyDDSInstanceFunction>(module_, kDestroyDDSInstanceName);
  createRecord_ = exportOf<CreateSendInfoInstanceFunction>(module_, kCreateSendInfoInstanceName);
  destroyRecord_ = exportOf<DestroySendInfoInstanceFunction>(module_, kDestroySendInfoInstanceName);
  createSender = exportOf<CreateSenderObjectFunction>(module_, kCreateSenderObjectName);
  destroySender = exportOf<DestroySenderObjectFunction>(module_, kDestroySenderObjectName);
  // The director is made only when all six exports were found, so loaded() vouches for the
  // function pointers too. Call record() only after loaded() has returned true.
  if (create && destroyDirector_ && createRecord_ && destroyRecord_ && createSender && destroySender)
    director_ = create();
}

LoadedDirector::~LoadedDirector() {
  // Records and director go first, because the functions that destroy them live in the library
  // that FreeLibrary lets go.
  for (CSendInfo* record : records_) destroyRecord_(record);
  if (director_) destroyDirector_(director_);
  if (module_) FreeLibrary(module_);
}

CSendInfo* LoadedDirector::record() {
  CSendInfo* made = createRecord_();
  // The list owns the record from here on; a test that destroyed it itself would have it destroyed
  // twice.
  records_.push_back(made);
  return made;
}

platform::DibImage testImage(int width, int height, int bits, int dpi) {
  platform::DibImage image;
  makeImage(width, height, bits, image);
  image.header.biXPelsPerMeter = pixelsPerMeter(dpi);
  image.header.biYPelsPerMeter = pixelsPerMeter(dpi);
  const std::size_t rowBytes = image.rowBytes();
  for (int y = 0; y < height; ++y) {
    // The top row of the picture is stored last: at height 100, y = 0 goes to stored row 99.
    BYTE* row = image.bits.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      // The square takes a quarter of each side: 25 x 20 pixels in a page of 100 x 80.
      const bool square = x < width / 4 && y < height / 4;
      switch (bits) {
        case 24:
          // Bytes lie in the order blue, green, red. Blue grows downwards, green to the right and
          // red stays 200; at y = 50 of 100 blue is 50 * 255 / 100 = 127.
          row[x * 3] = square ? 0 : static_cast<BYTE>(y * 255 / height);
          row[x * 3 + 1] = square ? 0 : static_cast<BYTE>(x * 255 / width);
          row[x * 3 + 2] = square ? 0 : 200;
          break;
        case 8:
          // Grows along the diagonal: in a 100 x 100 page x = 30, y = 40 gives 70 * 255 / 200 =
          // 89.
          row[x] = square ? 0 : static_cast<BYTE>(((x + y) * 255) / (width + height));
          break;
        // The leftmost pixel is a byte's highest bit. Outside the square, x = 10, y = 8 lies in an
        // even checker field (1 + 1), so bit 0x80 >> 2 = 0x20 of byte 1 is set.
        case 1:
          // Black where the square or a checker of 8 lies; index 1 is white.
          if (!square && ((x / 8 + y / 8) % 2 == 0)) row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
          break;
        default:
          break;
      }
    }
  }
  return image;
}

// The caller owns the returned block and must free it, for instance through a GlobalBlock.
HGLOBAL testPage(int width, int height, int bits, int dpi) {
  return makePackedDib(testImage(width, height, bits, dpi));
}

platform::DibImage drawnPage(double widthInches, double heightInches, int dpi,
                             const std::function<void(cairo_t*)>& draw) {
  // Rounding guards against products just below a whole number: 0.29 * 100 is 28.999... in a
  // double and would be cut to 28.
  const int width = static_cast<int>(std::lround(widthInches * dpi));
  const int height = static_cast<int>(std::lround(heightInches * dpi));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* context = cairo_create(surface);
  // A new cairo surface starts out black, so the page is painted white before the caller draws.
  cairo_set_source_rgb(context, 1, 1, 1);
  cairo_paint(context);
  // From here one unit is one inch, so the same drawing code serves any resolution.
  cairo_scale(context, dpi, dpi);
  draw(context);
  // Cairo may hold back drawing; the pixels may be read directly only after a flush.
  cairo_surface_flush(surface);
  platform::DibImage image;
  makeImage(width, height, 24, image);
  image.header.biXPelsPerMeter = pixelsPerMeter(dpi);
  image.header.biYPelsPerMeter = pixelsPerMeter(dpi);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Cairo keeps each pixel as a native 32-bit word 0x00RRGGBB, so shifts find the channels in
    // either byte order: 0x00112233 is stored as 33, 22, 11. Rows are stepped by the stride, which
    // can exceed width * 4.
    const auto* from = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    BYTE* row = image.bits.data() + static_cast<std::size_t>(height - 1 - y) * image.rowBytes();
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<BYTE>(from[x]);
      row[x * 3 + 1] = static_cast<BYTE>(from[x] >> 8);
      row[x * 3 + 2] = static_cast<BYTE>(from[x] >> 16);
    }
  }
  cairo_destroy(context);
  cairo_surface_destroy(surface);
  return image;
}

platform::DibImage textPage(const std::vector<std::string>& lines, int dpi, double degrees) {
  const double width = 8.5;
  // Three lines make a page 3 inches high, with baselines at 1.0, 1.5 and 2.0 inches.
  const double height = 1.5 + 0.5 * static_cast<double>(lines.size());
  return drawnPage(width, height, dpi, [&](cairo_t* context) {
    // Cairo applies these to a point in reverse order: the middle moves to the origin, the page
    // turns, the middle moves back. As y points down, positive degrees turn clockwise.
    cairo_translate(context, width / 2, height / 2);
    cairo_rotate(context, degrees * 3.14159265358979323846 / 180.0);
    cairo_translate(context, -width / 2, -height / 2);
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 0.25);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      cairo_move_to(context, 0.75, 1.0 + 0.5 * static_cast<double>(i));
      cairo_show_text(context, lines[i].c_str());
    }
  });
}

std::string hostPath(const std::string& windowsPath) {
  std::string host;
  platform::toHostPath(windowsPath, host);
  return host;
}

std::vector<BYTE> fileBytes(const std::string& windowsPath) {
  return platform::testing::hostFileBytes<std::vector<BYTE>>(hostPath(windowsPath));
}

bool fileExists(const std::string& windowsPath) {
  return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> folderNames(const std::string& windowsFolder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a missing folder gives an empty list instead of an exception. The order of
  // entries is unspecified, so sort before comparing.
  for (const auto& entry : std::filesystem::directory_iterator(hostPath(windowsFolder), error))
    names.push_back(entry.path().filename().string());
  return names;
}

bool decodeFile(const std::string& windowsPath, platform::DibImage& image, int page) {
  const std::vector<BYTE> bytes = fileBytes(windowsPath);
  return !bytes.empty() && platform::decodeImage(bytes.data(), bytes.size(), &image, nullptr, page) == 0;
}

DWORD pixelAt(const platform::DibImage& image, int x, int y) {
  // A positive biHeight means the bottom row is stored first, a negative one the top row.
  const int stored = image.header.biHeight > 0 ? image.height() - 1 - y : y;
  return pixelOf(image, image.bits.data() + static_cast<std::size_t>(stored) * image.rowBytes(), x);
}

int largestDifference(const platform::DibImage& a, const platform::DibImage& b) {
  int largest = 0;
  // The loops run over the size of a, so b must be at least as wide and as high.
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const DWORD p = pixelAt(a, x, y);
      const DWORD q = pixelAt(b, x, y);
      for (int shift = 0; shift < 24; shift += 8)
        largest =
            std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    }
  }
  return largest;
}

double meanDifference(const platform::DibImage& a, const platform::DibImage& b) {
  double total = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const DWORD p = pixelAt(a, x, y);
      const DWORD q = pixelAt(b, x, y);
      for (int shift = 0; shift < 24; shift += 8)
        total += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
    }
  }
  // Averages over three channels per pixel: one channel off by 12 in a 2 x 1 image gives 12 / 6 =
  // 2.0. The image must hold at least one pixel.
  return total / (3.0 * a.width() * a.height());
}

}  // namespace scan::testing
