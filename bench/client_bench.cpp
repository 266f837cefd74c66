// Print throughput and call cost through the client library.
//
// Each print job goes to a simulated Cpd printer in the spooler's buffers of
// 64 KiB and is done when the printer has received every byte:
// "ClientJob" is a whole job through the client library PNQTcomc, the
// communication server PNQTcoms that it activates, the service library in
// that server, the USB plug-in and the simulator (open, start, writes with
// the client's 128 KiB buffering, the end-of-job marker, end with the true
// end of job, close). "ServiceJob" is the same job through the service
// library loaded in this process, as the server calls it. Their baselines in
// the same run: "RawPipe" writes the bytes straight into the printer's write
// pipe of the simulator (the link's ceiling), "RawUnixStream" sends them over
// an AF_UNIX stream to a child process that reads them all (the ceiling of
// one process handing data to another). The job rows give each call's
// share of a job in milliseconds: open_ms, start_ms, data_ms (the writes
// and the end-of-job marker), end_ms (the end with the true end of job) and
// close_ms; what is left of the time is the wait for the printer's last
// byte.
//
// "ClientScan" is a Cpd scan through the client library: from
// QmxStartJobScanner until the client's callback has had the closing status
// packet, then QmxEndJobScanner; "ServiceScan" the same through the service
// library in this process; "RawScanPipe/size/read" sends scan go straight
// into the simulated scanner's pipe and reads its image in pieces of 64 KiB
// (the link's ceiling) or of 4096 bytes (as many requests as the plug-in's
// reader makes).
//
// "ClientCallRoundTrip" is a cheap call (the state of a printer no store
// holds) through the client library, server and stub, timed one by one
// (median and 99th percentile), beside "RawUnixPingPong", the same sizes of
// request and reply frames over an AF_UNIX socket between two processes,
// and "ServiceCallRoundTrip", the same call to the service library in this
// process (what the library itself takes of it: it looks the handle up in
// its store and then for its record in the persistence store).
// "ClientBlockRoundTrip" is the same for a write of one client buffer
// (128 KiB) to that printer, beside "RawUnixBlockPingPong" with
// frames of its sizes: what moving a block across costs.
#include "bench/RawPrintPipe.h"
#include "bench/RoundTrip.h"
#include "bench/ScanJobs.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/com/Connection.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/SimDevice.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using bench::Clock;

constexpr std::size_t kSpoolerBuffer = 64 * 1024;
constexpr std::size_t kPacket = 4096;
constexpr DWORD kPrinter = 0x2001;
constexpr DWORD kServiceClient = 7;
// A handle no store holds: the library finds no record of it in the
// persistence store and answers 6.
constexpr DWORD kNoDevice = 0x2fff;
constexpr int kSamples = 20000;
const unsigned char kEndOfJobMarker[8] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

// The Qmx functions of one library, found by name.
struct Library {
  explicit Library(const char* file) : module(LoadLibraryA(file)) {}
  ~Library() {
    if (module) FreeLibrary(module);
  }
  template <class Function>
  Function get(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  HMODULE module;
};

// The seconds a job's calls took, summed over the jobs of a run.
struct JobShares {
  double open = 0, start = 0, data = 0, end = 0, close = 0;
};

// One whole job of `size` bytes through a library's Qmx functions; false
// when a call failed.
bool printJob(const Library& library, DWORD clientId, std::size_t size, const std::vector<unsigned char>& buffer,
              JobShares& shares) {
  auto mark = Clock::now();
  auto lap = [&](double& share) {
    const auto now = Clock::now();
    share += std::chrono::duration<double>(now - mark).count();
    mark = now;
  };
  const auto write = library.get<decltype(&QmxWritePrinter)>("QmxWritePrinter");
  if (library.get<decltype(&QmxOpenPrinter)>("QmxOpenPrinter")(clientId, kPrinter) != 0) return false;
  lap(shares.open);
  bool ok = library.get<decltype(&QmxStartJobPrinter)>("QmxStartJobPrinter")(clientId, kPrinter, 1, "queue", "host",
                                                                             "job", "user") == 0;
  lap(shares.start);
  for (std::size_t done = 0; ok && done < size;) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min(buffer.size(), size - done));
    const DWORD result = write(clientId, kPrinter, buffer.data(), chunk, &written);
    // 122: no room for now; the rest is written again.
    if (result != 0 && result != ERROR_INSUFFICIENT_BUFFER) ok = false;
    done += written;
  }
  DWORD written = 0;
  ok = ok && write(clientId, kPrinter, kEndOfJobMarker, sizeof kEndOfJobMarker, &written) == 0;
  lap(shares.data);
  ok = library.get<decltype(&QmxEndJobPrinter)>("QmxEndJobPrinter")(clientId, kPrinter) == 0 && ok;
  lap(shares.end);
  ok = library.get<decltype(&QmxClosePrinter)>("QmxClosePrinter")(clientId, kPrinter) == 0 && ok;
  lap(shares.close);
  return ok;
}

