// Throughput of the USB transport against the device simulator.
//
// Print: each job goes to a simulated Cpd printer in the client's buffers of
// 64 KiB and is done when the printer has received every byte. "RawPipe"
// writes the same bytes, in pieces of the printer's write packet size,
// straight into the printer's write pipe: the ceiling of the link here.
// "ServiceJob" is a whole job through the service library PNQTserv, loaded
// by name, and the plug-in PNQTusb1 it loads for "USB1": open, start,
// QmxWritePrinter, the end-of-job marker, end (with true end of job),
// close; its second argument 0 runs the same job with the printer's print
// writer switched off ("CpdPrinterMwo" 0), which shows the writer's share.
// "Chain" goes through the plug-in's print connection alone (NPA
// protocol, raw print protocol, trace protocol, print adapter and its end
// points). "EmptyServiceJob" is the overhead of a job without data, from
// open to the true end of job and close, with the share of each call;
// "JobConnection" that of one job's connection in the plug-in (make, open
// with its reader thread, close with the read-break echo, unmake).
//
// Scan: the simulated Cpd scanner streams an image after scan go.
// "RawScanPipe/size/read" writes scan go into the scanner's bulk-out pipe
// and reads the bulk-in pipe until the closing status packet, in pieces of
// 64 KiB (the link's ceiling) or of 4096 bytes (as many requests as the
// plug-in's reader makes). "ServiceScan" is the same scan through
// PNQTserv and the plug-in, from QmxStartJobScanner until the client's
// callback has had the status packet (and at least the image's bytes), then
// QmxEndJobScanner.
#include "bench/RawPrintPipe.h"
#include "bench/ScanJobs.h"
#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "service/api/QmxApi.h"
#include "sim/SimDevice.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr std::size_t kClientBuffer = 64 * 1024;
constexpr std::size_t kPacket = 4096;

constexpr DWORD kClient = 7;
const unsigned char kEndOfJobMarker[8] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

// One simulated all-in-one for the whole run, and the service library started
// with the plug-in registered for it.
struct Printer {
  Printer() {
    service = LoadLibraryA("PNQTserv.dll");
    // The run's settings are the service library's.
    Localize::createInstance(service);
    QmxSettings settings;
    settings.setString("Transports\\Local", "USB1", "PNQTusb1.dll", 0);
    settings.setLong("Runtime\\SupportedDevices\\", "USB1CpdPrinter", 1, 0);
    // The device's scanner and panel are tied to the printer by discovery.
    settings.setLong("Runtime\\SupportedDevices\\", "USB1CpdScanner", 1, 0);
    settings.setLong("Runtime\\SupportedDevices\\", "USB1CpdHid", 1, 0);
    settings.setLong("Settings\\", "TeojInterval", 10, 0);
    sim::Config config;
    config.recordTransfers = false;
    config.recordPrintData = false;
    config.scanner = sim::Generation::Cpd;
    device = std::make_unique<sim::SimDevice>(config);
    device->plugIn();
    record.setDevicePath(device->path(sim::InterfaceKind::Printer));
    record.setDevice("CpdPrinter");
    record.setHandle(0x2001);
    record.setPortNumber(1);
    record.setPortnameFromNumber(1);
    record.setWritePacketSize(static_cast<int>(kPacket));
    if (service) {
      qmxWrite = get<decltype(&QmxWritePrinter)>("QmxWritePrinter");
      if (get<decltype(&QmxInitialize)>("QmxInitialize")() == 0 &&
          get<decltype(&QmxDiscovery)>("QmxDiscovery")(kClient, "USB1", "") == 0)
        started = true;
    }
  }

  ~Printer() {
    if (started) get<decltype(&QmxUninitialize)>("QmxUninitialize")();
    device.reset();
    Localize::destroyInstance();
    if (service) FreeLibrary(service);
  }

  template <class Function>
  Function get(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(service, name)));
  }

  // One whole job of `size` bytes through the library; false when a call failed.
  bool serviceJob(std::size_t size, const std::vector<unsigned char>& buffer) {
    const DWORD handle = 0x2001;
    const auto opening = std::chrono::steady_clock::now();
    if (get<decltype(&QmxOpenPrinter)>("QmxOpenPrinter")(kClient, handle) != 0) return false;
    const auto starting = std::chrono::steady_clock::now();
    bool ok = get<decltype(&QmxStartJobPrinter)>("QmxStartJobPrinter")(kClient, handle, 1, "queue", "host", "job",
                                                                       "user") == 0;
    const auto writing = std::chrono::steady_clock::now();
    openSeconds += std::chrono::duration<double>(starting - opening).count();
    startSeconds += std::chrono::duration<double>(writing - starting).count();
    for (std::size_t done = 0; ok && done < size;) {
      DWORD written = 0;
      const DWORD result = qmxWrite(kClient, handle, buffer.data(), static_cast<DWORD>(buffer.size()), &written);
      // 122: the service's queue is full for now.
      if (result != 0 && result != 122) ok = false;
      done += written;
    }
    DWORD written = 0;
    ok = ok && qmxWrite(kClient, handle, kEndOfJobMarker, sizeof kEndOfJobMarker, &written) == 0;
    const auto ending = std::chrono::steady_clock::now();
    writeSeconds += std::chrono::duration<double>(ending - writing).count();
    ok = get<decltype(&QmxEndJobPrinter)>("QmxEndJobPrinter")(kClient, handle) == 0 && ok;
    const auto closing = std::chrono::steady_clock::now();
    endSeconds += std::chrono::duration<double>(closing - ending).count();
    ok = get<decltype(&QmxClosePrinter)>("QmxClosePrinter")(kClient, handle) == 0 && ok;
    closeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count();
    sent += size + (ok ? sizeof kEndOfJobMarker : 0);
    return ok;
  }

  // Waits until the printer has every byte sent so far.
  bool received(std::size_t total) {
    return device->waitUntil([total](const sim::SimDevice& d) { return d.count("printBytes") >= total; },
                             std::chrono::seconds(60));
  }

  HMODULE service = nullptr;
  bool started = false;
  decltype(&QmxWritePrinter) qmxWrite = nullptr;
  std::unique_ptr<sim::SimDevice> device;
  UsbDevice record;
  std::size_t sent = 0;
  // Where the jobs' time went: open, start, the writes (with the end-of-job
  // marker), the end with its true end of job, and close.
  double openSeconds = 0;
  double startSeconds = 0;
  double writeSeconds = 0;
  double endSeconds = 0;
  double closeSeconds = 0;
};

