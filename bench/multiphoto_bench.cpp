// The four photos of the simulator's default page at 200 dpi in colour.
// "MultiPhotoDoTask" runs the multi-photo scan to file as the center does:
// the task made, set up with the photos' rectangles, the whole bed and the
// folder (no dialog), DoTask until the last photo lies in the folder as
// IMAGE1.JPG to IMAGE4.JPG, destroyed; the folder is emptied outside the
// timing. "ScanCoreSegmentedImage" is the scan core's cut of the same four
// rectangles from one scan, without task, shell or folder. "RawScanOfTheBed"
// is one scan job of the bed's bytes at that resolution through the client
// library, without scan core or task. Read the ratios to the raw scan.
#include "bench/FlatbedDevice.h"
#include "bench/ScanCoreObjects.h"
#include "bench/ScanJobs.h"
#include "center/tasks/MultiPhotoScanToFileTask.h"
#include "platform/kernel/kernel.h"
#include "scan/core/ScanCore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDpi = 200;
constexpr std::size_t kBedBytes = 1700u * 2340u * 3u;
constexpr const char* kFolder = "C:\\Bench\\Photos";

// The default page's photos, each the upright rectangle around it.
std::vector<SC_FRECT> photoRectangles() {
  std::vector<SC_FRECT> rectangles;
  for (const auto& photo : sim::DefaultPage::photos())
    rectangles.push_back({static_cast<float>(photo.left()), static_cast<float>(photo.top()),
                          static_cast<float>(photo.right() - photo.left()),
                          static_cast<float>(photo.bottom() - photo.top())});
  return rectangles;
}

// The caller's block: {left, top, right, bottom} per photo.
HGLOBAL cornersBlock() {
  const std::vector<SC_FRECT> rectangles = photoRectangles();
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, rectangles.size() * sizeof(SC_FRECT));
  if (!block) return nullptr;
  auto* corners = static_cast<float*>(GlobalLock(block));
  for (std::size_t i = 0; i < rectangles.size(); ++i) {
    const SC_FRECT& r = rectangles[i];
    const float each[4] = {r.left, r.top, r.left + r.width, r.top + r.height};
    std::memcpy(corners + i * 4, each, sizeof each);
  }
  GlobalUnlock(block);
  return block;
}

void emptyFolder() {
  for (std::size_t n = 1; n <= sim::DefaultPage::photos().size(); ++n)
    DeleteFileA((std::string(kFolder) + "\\IMAGE" + std::to_string(n) + ".JPG").c_str());
}

void MultiPhotoDoTask(benchmark::State& state) {
  if (!bench::flatbedDevice().started) return state.SkipWithError("the client library did not start");
  CreateDirectoryA(kFolder, nullptr);
  const int count = static_cast<int>(sim::DefaultPage::photos().size());
  emptyFolder();
  for (auto _ : state) {
    MultiPhotoScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 8, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, count, cornersBlock(), kFolder, 0,
                       bench::kFlatbedDevice);
    CAIOReturn result;
    const int answer = task.DoTask(&result);
    if (answer != AIO_TASK_SUCCESS) {
      state.SkipWithError(
          ("DoTask answered " + std::to_string(answer) + ", scan core " + std::to_string(result.GetHResult())).c_str());
      break;
    }
    state.PauseTiming();
    const bool stored =
        GetFileAttributesA((std::string(kFolder) + "\\IMAGE" + std::to_string(count) + ".JPG").c_str()) !=
        INVALID_FILE_ATTRIBUTES;
    emptyFolder();
    state.ResumeTiming();
    if (!stored) {
      state.SkipWithError("the last photo is not in the folder");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBedBytes));
}

void ScanCoreSegmentedImage(benchmark::State& state) {
  if (!bench::flatbedDevice().started) return state.SkipWithError("the client library did not start");
  bench::ScanCoreObjects objects;
  if (*objects.missing()) return state.SkipWithError(objects.missing());
  objects.colourScanOf(AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, kDpi);
  const std::vector<SC_FRECT> rectangles = photoRectangles();
  const int count = static_cast<int>(rectangles.size());
  auto names = std::make_unique<char[][MAX_PATH]>(rectangles.size());
  for (auto _ : state) {
    const int code = objects.core->AcquireSegmentedImage(objects.scan, count, rectangles.data(), names.get(), nullptr);
    if (code != SC_OK) {
      state.SkipWithError(("AcquireSegmentedImage answered " + std::to_string(code)).c_str());
      break;
    }
    state.PauseTiming();
    for (int i = 0; i < count; ++i) DeleteFileA(names[i]);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBedBytes));
}

// The bed's bytes at 200 dpi as a raw scan job through the client library
// and the server, counted at the scan-data callback: the glass taken away
// meanwhile, so that scan go sends an image of that size.
void RawScanOfTheBed(benchmark::State& state) {
  bench::FlatbedDevice& flatbed = bench::flatbedDevice();
  if (!flatbed.started) return state.SkipWithError("the client library did not start");
  flatbed.device->setGlass(nullptr);
  flatbed.device->setCpdScan(std::vector<unsigned char>(kBedBytes, 0x5A), bench::kScanPacket);
  bench::scanJobs(state, *flatbed.client, flatbed.clientId, bench::kCpdScannerHandle, kBedBytes);
  flatbed.device->setGlass(sim::Glass::defaultPage());
}

BENCHMARK(MultiPhotoDoTask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanCoreSegmentedImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScanOfTheBed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