// One simulated all-in-one for the whole run, the server registered for the
// client library, and the settings both paths share.
struct Run {
  Run() {
    com_testing::registerServer();
    com_testing::useUsbTransport();
    QmxSettings settings;
    settings.setLong("Settings\\", "TeojInterval", 10, 0);
    sim::Config config;
    config.recordTransfers = false;
    config.recordPrintData = false;
    device = std::make_unique<sim::SimDevice>(config);
    device->plugIn();
  }

  bool received(std::size_t total) {
    return device->waitUntil([total](const sim::SimDevice& d) { return d.count("printBytes") >= total; },
                             std::chrono::seconds(120));
  }

  // The service library in this process, started on first use.
  Library* service() {
    if (!serviceLibrary) {
      serviceLibrary = std::make_unique<Library>("PNQTserv.dll");
      serviceStarted = serviceLibrary->module &&
                       serviceLibrary->get<decltype(&QmxInitialize)>("QmxInitialize")() == 0 &&
                       serviceLibrary->get<decltype(&QmxDiscovery)>("QmxDiscovery")(kServiceClient, "USB1", "") == 0;
    }
    return serviceStarted ? serviceLibrary.get() : nullptr;
  }
  void stopService() {
    if (serviceStarted) serviceLibrary->get<decltype(&QmxUninitialize)>("QmxUninitialize")();
    serviceStarted = false;
    serviceLibrary.reset();
  }

  // The client library with its client id, started on first use.
  Library* client() {
    if (!clientLibrary) {
      clientLibrary = std::make_unique<Library>("PNQTcomc.dll");
      clientStarted = clientLibrary->module && clientLibrary->get<decltype(&QmxInitialize)>("QmxInitialize")() == 0 &&
                      clientLibrary->get<decltype(&QmxGetClientId)>("QmxGetClientId")(&clientId, nullptr) == 0 &&
                      clientLibrary->get<decltype(&QmxDiscovery)>("QmxDiscovery")(clientId, "USB1", "") == 0;
    }
    return clientStarted ? clientLibrary.get() : nullptr;
  }

  std::unique_ptr<sim::SimDevice> device;
  std::size_t sent = 0;
  std::unique_ptr<Library> serviceLibrary;
  bool serviceStarted = false;
  std::unique_ptr<Library> clientLibrary;
  bool clientStarted = false;
  DWORD clientId = 0;
};

Run& run() {
  static Run instance;
  return instance;
}

