// A copy as the center makes it: an area of 4 x 5.5 inches of the
// simulator's glass (its default page) on USB copied at full size onto an
// A6 page of the system's driver in draft. "CopyDoTask" times the copy
// task from DoTask until it returns: the scan core scans the area, the
// data director prints it on the printer of the driver, the spooler
// process despools it through the port monitor, the client library and
// the server into the same device, and the task follows the job until it
// ended printed, past the device's last byte (counter job_bytes: what the
// device received per copy; device_ms: from DoTask to the device's last
// byte, not part of the time).
// "RawScan" in the same run is the scan core's AcquireImage of the same
// area at the copy's resolution and colour; "RawPrint" writes as many
// bytes as a copy's job straight into the printer's write pipe of the
// simulator until the device has them. Read the copy against the sum of
// the two.
//
// Run in a fresh root (scripts/bench sets PNQT_ROOT). At the end the spooler
// process and the communication server it started are stopped.
#include "bench/FlatbedDevice.h"
#include "bench/RawPrintPipe.h"
#include "bench/ScanCoreObjects.h"
#include "center/tasks/CopyTask.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "export/Common/QmxSettings.h"
#include "platform/spooler/spooler.h"
#include "scan/core/ScanCore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kBound = 120000;
constexpr AIO_SCAN_AREA kArea{0.25f, 0.25f, 4.0f, 5.5f, 0};

// The device of the scan benchmarks as the port of the system's monitor,
// and a printer of the system's driver on it bearing the device's name,
// as the center names one device for the scan and the print.
struct CopyRig {
  CopyRig() {
    ok = com_testing::registerServer() && com_testing::useUsbTransport();
    QmxSettings settings;
    ok = ok && settings.setString("Runtime", "DefaultModelName", "Test_Model", 0) &&
         settings.setLong("Settings\\", "TeojInterval", 10, 0);
    ok = ok && bench::flatbedDevice().started;
    MONITOR_INFO_2A monitor{const_cast<LPSTR>("Copy Model Port"), nullptr, const_cast<LPSTR>("PNQTlmpm.dll")};
    ok = ok && AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor));
    ok = ok && driver::testing::InstallDriverPrinter(bench::kFlatbedDevice, bench::kFlatbedDevice);
    devmode = driver::testing::Narrowed(driver::testing::SmallPageDevmode(driver::testing::kDriverName));
    CopyTask probe;
    set(probe);
    resolution = probe.GetCopyResolution();
    // One copy first: how many bytes a copy's job takes.
    ok = ok && copy() == AIO_TASK_SUCCESS;
    jobBytes = received();
  }

  void set(CopyTask& task) {
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, AIO_LAYOUT_PERCENTAGE, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kArea,
                       0, reinterpret_cast<DEVMODEA*>(&devmode), bench::kFlatbedDevice);
  }

  int copy() {
    CopyTask task;
    set(task);
    CAIOReturn result;
    const int answer = task.DoTask(&result);
    code = result.GetHResult();
    return answer;
  }

  std::size_t received() const { return bench::flatbedDevice().device->count("printBytes"); }

  bool receivedAll(std::size_t total) const {
    return bench::flatbedDevice().device->waitUntil(
        [total](const sim::SimDevice& d) { return d.count("printBytes") >= total; }, std::chrono::milliseconds(kBound));
  }

  void stop() {
    platform::spooler::stopSpooler(kBound);
    com_testing::runProgram("PNQTcoms -suspend");
  }

  bool ok = false;
  driver::NarrowDriverDevmode devmode{};
  int resolution = 0;
  std::size_t jobBytes = 0;
  long code = 0;
};

std::unique_ptr<CopyRig>& rigInstance() {
  static std::unique_ptr<CopyRig> instance;
  return instance;
}

CopyRig& rig() {
  if (!rigInstance()) rigInstance() = std::make_unique<CopyRig>();
  return *rigInstance();
}

void CopyDoTask(benchmark::State& state) {
  CopyRig& r = rig();
  if (!r.ok) {
    state.SkipWithError(("set-up failed, the first copy's code " + std::to_string(r.code)).c_str());
    return;
  }
  double deviceMilliseconds = 0;
  for (auto _ : state) {
    const std::size_t before = r.received();
    const auto start = Clock::now();
    // The device's last byte, seen on a thread of its own while DoTask runs.
    Clock::time_point last = start;
    bool whole = false;
    std::thread watcher([&] {
      whole = r.receivedAll(before + r.jobBytes);
      last = Clock::now();
    });
    const int answer = r.copy();
    state.PauseTiming();
    watcher.join();
    if (answer != AIO_TASK_SUCCESS) {
      state.SkipWithError(("DoTask answered " + std::to_string(answer) + ", code " + std::to_string(r.code)).c_str());
      break;
    }
    if (!whole) {
      state.SkipWithError("the device did not receive the job");
      break;
    }
    deviceMilliseconds += std::chrono::duration<double, std::milli>(last - start).count();
    state.ResumeTiming();
  }
  state.counters["job_bytes"] = static_cast<double>(r.jobBytes);
  state.counters["device_ms"] = state.iterations() ? deviceMilliseconds / static_cast<double>(state.iterations()) : 0;
}

void RawScan(benchmark::State& state) {
  CopyRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  bench::timeRawScans(state, kArea, r.resolution);
  state.counters["dpi"] = r.resolution;
}

void RawPrint(benchmark::State& state) {
  CopyRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string path = bench::flatbedDevice().device->path(sim::InterfaceKind::Printer) + "\\PIPE00";
  bench::timeRawPrintJobs(
      state, path, r.jobBytes, [&] { return r.received(); }, [&](std::size_t count) { return r.receivedAll(count); });
}

BENCHMARK(CopyDoTask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (rigInstance()) rigInstance()->stop();
  benchmark::Shutdown();
  return 0;
}
