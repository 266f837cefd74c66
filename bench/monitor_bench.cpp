// Printing a file through the whole system: the print command (pnqtprint)
// spools the file to the spooler process, whose despooler hands it to the
// port monitor PNQTlmpm, which sends it through the client library, the
// communication server, the service library and the USB plug-in into a
// simulated all-in-one.
//
// "PrintCommand" times a job from starting the print command until the
// device has received its last byte (counters: spool_ms, until the command
// has spooled the file and left; despool_ms, from then until the device's
// last byte, the spooler process, monitor and communication system alone;
// ended_ms, until the job ended as printed after the device's true end of
// job; none is part of the time).
// "RawPipe" in the same run writes the same bytes straight into the
// printer's write pipe of the simulator (the link's ceiling).
// "FirstByte" is a one-page job: the time from starting the print command
// until the device has the job's first byte (median and 99th percentile).
// "PagePrinted" is a one-page job from starting "pnqtprint -w" until it
// ends with the job printed: a driver's page (argument 1, ending with its
// end-of-job sequence) and the same bytes as a bare file (0), whose
// unfinished end the device acknowledges at the first flushed block, as the
// simulator program's printer does. "RawPage" in the same run writes the
// page's bytes straight into the printer's pipe until the device has them.
//
// Run in a fresh root (scripts/bench sets PNQT_ROOT). At the end the spooler
// process and the communication server it started are stopped.
#include "bench/RawPrintPipe.h"
#include "bench/RoundTrip.h"
#include "export/Common/QmxSettings.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;

constexpr std::size_t kPacket = 4096;
constexpr std::uint32_t kPort = 3;
const char* const kPortName = "USB003";
const char* const kMonitorName = "Test Model Port";
const char* const kQueue = "Queue";
constexpr DWORD kBound = 120000;
// One page of a driver's output, about what a text page takes.
constexpr std::size_t kPage = 64 * 1024;
constexpr int kFirstByteSamples = 20;
// What a driver's document ends with; without it the service takes the data
// for an aborted document and flushes the device.
const unsigned char kEndOfJob[8] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The simulated all-in-one as the monitor's port, and a printer on it.
struct Run {
  Run() {
    ok = com_testing::registerServer() && com_testing::useUsbTransport();
    QmxSettings settings;
    ok = ok && settings.setString("Runtime", "DefaultModelName", "Test_Model", 0);
    // The device's end of job is polled quickly.
    ok = ok && settings.setLong("Settings\\", "TeojInterval", 10, 0);
    sim::Config config;
    config.scanner = sim::Generation::None;
    config.hid = false;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "MON0003";
    config.recordTransfers = false;
    config.recordPrintData = false;
    device = std::make_unique<sim::SimDevice>(config);
    device->setCancelAcknowledgeAfter(1);
    ok = ok && device->plugIn() == 0;

    MONITOR_INFO_2A monitor{const_cast<LPSTR>(kMonitorName), nullptr, const_cast<LPSTR>("PNQTlmpm.dll")};
    ok = ok && AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor));
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>(kQueue);
    info.pPortName = const_cast<LPSTR>(kPortName);
    info.pDriverName = const_cast<LPSTR>("Driver");
    HANDLE printer = ok ? AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)) : nullptr;
    if (printer) ClosePrinter(printer);
    ok = ok && printer != nullptr;
  }

  // Stops the spooler process and the server that the monitor's client
  // library started in it; the device goes last.
  void stop() {
    platform::spooler::stopSpooler(kBound);
    com_testing::runProgram("PNQTcoms -suspend");
    device.reset();
  }

  bool received(std::size_t total) {
    return device->waitUntil([total](const sim::SimDevice& d) { return d.count("printBytes") >= total; },
                             std::chrono::milliseconds(kBound));
  }

  // A document of `size` bytes in the root, ending as a driver's does
  // (`marked`) or bare.
  std::string document(std::size_t size, bool marked = true) {
    const std::string path =
        platform::rootPath() + "/document-" + std::to_string(size) + (marked ? "" : "-bare") + ".prn";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::vector<char> block(1 << 20, 0x55);
    for (std::size_t done = 0; done < size;) {
      const std::size_t piece = std::min(block.size(), size - done);
      file.write(block.data(), static_cast<std::streamsize>(piece));
      done += piece;
    }
    if (marked) file.write(reinterpret_cast<const char*>(kEndOfJob), sizeof kEndOfJob);
    return path;
  }

  bool ok = false;
  std::unique_ptr<sim::SimDevice> device;
  std::size_t sent = 0;
};

std::unique_ptr<Run>& runInstance() {
  static std::unique_ptr<Run> instance;
  return instance;
}

Run& run() {
  if (!runInstance()) runInstance() = std::make_unique<Run>();
  return *runInstance();
}

// The print command, started; its process handle (null when it did not start).
// A child takes this process's standard output; the command's line per job
// goes to /dev/null instead of between the benchmark's figures.
// With `wait`, the command waits (-w) until the job has printed.
platform::ScopedHandle startPrintCommand(const std::string& file, bool wait = false) {
  std::string commandLine = std::string("pnqtprint -P ") + kQueue + (wait ? " -w 120 " : " ") + file;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::fflush(stdout);
  const int output = ::dup(STDOUT_FILENO);
  const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nothing >= 0) ::dup2(nothing, STDOUT_FILENO);
  const BOOL started =
      CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  if (output >= 0) {
    ::dup2(output, STDOUT_FILENO);
    ::close(output);
  }
  if (nothing >= 0) ::close(nothing);
  if (!started) return platform::ScopedHandle();
  CloseHandle(process.hThread);
  return platform::ScopedHandle(process.hProcess);
}

