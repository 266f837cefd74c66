// A letter page (8.5 x 11 inches) at 300 dpi in colour, 25,245,000 bytes
// of image, from the simulator's glass (the default page) on USB:
// "ClientRawScan" is the raw Cpd scan of those bytes through the client
// library PNQTcomc (the server it starts, the service library, the USB
// plug-in): the settings set once, then scan go until the client's callback
// has had the closing status. "ScanCoreAcquire" is the same scan through
// the scan core pnqtSCW (the scanner locked and set up for each page, the
// bytes checked against the window, the DIB made of them);
// "ScanCoreSendJpeg" the page scanned and sent to a JPEG file through the
// data director (SendImage, DDS_FILE). Read the ratio of the scan core to
// the raw scan in one run.
#include "bench/FlatbedDevice.h"
#include "bench/ScanJobs.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "scan/core/ScanCore.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/Flatbed.h"
#include "sim/SimDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPageBytes = 2550u * 3300u * 3u;
const char* const kDevice = bench::kFlatbedDevice;

// The letter page's settings (sim/README.md, "Flatbed"): 300 x 300 dpi, the
// window 0, 0, 8500 x 11000 thousandths, colour.
const std::vector<std::vector<unsigned char>> kSettings = {
    {0x1B, 0x53, 'D', 0x2C, 0x01, 0x2C, 0x01, 0},
    {0x1B, 0x53, 'O', 0, 0, 0, 0, 0},
    {0x1B, 0x53, 'Z', 0x34, 0x21, 0xF8, 0x2A, 0},
    {0x1B, 0x53, 'C', 2, 0, 0, 0, 0},
};

using bench::Library;
using Run = bench::FlatbedDevice;

Run& run() { return bench::flatbedDevice(); }

void ClientRawScan(benchmark::State& state) {
  Run& r = run();
  if (!r.started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  const auto open = r.client->get<decltype(&QmxOpenScanner)>("QmxOpenScanner");
  const auto exchange = r.client->get<decltype(&QmxExchangeDataScanner)>("QmxExchangeDataScanner");
  const auto close = r.client->get<decltype(&QmxCloseScanner)>("QmxCloseScanner");
  if (open(r.clientId, bench::kCpdScannerHandle) != 0) {
    state.SkipWithError("the scanner did not open");
    return;
  }
  for (const auto& setting : kSettings) {
    unsigned char reply[64];
    DWORD length = 0;
    if (exchange(r.clientId, bench::kCpdScannerHandle, setting.data(), static_cast<DWORD>(setting.size()), reply,
                 sizeof reply, &length) != 0) {
      state.SkipWithError("a setting was not taken");
      close(r.clientId, bench::kCpdScannerHandle);
      return;
    }
  }
  close(r.clientId, bench::kCpdScannerHandle);
  bench::scanJobs(state, *r.client, r.clientId, bench::kCpdScannerHandle, kPageBytes);
}

// The scan core's objects for one benchmark.
struct Core {
  Core() : library("pnqtSCW.dll") {
    create = library.get<CreateSCObjectFunction>("CreateSCObject");
    destroy = library.get<DestroySCObjectFunction>("DestroySCObject");
    if (!create || !destroy) return;
    core = static_cast<CScanCore*>(create(SC_OBJECT_SCAN_CORE));
    scan = static_cast<CScanInfo*>(create(SC_OBJECT_SCAN_INFO));
    send = static_cast<CSCSendInfo*>(create(SC_OBJECT_SEND_INFO));
    if (!scan || !send) return;
    scan->SetDeviceName(kDevice);
    scan->SetScanWindow(0, 0, 8.5f, 11.0f);
    scan->SetResolution(300, 300);
    int colour = SC_COLOR_RGB;
    scan->SetColorFormat(&colour);
  }
  ~Core() {
    if (destroy) {
      destroy(SC_OBJECT_SEND_INFO, send);
      destroy(SC_OBJECT_SCAN_INFO, scan);
      destroy(SC_OBJECT_SCAN_CORE, core);
    }
  }
  bool ready() const { return core && scan && send; }
  Library library;
  CreateSCObjectFunction create = nullptr;
  DestroySCObjectFunction destroy = nullptr;
  CScanCore* core = nullptr;
  CScanInfo* scan = nullptr;
  CSCSendInfo* send = nullptr;
};

void ScanCoreAcquire(benchmark::State& state) {
  if (!run().started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  Core c;
  if (!c.ready()) {
    state.SkipWithError("the scan core did not load");
    return;
  }
  for (auto _ : state) {
    HGLOBAL dib = nullptr;
    const int code = c.core->AcquireImage(&dib, c.scan, nullptr, 0);
    if (dib) GlobalFree(dib);
    if (code != SC_OK) {
      state.SkipWithError(("AcquireImage answered " + std::to_string(code)).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPageBytes));
}

void ScanCoreSendJpeg(benchmark::State& state) {
  if (!run().started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  Core c;
  if (!c.ready()) {
    state.SkipWithError("the scan core did not load");
    return;
  }
  c.send->SetSendDestination(DDS_FILE);
  c.send->SetOutFileType(SC_FILETYPE_JPG);
  c.send->SetImageOutFile("C:\\Bench\\page.jpg");
  for (auto _ : state) {
    const int code = c.core->SendImage(nullptr, c.scan, nullptr, c.send);
    if (code != SC_OK) {
      state.SkipWithError(("SendImage answered " + std::to_string(code)).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPageBytes));
}

BENCHMARK(ClientRawScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanCoreAcquire)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanCoreSendJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
