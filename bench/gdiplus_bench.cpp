// Thumbnails of a folder of photos, as the file list makes them: 200 photos
// of 3000 x 2000 pixels (JPEG, made at the start in the root) each loaded
// with GdipCreateBitmapFromFileICM (colour management on, as the file list
// has it), fitted into a 96-pixel box, made a thumbnail of exactly that
// size with GdipGetImageThumbnail and a device bitmap over white. Beside it
// the raw baseline of the same files in the same run: the drawing module's
// own decode (readImageFile) and a halftone StretchBlt into a bitmap of the
// same size; and the decode alone, which bounds both. ms_per_photo
// compares them. PNQT_BENCH_PHOTOS=20 takes fewer photos for a quick run.
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr int kBox = 96;

int photoCount() {
  const char* count = std::getenv("PNQT_BENCH_PHOTOS");
  const int n = count ? std::atoi(count) : 200;
  return n > 0 ? n : 200;
}

// A photo-like picture: smooth gradients with fine texture, a little
// different in each photo, so that the encoder and the decoder do real work.
platform::DibImage photo(int index) {
  platform::DibImage image;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  image.header.biWidth = kWidth;
  image.header.biHeight = kHeight;
  image.header.biPlanes = 1;
  image.header.biBitCount = 24;
  image.header.biXPelsPerMeter = image.header.biYPelsPerMeter = 11811;
  image.bits.resize(static_cast<std::size_t>(image.rowBytes()) * kHeight);
  unsigned noise = 12345u + static_cast<unsigned>(index) * 7919u;
  for (int y = 0; y < kHeight; ++y) {
    BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int grain = static_cast<int>((noise >> 16) & 15);
      row[3 * x] = static_cast<BYTE>((x * 255 / kWidth + index * 13 + grain) & 0xFF);
      row[3 * x + 1] = static_cast<BYTE>((y * 255 / kHeight + grain) & 0xFF);
      row[3 * x + 2] = static_cast<BYTE>(((x + y) * 255 / (kWidth + kHeight) + index * 29) & 0xFF);
    }
  }
  return image;
}

struct Photos {
  std::vector<std::string> windowsPaths;
  std::vector<std::string> hostPaths;
};

const Photos& photos() {
  static const Photos made = [] {
    Photos p;
    const int n = photoCount();
    for (int i = 0; i < n; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "C:\\photos\\photo%03d.jpg", i);
      std::string host;
      platform::toHostPath(name, host);
      std::filesystem::create_directories(std::filesystem::path(host).parent_path());
      if (!std::filesystem::exists(host)) platform::writeImageFile(host, platform::ImageFormat::Jpeg, photo(i), 90);
      p.windowsPaths.push_back(name);
      p.hostPaths.push_back(host);
    }
    return p;
  }();
  return made;
}

// The size of a thumbnail fitted into the box, keeping the proportions.
void fit(UINT width, UINT height, int* w, int* h) {
  const float scale = std::min(static_cast<float>(kBox) / height, static_cast<float>(kBox) / width);
  *w = static_cast<int>(width * scale);
  *h = static_cast<int>(height * scale);
}

// Wall time per photo of the loop, in milliseconds.
class PerPhoto {
 public:
  PerPhoto() : start_(std::chrono::steady_clock::now()) {}
  void report(benchmark::State& state, std::size_t count) const {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    state.counters["photos"] = static_cast<double>(count);
    state.counters["ms_per_photo"] = ms / static_cast<double>(state.iterations() * count);
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

void GdiplusThumbnails(benchmark::State& state) {
  const Photos& p = photos();
  using namespace Gdiplus;
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return state.SkipWithError("no GDI+");
  std::vector<std::u16string> paths;
  for (const std::string& path : p.windowsPaths) paths.emplace_back(path.begin(), path.end());
  const PerPhoto clock;
  for (auto _ : state) {
    for (const std::u16string& path : paths) {
      GpBitmap* bitmap = nullptr;
      if (GdipCreateBitmapFromFileICM(path.c_str(), &bitmap) != Ok) return state.SkipWithError("photo not read");
      UINT width = 0, height = 0;
      GdipGetImageWidth(bitmap, &width);
      GdipGetImageHeight(bitmap, &height);
      int w = 0, h = 0;
      fit(width, height, &w, &h);
      GpImage* thumbnail = nullptr;
      GdipGetImageThumbnail(bitmap, static_cast<UINT>(w), static_cast<UINT>(h), &thumbnail, nullptr, nullptr);
      HBITMAP result = nullptr;
      GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(thumbnail), &result, 0xFFFFFFFF);
      benchmark::DoNotOptimize(result);
      DeleteObject(result);
      GdipDisposeImage(thumbnail);
      GdipDisposeImage(bitmap);
    }
  }
  GdiplusShutdown(token);
  clock.report(state, p.hostPaths.size());
}
BENCHMARK(GdiplusThumbnails)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void LayerDecodeAndStretch(benchmark::State& state) {
  const Photos& p = photos();
  const PerPhoto clock;
  for (auto _ : state) {
    for (const std::string& path : p.hostPaths) {
      platform::DibImage image;
      if (platform::readImageFile(path, &image) != ERROR_SUCCESS) return state.SkipWithError("photo not read");
      int w = 0, h = 0;
      fit(static_cast<UINT>(image.width()), static_cast<UINT>(image.height()), &w, &h);
      HBITMAP source = platform::dibToBitmap(image);
      HDC from = CreateCompatibleDC(nullptr);
      HDC to = CreateCompatibleDC(nullptr);
      HBITMAP result = CreateCompatibleBitmap(from, w, h);
      HGDIOBJ oldFrom = SelectObject(from, source);
      HGDIOBJ oldTo = SelectObject(to, result);
      SetStretchBltMode(to, HALFTONE);
      StretchBlt(to, 0, 0, w, h, from, 0, 0, image.width(), image.height(), SRCCOPY);
      benchmark::DoNotOptimize(result);
      SelectObject(from, oldFrom);
      SelectObject(to, oldTo);
      DeleteDC(from);
      DeleteDC(to);
      DeleteObject(source);
      DeleteObject(result);
    }
  }
  clock.report(state, p.hostPaths.size());
}
BENCHMARK(LayerDecodeAndStretch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void LayerDecodeOnly(benchmark::State& state) {
  const Photos& p = photos();
  const PerPhoto clock;
  for (auto _ : state) {
    for (const std::string& path : p.hostPaths) {
      platform::DibImage image;
      if (platform::readImageFile(path, &image) != ERROR_SUCCESS) return state.SkipWithError("photo not read");
      benchmark::DoNotOptimize(image.bits.data());
    }
  }
  clock.report(state, p.hostPaths.size());
}
BENCHMARK(LayerDecodeOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
