// The utility window from the host's XKUInit to its first idle (the
// thread's queue empty after the window, its page sheet and home page were
// made, shown and painted), beside the window's template made as a plain
// dialog with nothing of the library's (same size and control count) in
// the same run.
#include "bench/DialogTiming.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/HostRecords.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using FilterFunction = INT (*)(MSG*);
using NoArguments = INT (*)();
using bench_ui::untilIdle;

constexpr UINT kWindowTemplate = 6000;

std::int32_t host(std::int32_t, void*, std::int32_t, std::int32_t) { return 1; }

template <class Function>
Function entry(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

void UtilityWindow(benchmark::State& state) {
  HMODULE library = LoadLibraryA("pnqtxku.dll");
  if (!library) {
    state.SkipWithError("pnqtxku.dll not loaded");
    return;
  }
  auto init = entry<InitFunction>(library, "XKUInit");
  auto filter = entry<FilterFunction>(library, "XKUFilterDllMsg");
  auto terminate = entry<NoArguments>(library, "XKUTerminateNow");
  PORTINFO port{};
  port.iPortType = 3;
  std::strcpy(port.SerialNumber, "SN-0042");
  INKINFO ink{};
  ink.InkStyle = 2;
  ink.iLogCartID1 = 48;
  ink.iLogCartID2 = 80;
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{1, &error, 0, 0, &ink, &align};
  for (auto _ : state) {
    benchmark::DoNotOptimize(init("Office Printer", 100, &status, &port, &host));
    untilIdle(filter);
    state.PauseTiming();
    terminate();
    untilIdle(filter);
    state.ResumeTiming();
  }
  FreeLibrary(library);
}
BENCHMARK(UtilityWindow)->Unit(benchmark::kMicrosecond);

void PlainDialogOfTheSameTemplate(benchmark::State& state) {
  bench_ui::timePlainDialog(state, "pnqtxkur.dll", kWindowTemplate);
}
BENCHMARK(PlainDialogOfTheSameTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
