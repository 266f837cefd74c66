// A scanned letter page (2550 x 3300 pixels, 24 bits: 300 dots per inch)
// sent by the data director to a JPEG file, the library loaded by its full
// path as the scan core loads it; beside it the raw baseline of the same
// run: the layer's JPEG encoding of the same page and its write as a whole
// file. bytes_per_second counts the page's pixel bytes in both.
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "scan/director/DataDirector.h"
#include "scan/director/PackedDib.h"
#include "scan/director/WholeFiles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 2550;
constexpr int kHeight = 3300;

// A page with the detail of a scan: ramps and a fine pattern (a flat page
// would encode unfairly fast).
platform::DibImage letterPage() {
  platform::DibImage page;
  scan::makeImage(kWidth, kHeight, 24, page);
  page.header.biXPelsPerMeter = scan::pixelsPerMeter(300);
  page.header.biYPelsPerMeter = scan::pixelsPerMeter(300);
  const std::size_t row = page.rowBytes();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      BYTE* pixel = page.bits.data() + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
      pixel[0] = static_cast<BYTE>(x * 255 / kWidth);
      pixel[1] = static_cast<BYTE>(y * 255 / kHeight);
      pixel[2] = static_cast<BYTE>(((x / 3) ^ (y / 3)) & 0x3F) + 150;
    }
  return page;
}

void BM_DirectorLetterPageToJpeg(benchmark::State& state) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder = program;
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  HMODULE module = LoadLibraryA((folder + kDataDirectorFileName).c_str());
  auto create = reinterpret_cast<CreateDDSInstanceFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, kCreateDDSInstanceName)));
  auto destroy = reinterpret_cast<DestroyDDSInstanceFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, kDestroyDDSInstanceName)));
  auto createRecord = reinterpret_cast<CreateSendInfoInstanceFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, kCreateSendInfoInstanceName)));
  auto destroyRecord = reinterpret_cast<DestroySendInfoInstanceFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, kDestroySendInfoInstanceName)));
  if (!create || !destroy || !createRecord || !destroyRecord) {
    state.SkipWithError("pnqtDDS cannot be loaded");
    return;
  }
  CDataDirector* director = create();
  HGLOBAL page = scan::makePackedDib(letterPage());
  for (auto _ : state) {
    CSendInfo* record = createRecord();
    record->SetSendDestination(DDS_FILE);
    record->SetOutFileType(SC_FILETYPE_JPG);
    record->SetImageOutFile("C:\\director.jpg");
    if (director->SendImage(page, record) != DDS_SUCCESS) state.SkipWithError("the send failed");
    destroyRecord(record);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dibRowBytes(kWidth, 24)) * kHeight);
  GlobalFree(page);
  destroy(director);
  FreeLibrary(module);
}
// Long enough that the first send's page faults (ten times a later one) do not stand for it.
BENCHMARK(BM_DirectorLetterPageToJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RawJpegOfLetterPage(benchmark::State& state) {
  const platform::DibImage page = letterPage();
  for (auto _ : state) {
    std::vector<BYTE> bytes;
    if (platform::encodeImage(platform::ImageFormat::Jpeg, page, &bytes, 90) != 0 ||
        scan::writeWhole("C:\\raw.jpg", bytes) != 0)
      state.SkipWithError("the raw encoding failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dibRowBytes(kWidth, 24)) * kHeight);
}
BENCHMARK(BM_RawJpegOfLetterPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
