// Pages per minute of an A4 page at 600 dots per inch (4800 x 6675 printable
// pixels, 24 bits) that an application draws on a printer context of the
// rendering library: the page drawn, banded into the driver's banding
// surface, every band turned into lines and handed to the print engine
// double (which keeps its output to itself here, so that only the rendering
// is measured). Beside it, the same page drawn once into one bitmap by the
// drawing module: the floor that banding adds to.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "platform/base/base.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/gdi.h"
#include "platform/spooler/spooler.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace driver;
using namespace driver::testing;

constexpr const char* kPrinter = "Bench Printer";

DriverDevmode a4At600() {
  DriverDevmode record = DefaultDevmode(kDriverName);
  record.pub.dmPaperSize = DMPAPER_A4;
  record.dmQualityId = 2;  // normal quality: 600 dpi
  record.dmResolution = 600;
  record.dmSpoolMode = SPOOL_RAW;
  ComputePageGeometry(record);
  return record;
}

void perMinute(benchmark::State& state) {
  state.counters["pages_per_minute"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
}

void BM_PageBandedIntoTheEngine(benchmark::State& state) {
  static const bool installed = [] {
    platform::setRootSetting("rvkdiscard", "1");
    return InstallDriverPrinter(kPrinter, "NUL:");
  }();
  if (!installed) {
    state.SkipWithError("the driver could not be installed");
    return;
  }
  const DriverDevmode record = a4At600();
  // The narrow call takes the narrow record.
  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
  HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
  if (!dc || !platform::gdi::printerDriverModule(dc)) {
    state.SkipWithError("no printer context with the driver");
    return;
  }
  const int width = GetDeviceCaps(dc, HORZRES);
  const int height = GetDeviceCaps(dc, VERTRES);
  DOCINFOA doc{sizeof(DOCINFOA), "Benchmark", nullptr, nullptr, 0};
  StartDocA(dc, &doc);
  for (auto _ : state) {
    StartPage(dc);
    DrawTestPage(dc, width, height);
    if (EndPage(dc) <= 0) state.SkipWithError("EndPage failed");
  }
  EndDoc(dc);
  DeleteDC(dc);
  platform::spooler::stopSpooler(60000);
  perMinute(state);
  state.counters["width"] = width;
  state.counters["height"] = height;
}
BENCHMARK(BM_PageBandedIntoTheEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageDrawnIntoOneBitmap(benchmark::State& state) {
  const DriverDevmode record = a4At600();
  const int width = record.geometry.cxPrintable;
  const int height = record.geometry.cyPrintable;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = platform::createTopDownBitmap(width, height, &bits);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (auto _ : state) {
    std::memset(bits, 0xFF, static_cast<std::size_t>(width) * height * 4);
    DrawTestPage(dc, width, height);
    GdiFlush();
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  perMinute(state);
}
BENCHMARK(BM_PageDrawnIntoOneBitmap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
