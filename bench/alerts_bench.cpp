// An alert from the status host's call to its window's first idle (the
// thread's queue empty after the window was made, shown and painted), beside
// the same template made as a plain dialog with nothing of the library's
// (same size and control count) in the same run.
#include "bench/DialogTiming.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/util/HostRecords.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using Display = INT (*)(LPCSTR, BYTE*, DWORD, PORTINFO*, INKINFO*, PSWCALLBACK);
using NoArguments = INT (*)();

constexpr UINT kPaperJamTemplate = 1004;

INT host(INT, INT, LONG_PTR) { return 1; }

using bench_ui::untilIdle;

void PaperJamAlert(benchmark::State& state) {
  HMODULE library = LoadLibraryA("pnqtpsw.dll");
  if (!library) {
    state.SkipWithError("pnqtpsw.dll not loaded");
    return;
  }
  auto display = reinterpret_cast<Display>(reinterpret_cast<void (*)()>(GetProcAddress(library, "PSWDisplayAlert")));
  auto terminate = reinterpret_cast<NoArguments>(reinterpret_cast<void (*)()>(GetProcAddress(library, "PSWTerminate")));
  PORTINFO port{};
  port.iPortType = 3;
  std::strcpy(port.SerialNumber, "SN-0001");
  INKINFO ink{};
  for (auto _ : state) {
    BYTE jam[2] = {0x80, 0x02};
    benchmark::DoNotOptimize(display("Office Printer", jam, 2, &port, &ink, &host));
    untilIdle();
    // The clear alert closes it; the companions stay loaded, as they do
    // between the alerts of a running host.
    state.PauseTiming();
    BYTE clear[2] = {0x00, 0x00};
    display("Office Printer", clear, 2, &port, &ink, &host);
    untilIdle();
    state.ResumeTiming();
  }
  terminate();
  FreeLibrary(library);
}
BENCHMARK(PaperJamAlert)->Unit(benchmark::kMicrosecond);

void PlainDialogOfTheSameTemplate(benchmark::State& state) {
  bench_ui::timePlainDialog(state, "pnqtpswr.dll", kPaperJamTemplate);
}
BENCHMARK(PlainDialogOfTheSameTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