Printer& printer() {
  static Printer instance;
  return instance;
}

void RawPipe(benchmark::State& state) {
  Printer& p = printer();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::string path = p.record.getDevicePath() + "\\PIPE00";
  for (auto _ : state) {
    bench::writeRawPrintJob(state, path, size, kPacket);
    p.sent += size;
    if (!p.received(p.sent)) state.SkipWithError("printer did not receive the job");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(RawPipe)->RangeMultiplier(8)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void ServiceJob(benchmark::State& state) {
  Printer& p = printer();
  if (!p.started) {
    state.SkipWithError("the service library did not start");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  // The second argument 0 writes each job without the print writer.
  QmxSettings().setLong("Settings\\", "CpdPrinterMwo", state.range(1) != 0 ? 1 : 0, 0);
  const std::vector<unsigned char> bytes(kClientBuffer, 0x55);
  p.writeSeconds = p.endSeconds = 0;
  for (auto _ : state) {
    if (!p.serviceJob(size, bytes)) {
      state.SkipWithError("job failed");
      break;
    }
    if (!p.received(p.sent)) state.SkipWithError("printer did not receive the job");
  }
  state.counters["write_ms"] = benchmark::Counter(p.writeSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["end_ms"] = benchmark::Counter(p.endSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(ServiceJob)
    ->ArgsProduct({{1 << 20, 2 << 20, 16 << 20, 64 << 20}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void EmptyServiceJob(benchmark::State& state) {
  Printer& p = printer();
  if (!p.started) {
    state.SkipWithError("the service library did not start");
    return;
  }
  const std::vector<unsigned char> none;
  p.writeSeconds = p.endSeconds = p.openSeconds = p.startSeconds = p.closeSeconds = 0;
  for (auto _ : state) {
    if (!p.serviceJob(0, none)) {
      state.SkipWithError("job failed");
      break;
    }
  }
  state.counters["open_ms"] = benchmark::Counter(p.openSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["start_ms"] = benchmark::Counter(p.startSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["write_ms"] = benchmark::Counter(p.writeSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["end_ms"] = benchmark::Counter(p.endSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["close_ms"] = benchmark::Counter(p.closeSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(EmptyServiceJob)->Unit(benchmark::kMillisecond)->UseRealTime();

void Chain(benchmark::State& state) {
  Printer& p = printer();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  Usb1BidiPrintConnectionFactory factory;
  LinkedComponent top;
  LinkedComponent* connection = factory.doForceMake(&top, "printerbidi", p.record.getAttributes());
  if (NullConnectable::isNull(connection) || connection->open() != 0) {
    state.SkipWithError("no connection");
    return;
  }
  const std::vector<unsigned char> bytes(kClientBuffer, 0x55);
  for (auto _ : state) {
    for (std::size_t done = 0; done < size; done += kClientBuffer) {
      Data data(bytes.data(), static_cast<int>(kClientBuffer));
      connection->doWrite(data);
      if (data.getErrorCode() != 0) {
        state.SkipWithError("write failed");
        break;
      }
    }
    p.sent += size;
    if (!p.received(p.sent)) state.SkipWithError("printer did not receive the job");
  }
  connection->close();
  factory.doUnMake(connection);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(Chain)->RangeMultiplier(8)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void JobConnection(benchmark::State& state) {
  Printer& p = printer();
  Usb1BidiPrintConnectionFactory factory;
  LinkedComponent top;
  const std::string text = p.record.getAttributes();
  for (auto _ : state) {
    LinkedComponent* connection = factory.doForceMake(&top, "printerbidi", text);
    if (connection->open() != 0) {
      state.SkipWithError("open failed");
      break;
    }
    connection->close();
    factory.doUnMake(connection);
  }
}
BENCHMARK(JobConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

// ------------------------------------------------------------------ scan

void setScanImage(Printer& p, std::size_t size) {
  p.device->setCpdScan(std::vector<unsigned char>(size, 0x5A), bench::kScanPacket);
}

void RawScanPipe(benchmark::State& state) {
  Printer& p = printer();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  setScanImage(p, size);
  bench::rawScanPipe(state, p.device->path(sim::InterfaceKind::Scanner), size, static_cast<DWORD>(state.range(1)));
}
BENCHMARK(RawScanPipe)
    ->ArgsProduct({benchmark::CreateRange(1 << 20, 64 << 20, 8), {bench::kRawScanRead, bench::kPluginScanRead}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ServiceScan(benchmark::State& state) {
  Printer& p = printer();
  if (!p.started) {
    state.SkipWithError("the service library did not start");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  setScanImage(p, size);
  bench::scanJobs(state, p, kClient, bench::kCpdScannerHandle, size);
}
BENCHMARK(ServiceScan)->RangeMultiplier(8)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