void RawPipe(benchmark::State& state) {
  Run& r = run();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::string path = r.device->path(sim::InterfaceKind::Printer) + "\\PIPE00";
  for (auto _ : state) {
    bench::writeRawPrintJob(state, path, size, kPacket);
    r.sent += size;
    if (!r.received(r.sent)) state.SkipWithError("printer did not receive the job");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void RawUnixStream(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pair[0]);
    std::vector<char> buffer(kSpoolerBuffer);
    // Reads one job, answers one byte, and again.
    for (;;) {
      std::size_t got = 0;
      while (got < size) {
        const ssize_t n = ::read(pair[1], buffer.data(), std::min(buffer.size(), size - got));
        if (n <= 0) ::_exit(0);
        got += static_cast<std::size_t>(n);
      }
      const char done = 1;
      if (::write(pair[1], &done, 1) != 1) ::_exit(0);
    }
  }
  ::close(pair[1]);
  const std::vector<char> bytes(kSpoolerBuffer, 0x55);
  for (auto _ : state) {
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(pair[0], bytes.data(), std::min(bytes.size(), size - done));
      if (n <= 0) {
        state.SkipWithError("write failed");
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    char answer = 0;
    if (::read(pair[0], &answer, 1) != 1) state.SkipWithError("no answer");
  }
  ::close(pair[0]);
  ::waitpid(child, nullptr, 0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

// The library a benchmark drives (the client library, or the service
// library loaded in this process) with its client id; null, the state told,
// when it did not start.
Library* libraryFor(benchmark::State& state, bool throughClient, DWORD& clientId) {
  Run& r = run();
  Library* library = throughClient ? r.client() : r.service();
  if (!library)
    state.SkipWithError(throughClient ? "the client library did not start" : "the service library did not start");
  clientId = throughClient ? r.clientId : kServiceClient;
  return library;
}

template <bool throughClient>
void Job(benchmark::State& state) {
  DWORD clientId = 0;
  Library* library = libraryFor(state, throughClient, clientId);
  if (!library) return;
  Run& r = run();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::vector<unsigned char> bytes(kSpoolerBuffer, 0x55);
  JobShares shares;
  for (auto _ : state) {
    if (!printJob(*library, clientId, size, bytes, shares)) {
      state.SkipWithError("job failed");
      break;
    }
    r.sent += size + sizeof kEndOfJobMarker;
    if (!r.received(r.sent)) state.SkipWithError("printer did not receive the job");
  }
  const auto perJob = [](double seconds) {
    return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
  };
  state.counters["open_ms"] = perJob(shares.open);
  state.counters["start_ms"] = perJob(shares.start);
  state.counters["data_ms"] = perJob(shares.data);
  state.counters["end_ms"] = perJob(shares.end);
  state.counters["close_ms"] = perJob(shares.close);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void ServiceJob(benchmark::State& state) { Job<false>(state); }
void ClientJob(benchmark::State& state) {
  // The device is the server's from now on.
  run().stopService();
  Job<true>(state);
}

// ------------------------------------------------------------------ scan

void RawScanPipe(benchmark::State& state) {
  Run& r = run();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  r.device->setCpdScan(std::vector<unsigned char>(size, 0x5A), bench::kScanPacket);
  bench::rawScanPipe(state, r.device->path(sim::InterfaceKind::Scanner), size, static_cast<DWORD>(state.range(1)));
}

template <bool throughClient>
void Scan(benchmark::State& state) {
  DWORD clientId = 0;
  Library* library = libraryFor(state, throughClient, clientId);
  if (!library) return;
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  run().device->setCpdScan(std::vector<unsigned char>(size, 0x5A), bench::kScanPacket);
  bench::scanJobs(state, *library, clientId, bench::kCpdScannerHandle, size);
}

void ServiceScan(benchmark::State& state) { Scan<false>(state); }
void ClientScan(benchmark::State& state) {
  // The device is the server's from now on.
  run().stopService();
  Scan<true>(state);
}

// The frames of getCurrentStatePrinter as the proxy and stub write them.
constexpr std::size_t kRequestBytes = sizeof(platform::com::FrameHeader) + 3 * sizeof(LONG);
constexpr std::size_t kReplyBytes = sizeof(platform::com::FrameHeader) + 2 * sizeof(LONG);

void RawUnixPingPong(benchmark::State& state) { bench::rawUnixPingPong(state, kRequestBytes, kReplyBytes); }

template <bool throughClient>
void CallRoundTrip(benchmark::State& state) {
  DWORD clientId = 0;
  Library* library = libraryFor(state, throughClient, clientId);
  if (!library) return;
  const auto getState = library->get<decltype(&QmxGetCurrentStatePrinter)>("QmxGetCurrentStatePrinter");
  std::vector<double> samples;
  samples.reserve(kSamples);
  for (auto _ : state) {
    LONG deviceState = 0;
    const auto start = Clock::now();
    const DWORD result = getState(clientId, kNoDevice, &deviceState);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (result != ERROR_INVALID_HANDLE) {
      state.SkipWithError("unexpected answer");
      break;
    }
  }
  bench::reportLatency(state, samples);
}

// The library's own share of a call: the same call to the service library
// in this process.
void ServiceCallRoundTrip(benchmark::State& state) { CallRoundTrip<false>(state); }
void ClientCallRoundTrip(benchmark::State& state) { CallRoundTrip<true>(state); }

// The frames of a write of one client buffer, as the proxy and stub write
// them: client id, handle, the block (presence, length, bytes), its size;
// the reply carries the result and the count taken.
constexpr std::size_t kBlock = 0x20000;
constexpr std::size_t kBlockRequestBytes = sizeof(platform::com::FrameHeader) + 3 * sizeof(LONG) + 1 + kBlock;

void RawUnixBlockPingPong(benchmark::State& state) {
  bench::rawUnixPingPong(state, kBlockRequestBytes, kReplyBytes + sizeof(LONG));
}

// A block of a client buffer's size written to a printer no store holds:
// the block crosses to the server, and the library answers 6 at once.
void ClientBlockRoundTrip(benchmark::State& state) {
  Run& r = run();
  Library* library = r.client();
  if (!library) {
    state.SkipWithError("the client library did not start");
    return;
  }
  const auto write = library->get<decltype(&QmxWritePrinter)>("QmxWritePrinter");
  const std::vector<unsigned char> block(kBlock, 0x55);
  std::vector<double> samples;
  samples.reserve(kSamples);
  for (auto _ : state) {
    DWORD written = 0;
    const auto start = Clock::now();
    const DWORD result = write(r.clientId, kNoDevice, block.data(), static_cast<DWORD>(block.size()), &written);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (result != ERROR_INVALID_HANDLE) {
      state.SkipWithError("unexpected answer");
      break;
    }
  }
  bench::reportLatency(state, samples);
}

BENCHMARK(RawPipe)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawUnixStream)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ServiceJob)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScanPipe)
    ->ArgsProduct({benchmark::CreateRange(1 << 20, 64 << 20, 4), {bench::kRawScanRead, bench::kPluginScanRead}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ServiceScan)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ServiceCallRoundTrip)->Iterations(kSamples)->UseRealTime();
BENCHMARK(ClientJob)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClientScan)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawUnixPingPong)->Iterations(kSamples)->UseRealTime();
BENCHMARK(ClientCallRoundTrip)->Iterations(kSamples)->UseRealTime();
BENCHMARK(RawUnixBlockPingPong)->Iterations(kSamples / 4)->UseRealTime();
BENCHMARK(ClientBlockRoundTrip)->Iterations(kSamples / 4)->UseRealTime();

}  // namespace
