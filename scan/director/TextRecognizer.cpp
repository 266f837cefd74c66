#include "scan/director/TextRecognizer.h"

#include "scan/director/DataDirector.h"
#include "scan/director/ImageForms.h"
#include "scan/director/PackedDib.h"

#include <memory>
#include <mutex>
#include <new>

// The engine's C header defines BOOL, TRUE and FALSE as macros when no
// macro of that name exists; ours are not macros. It comes last, and this
// file is compiled alone (CMakeLists.txt).
#include <tesseract/capi.h>
#undef BOOL
#undef TRUE
#undef FALSE

// The recogniser's loops run in parallel in the OpenMP library it brings,
// whose threads wait by spinning: on a machine busy with other work a page
// then took a minute instead of a tenth of a second. No active parallel
// level keeps every loop on the calling thread.
extern "C" void omp_set_max_active_levels(int levels);

namespace scan {

namespace {

void keepLoopsOnOneThread() {
  static std::once_flag once;
  std::call_once(once, [] { omp_set_max_active_levels(0); });
}

struct EngineDeleter {
  void operator()(TessBaseAPI* engine) const {
    TessBaseAPIEnd(engine);
    TessBaseAPIDelete(engine);
  }
};

BYTE luminance(BYTE red, BYTE green, BYTE blue) {
  return static_cast<BYTE>((red * 299 + green * 587 + blue * 114 + 500) / 1000);
}

}  // namespace

std::vector<BYTE> greyRowsFromTop(const platform::DibImage& page) {
  const int width = page.width();
  const int height = page.height();
  const std::size_t rowBytes = page.rowBytes();
  std::vector<BYTE> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int stored = page.header.biHeight > 0 ? height - 1 - y : y;
    const BYTE* row = page.bits.data() + static_cast<std::size_t>(stored) * rowBytes;
    BYTE* out = grey.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const DWORD color = pixelOf(page, row, x);
      out[x] = luminance(static_cast<BYTE>(color >> 16), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color));
    }
  }
  return grey;
}

int recognizeText(const platform::DibImage& page, std::string& text) {
  text.clear();
  std::vector<BYTE> grey;
  try {
    grey = greyRowsFromTop(page);
  } catch (const std::bad_alloc&) {
    return DDS_ERROR_NO_MEMORY;
  }
  keepLoopsOnOneThread();
  std::unique_ptr<TessBaseAPI, EngineDeleter> engine(TessBaseAPICreate());
  if (!engine) return DDS_ERROR_TEXT_RECOGNITION;
  // The default data folder of the installed language data.
  if (TessBaseAPIInit3(engine.get(), nullptr, "eng") != 0) return DDS_ERROR_TEXT_RECOGNITION;
  TessBaseAPISetVariable(engine.get(), "debug_file", "/dev/null");
  TessBaseAPISetImage(engine.get(), grey.data(), page.width(), page.height(), 1, page.width());
  const int dpi = dotsPerInch(page.header.biXPelsPerMeter);
  TessBaseAPISetSourceResolution(engine.get(), dpi > 0 ? dpi : static_cast<int>(kDefaultDpi));
  char* found = TessBaseAPIGetUTF8Text(engine.get());
  if (!found) return DDS_ERROR_TEXT_RECOGNITION;
  text = found;
  TessDeleteText(found);
  return DDS_SUCCESS;
}

}  // namespace scan
