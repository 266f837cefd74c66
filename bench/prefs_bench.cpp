// The printing preferences from the driver's call of PPStart to its
// window's first idle (the thread's queue empty after the window was made,
// shown and painted, summary and first-run registry values included),
// beside the same template run as a plain modal dialog with nothing of the
// library's (same size and control count) in the same run.
//
// PPStart runs its own modal loop, so the idle is found from inside it: a
// message filter sees every message of the loop, and a probe posted to the
// thread finds the queue empty when it is the last thing waiting.
#include "bench/DialogTiming.h"
#include "driver/common/TzDevMode.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/HostRecords.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct DriverContext {
  LONG reserved1;
  LONG reserved2;
  LONG autoMediaDefault;
};

using Start = void (*)(TZDEVMODE*, const DriverContext*, PORTINFO*, INKINFO*);
using NoArguments = void (*)();
using Defaults = void (*)(TZDEVMODE*);

constexpr UINT kMainTemplate = 5001;
constexpr const char* kPrinter = "Office Printer";
// The preferences window is captioned with the printer's name; the plain
// dialog keeps its template's caption.
constexpr const char* kTemplateTitle = "Printing Preferences";

// A task menu open at start leaves the main window to be found by its title.
template <typename Show>
double secondsToIdle(Show show) {
  return bench_ui::secondsToModalIdle(show, {kPrinter, kTemplateTitle});
}

void PreferencesStart(benchmark::State& state) {
  HMODULE library = LoadLibraryA("pnqtprp.dll");
  if (!library) {
    state.SkipWithError("pnqtprp.dll not loaded");
    return;
  }
  auto find = [library](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(library, name)); };
  auto init = reinterpret_cast<NoArguments>(find("PPInit"));
  auto terminate = reinterpret_cast<NoArguments>(find("PPTerminate"));
  auto start = reinterpret_cast<Start>(find("PPStart"));
  auto defaults = reinterpret_cast<Defaults>(find("PPDefaultGenDevMode"));
  init();
  TZDEVMODE record{};
  defaults(&record);
  std::strcpy(record.dmPrinterFriendlyName, kPrinter);
  const DriverContext context{0, 0, 1};
  PORTINFO port{};
  port.iPortType = 3;
  std::strcpy(port.SerialNumber, "SN-0001");
  INKINFO ink{};
  // The printer's first opening makes its registry values once; the runs
  // measured are the openings after it.
  TZDEVMODE first = record;
  secondsToIdle([&] { start(&first, &context, &port, &ink); });
  for (auto _ : state) {
    TZDEVMODE settings = record;
    const double seconds = secondsToIdle([&] { start(&settings, &context, &port, &ink); });
    if (seconds < 0) {
      state.SkipWithError("the preferences never idled");
      break;
    }
    state.SetIterationTime(seconds);
  }
  terminate();
  FreeLibrary(library);
}
BENCHMARK(PreferencesStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PlainDialogOfTheSameTemplate(benchmark::State& state) {
  HMODULE resources = LoadLibraryA("pnqtprpr.dll");
  if (!resources) {
    state.SkipWithError("pnqtprpr.dll not loaded");
    return;
  }
  for (auto _ : state) {
    const double seconds =
        secondsToIdle([&] { DialogBoxParamA(resources, MAKEINTRESOURCEA(kMainTemplate), nullptr, bench_ui::plainModalDialog, 0); });
    if (seconds < 0) {
      state.SkipWithError("the dialog never idled");
      break;
    }
    state.SetIterationTime(seconds);
  }
  FreeLibrary(resources);
}
BENCHMARK(PlainDialogOfTheSameTemplate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