bool exitedWell(HANDLE process) {
  DWORD code = 1;
  return WaitForSingleObject(process, kBound) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code) && code == 0;
}

// The newest job of the queue (the one just spooled); 0 when none.
DWORD newestJob() {
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(kQueue), &printer, nullptr)) return 0;
  DWORD needed = 0;
  DWORD returned = 0;
  EnumJobsA(printer, 0, 0xFFFF, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 1);
  DWORD newest = 0;
  if (EnumJobsA(printer, 0, 0xFFFF, 1, buffer.data(), needed, &needed, &returned)) {
    const auto* jobs = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) newest = std::max(newest, jobs[i].JobId);
  }
  ClosePrinter(printer);
  return newest;
}

bool printedInTime(DWORD job) {
  DWORD status = 0;
  return job != 0 && platform::spooler::waitForJobEnd(job, kBound, status) && (status & JOB_STATUS_PRINTED) != 0;
}

void RawPipe(benchmark::State& state) {
  Run& r = run();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::string path = r.device->path(sim::InterfaceKind::Printer) + "\\PIPE00";
  for (auto _ : state) {
    bench::writeRawPrintJob(state, path, size, kPacket);
    r.sent += size;
    if (!r.received(r.sent)) state.SkipWithError("printer did not receive the data");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void PrintCommand(benchmark::State& state) {
  Run& r = run();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::string file = r.document(size);
  double spoolMilliseconds = 0;
  double despoolMilliseconds = 0;
  double endedMilliseconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    platform::ScopedHandle command = startPrintCommand(file);
    // The command's end is seen on a thread of its own, while this one
    // watches the device.
    Clock::time_point spooled = start;
    bool spooledWell = false;
    std::thread watcher([&] {
      spooledWell = command && exitedWell(command.get());
      spooled = Clock::now();
    });
    r.sent += size + sizeof kEndOfJob;
    const bool whole = r.received(r.sent);
    const auto done = Clock::now();
    watcher.join();
    const bool printed = spooledWell && printedInTime(newestJob());
    const auto ended = Clock::now();
    if (!spooledWell || !whole || !printed) {
      state.SkipWithError(!spooledWell ? "the print command failed"
                                       : (!whole ? "the device did not receive the job" : "the job did not print"));
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(done - start).count());
    spoolMilliseconds += millisecondsBetween(start, spooled);
    despoolMilliseconds += millisecondsBetween(spooled, done);
    endedMilliseconds += millisecondsBetween(start, ended);
  }
  std::remove(file.c_str());
  state.counters["spool_ms"] = benchmark::Counter(spoolMilliseconds, benchmark::Counter::kAvgIterations);
  state.counters["despool_ms"] = benchmark::Counter(despoolMilliseconds, benchmark::Counter::kAvgIterations);
  state.counters["ended_ms"] = benchmark::Counter(endedMilliseconds, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void FirstByte(benchmark::State& state) {
  Run& r = run();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string file = r.document(kPage);
  std::vector<double> samples;
  for (auto _ : state) {
    const std::size_t before = r.sent;
    const auto start = Clock::now();
    platform::ScopedHandle command = startPrintCommand(file);
    const bool started = command && r.received(before + 1);
    const auto first = Clock::now();
    r.sent += kPage + sizeof kEndOfJob;
    // The rest of the job, and its end, before the next one.
    const bool printed = started && exitedWell(command.get()) && r.received(r.sent) && printedInTime(newestJob());
    if (!printed) {
      state.SkipWithError("the job did not print");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    samples.push_back(std::chrono::duration<double, std::micro>(first - start).count());
  }
  std::remove(file.c_str());
  bench::reportLatency(state, samples);
}

void PagePrinted(benchmark::State& state) {
  Run& r = run();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string file = r.document(kPage, state.range(0) != 0);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    platform::ScopedHandle command = startPrintCommand(file, true);
    const bool printed = command && exitedWell(command.get());
    const auto end = Clock::now();
    // The flush of a bare file's end counts among the device's bytes too.
    r.sent = r.device->count("printBytes");
    if (!printed) {
      state.SkipWithError("the job did not print");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::remove(file.c_str());
  bench::reportLatency(state, samples);
}

void RawPage(benchmark::State& state) {
  Run& r = run();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string path = r.device->path(sim::InterfaceKind::Printer) + "\\PIPE00";
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    bench::writeRawPrintJob(state, path, kPage, kPacket);
    r.sent += kPage;
    if (!r.received(r.sent)) {
      state.SkipWithError("printer did not receive the data");
      break;
    }
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  bench::reportLatency(state, samples);
}

BENCHMARK(RawPipe)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PrintCommand)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Arg(64 << 20)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(FirstByte)->Iterations(kFirstByteSamples)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(PagePrinted)->Arg(1)->Arg(0)->Iterations(kFirstByteSamples)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(RawPage)->Iterations(kFirstByteSamples)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

// benchmark_main's own, with the processes this run started stopped at the
// end.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (runInstance()) runInstance()->stop();
  benchmark::Shutdown();
  return 0;
}
