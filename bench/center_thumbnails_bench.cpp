// Thumbnails of a folder of 200 photos (JPEG, 1600 x 1200, as a camera's
// card holds them) fitted into 100 x 100 as the file list asks for them:
// CThumbNail::GetBitmap for each file (the toolkit's check of the file,
// GDI+'s reduced decoding, its thumbnail and the screen bitmap), beside the
// raw baseline of the same run, the layer's codecs alone: each file read,
// decoded at an eighth by the JPEG decoder and box-averaged to 100 x 75.
// The toolkit's check of each file alone is timed too: it is where the
// thumbnails' time beyond the baseline goes.
#include "bench/CameraPhotos.h"
#include "center/util/imaging/ThumbNail.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::boxAverage;
using bench::kPhotos;
using bench::photoHostName;
using bench::photosMade;
using bench::photoWindowsName;

void DecodeAndScaleWithTheLayersCodecs(benchmark::State& state) {
  if (!photosMade()) return state.SkipWithError("the photos could not be made");
  long made = 0;
  for (auto _ : state) {
    made = 0;
    for (int i = 0; i < kPhotos; ++i) {
      std::vector<BYTE> file;
      platform::DibImage image;
      if (platform::readImageFileBytes(photoHostName(i), &file) != 0 ||
          platform::decodeJpegReduced(file.data(), file.size(), 8, &image) != 0)
        continue;
      const std::vector<BYTE> thumbnail = boxAverage(image, 100, 75);
      benchmark::DoNotOptimize(thumbnail.data());
      ++made;
    }
  }
  if (made != kPhotos) state.SkipWithError("a photo was not decoded");
  state.counters["photos"] = static_cast<double>(made);
}
BENCHMARK(DecodeAndScaleWithTheLayersCodecs)->Unit(benchmark::kMillisecond);

void ToolkitsCheckOfEachFile(benchmark::State& state) {
  if (!photosMade()) return state.SkipWithError("the photos could not be made");
  CIPTKInterface toolkit;
  long valid = 0;
  for (auto _ : state) {
    valid = 0;
    for (int i = 0; i < kPhotos; ++i) {
      CString path(photoWindowsName(i).c_str());
      valid += toolkit.IsValidImageFile(path) ? 1 : 0;
    }
  }
  if (valid != kPhotos) state.SkipWithError("a photo was refused");
  state.counters["photos"] = static_cast<double>(valid);
}
BENCHMARK(ToolkitsCheckOfEachFile)->Unit(benchmark::kMillisecond);

void ThumbNailsOfTheFolder(benchmark::State& state) {
  if (!photosMade()) return state.SkipWithError("the photos could not be made");
  HDC screen = GetDC(nullptr);
  CDC dc;
  dc.Attach(screen);
  long made = 0;
  {
    CThumbNail thumbnails(&dc, 0);
    for (auto _ : state) {
      made = 0;
      for (int i = 0; i < kPhotos; ++i) {
        CSize size(0, 0);
        HBITMAP bitmap = thumbnails.GetBitmap(photoWindowsName(i).c_str(), size, CSize(100, 100));
        if (bitmap == nullptr || size.cx != 100 || size.cy != 75) continue;
        DeleteObject(bitmap);
        ++made;
      }
    }
  }
  dc.Detach();
  ReleaseDC(nullptr, screen);
  if (made != kPhotos) state.SkipWithError("a thumbnail was not made");
  state.counters["photos"] = static_cast<double>(made);
}
BENCHMARK(ThumbNailsOfTheFolder)->Unit(benchmark::kMillisecond);

}  // namespace
