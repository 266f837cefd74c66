// The cost of a call to the communication server. Each round-trip figure
// is the median of single calls timed one by one, with the 99th percentile
// beside it (counters p50_us and p99_us); the raw baseline sends and
// answers the same byte counts as the call's request and reply frames over
// an AF_UNIX socket between this process and a child.
#include "bench/RoundTrip.h"
#include "platform/com/Connection.h"
#include "platform/modules/modules.h"
#include "server/testing/ComTestSetup.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using bench::Clock;

// The frames of getCurrentStatePrinter as the proxy and stub write them:
// the request carries client id, handle and state, the reply result and
// state.
constexpr std::size_t kRequestBytes = sizeof(platform::com::FrameHeader) + 3 * sizeof(LONG);
constexpr std::size_t kReplyBytes = sizeof(platform::com::FrameHeader) + 2 * sizeof(LONG);
constexpr int kSamples = 20000;
// A handle no store holds: the library finds no record of it in the
// persistence store and answers 6.
constexpr LONG kNoDevice = 0x2fff;

void RawUnixPingPongProcesses(benchmark::State& state) { bench::rawUnixPingPong(state, kRequestBytes, kReplyBytes); }
BENCHMARK(RawUnixPingPongProcesses)->Iterations(kSamples)->UseRealTime();

// One activated server object for the benchmarks that call it.
IQmx* server() {
  static IQmx* qmx = [] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IQmx* object = nullptr;
    if (!com_testing::registerServer() ||
        FAILED(CoCreateInstance(com_testing::kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, com_testing::kServerIid,
                                reinterpret_cast<void**>(&object))))
      return static_cast<IQmx*>(nullptr);
    LONG result = 0, state = 0;
    object->getCurrentStatePrinter(&result, 1, kNoDevice, &state);  // loads the library
    return object;
  }();
  return qmx;
}

void QmxCallRoundTrip(benchmark::State& state) {
  IQmx* qmx = server();
  if (!qmx) {
    state.SkipWithError("no server");
    return;
  }
  std::vector<double> samples;
  samples.reserve(kSamples);
  for (auto _ : state) {
    LONG result = -1, deviceState = 0;
    const auto start = Clock::now();
    const HRESULT hr = qmx->getCurrentStatePrinter(&result, 1, kNoDevice, &deviceState);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (FAILED(hr)) {
      state.SkipWithError("call failed");
      break;
    }
  }
  bench::reportLatency(state, samples);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(QmxCallRoundTrip)->Iterations(kSamples)->UseRealTime();

// The channel alone: a close of a panel this client never opened is
// answered by the server object without reaching the library.
void ComChannelRoundTrip(benchmark::State& state) {
  IQmx* qmx = server();
  if (!qmx) {
    state.SkipWithError("no server");
    return;
  }
  std::vector<double> samples;
  samples.reserve(kSamples);
  for (auto _ : state) {
    LONG result = -1;
    const auto start = Clock::now();
    qmx->closeHid(&result, 1, kNoDevice);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportLatency(state, samples);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ComChannelRoundTrip)->Iterations(kSamples)->UseRealTime();

// The channel of a client that holds a sink: a worker of its own waits for
// the server's calls, and replies that it reads reach their callers
// through a hand-over.
void ComChannelRoundTripWithSink(benchmark::State& state) {
  IQmx* qmx = server();
  if (!qmx) {
    state.SkipWithError("no server");
    return;
  }
  static com_testing::RecordingSink sink;
  static const bool registered = [&] {
    LONG result = 0;
    return SUCCEEDED(qmx->registerForAlertsPrinter(&result, 1, kNoDevice, -1, com_testing::kEventSinkIid, &sink));
  }();
  if (!registered) {
    state.SkipWithError("no sink");
    return;
  }
  std::vector<double> samples;
  samples.reserve(kSamples);
  for (auto _ : state) {
    LONG result = -1;
    const auto start = Clock::now();
    qmx->closeHid(&result, 1, kNoDevice);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bench::reportLatency(state, samples);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ComChannelRoundTripWithSink)->Iterations(kSamples)->UseRealTime();

// What the server adds to a call beside the channel: the export looked up
// by name and called, here in this process (the library is loaded and
// initialised for the run).
void ServiceExportInProcess(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server");
    return;
  }
  HMODULE library = LoadLibraryA("PNQTserv.dll");
  auto entry = [&](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(library, name)); };
  auto initialize = reinterpret_cast<DWORD (*)()>(library ? entry("QmxInitialize") : nullptr);
  if (!initialize || initialize() != 0) {
    state.SkipWithError("no library");
    return;
  }
  using Export = DWORD (*)(DWORD, DWORD, LONG*);
  std::vector<double> lookups, calls;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto function = reinterpret_cast<Export>(entry("QmxGetCurrentStatePrinter"));
    const auto found = Clock::now();
    LONG deviceState = 0;
    function(1, kNoDevice, &deviceState);
    const auto end = Clock::now();
    lookups.push_back(std::chrono::duration<double, std::micro>(found - start).count());
    calls.push_back(std::chrono::duration<double, std::micro>(end - found).count());
  }
  reinterpret_cast<DWORD (*)()>(entry("QmxUninitialize"))();
  FreeLibrary(library);
  std::sort(lookups.begin(), lookups.end());
  std::sort(calls.begin(), calls.end());
  state.counters["lookup_p50_us"] = lookups[lookups.size() / 2];
  state.counters["export_p50_us"] = calls[calls.size() / 2];
}
BENCHMARK(ServiceExportInProcess)->Iterations(kSamples)->UseRealTime();

// 32 threads of one client calling at once on its one connection.
void QmxCallsThirtyTwoThreads(benchmark::State& state) {
  IQmx* qmx = server();
  if (!qmx) {
    state.SkipWithError("no server");
    return;
  }
  for (auto _ : state) {
    LONG result = -1, deviceState = 0;
    if (FAILED(qmx->getCurrentStatePrinter(&result, 1, kNoDevice, &deviceState))) {
      state.SkipWithError("call failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(QmxCallsThirtyTwoThreads)->Threads(32)->UseRealTime();

}  // namespace
