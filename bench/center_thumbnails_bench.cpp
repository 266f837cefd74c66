// Thumbnails of a folder of 200 photos (JPEG, 1600 x 1200, as a camera's
// card holds them) fitted into 100 x 100 as the file list asks for them:
// CThumbNail::GetBitmap for each file (the toolkit's check of the file,
// GDI+'s reduced decoding, its thumbnail and the screen bitmap), beside the
// raw baseline of the same run, the layer's codecs alone: each file read,
// decoded at an eighth by the JPEG decoder and box-averaged to 100 x 75.
// The toolkit's check of each file alone is timed too: it is where the
// thumbnails' time beyond the baseline goes.
#include "center/util/imaging/ThumbNail.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kPhotos = 200;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

std::string windowsName(int i) { return "C:\\Photos\\photo" + std::to_string(i) + ".jpg"; }
std::string hostName(int i) { return platform::rootPath() + "/drive_c/Photos/photo" + std::to_string(i) + ".jpg"; }

// A picture with gradients and fine detail, so that the decoder has real work.
bool photosMade() {
  static const bool made = [] {
    std::error_code error;
    std::filesystem::create_directories(platform::rootPath() + "/drive_c/Photos", error);
    if (error) return false;
    platform::DibImage image;
    image.header.biSize = sizeof image.header;
    image.header.biWidth = kWidth;
    image.header.biHeight = kHeight;
    image.header.biPlanes = 1;
    image.header.biBitCount = 24;
    image.header.biCompression = BI_RGB;
    image.bits.resize(static_cast<std::size_t>(image.rowBytes()) * kHeight);
    for (int i = 0; i < kPhotos; ++i) {
      for (int y = 0; y < kHeight; ++y) {
        BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
        for (int x = 0; x < kWidth; ++x) {
          row[3 * x] = static_cast<BYTE>((x + i * 7) / 7);
          row[3 * x + 1] = static_cast<BYTE>((y * 3 + x) / 11);
          row[3 * x + 2] = static_cast<BYTE>(((x * 31) ^ (y * 17) ^ i) & 0xFF);
        }
      }
      if (platform::writeImageFile(hostName(i), platform::ImageFormat::Jpeg, image, 85) != 0) return false;
    }
    return true;
  }();
  return made;
}

// The thumbnail box-averaged from an image, 24 bits, width x height.
std::vector<BYTE> boxAverage(const platform::DibImage& image, int width, int height) {
  std::vector<BYTE> out(static_cast<std::size_t>(width) * height * 3);
  const int w = image.width(), h = image.height();
  const int bytes = image.header.biBitCount / 8;
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * h / height, y1 = std::max(y0 + 1, (ty + 1) * h / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * w / width, x1 = std::max(x0 + 1, (tx + 1) * w / width);
      unsigned sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
        for (int x = x0; x < x1; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += row[x * bytes + (bytes >= 3 ? c : 0)];
      }
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 3; ++c) out[(static_cast<std::size_t>(ty) * width + tx) * 3 + c] = static_cast<BYTE>(sum[c] / count);
    }
  }
  return out;
}

void DecodeAndScaleWithTheLayersCodecs(benchmark::State& state) {
  if (!photosMade()) return state.SkipWithError("the photos could not be made");
  long made = 0;
  for (auto _ : state) {
    made = 0;
    for (int i = 0; i < kPhotos; ++i) {
      std::vector<BYTE> file;
      platform::DibImage image;
      if (platform::readImageFileBytes(hostName(i), &file) != 0 ||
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
      CString path(windowsName(i).c_str());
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
        HBITMAP bitmap = thumbnails.GetBitmap(windowsName(i).c_str(), size, CSize(100, 100));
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
