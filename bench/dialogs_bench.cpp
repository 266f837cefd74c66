// The one-page question of the task dialogs (DisplayTaskDlg type 18) from
// the task's call to the dialog's first idle (its modal loop's queue empty
// after the window was made, shown and painted), beside the same template
// run as a plain modal dialog with nothing of the library's in the same run.
#include "bench/DialogTiming.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using TaskDlg = int (*)(int, int, void*, void*);

constexpr UINT kOnePageTemplate = 2091;
constexpr const char* kCaption = "Scanner Tasks";

std::string dialogsFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "center-dialogs\\";
}

void OnePageQuestion(benchmark::State& state) {
  HMODULE library = LoadLibraryA((dialogsFolder() + "PNQTatg.dll").c_str());
  auto show = library ? reinterpret_cast<TaskDlg>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DisplayTaskDlg")))
                      : nullptr;
  if (!show) {
    state.SkipWithError("PNQTatg.dll not loaded");
    return;
  }
  for (auto _ : state) {
    const double seconds = bench_ui::secondsToModalIdle([&] { show(18, 0, nullptr, nullptr); }, {kCaption});
    if (seconds < 0) {
      state.SkipWithError("the dialog never idled");
      break;
    }
    state.SetIterationTime(seconds);
  }
  FreeLibrary(library);
}
BENCHMARK(OnePageQuestion)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PlainDialogOfTheSameTemplate(benchmark::State& state) {
  HMODULE resources = LoadLibraryA((dialogsFolder() + "pnqtatgr.dll").c_str());
  if (!resources) {
    state.SkipWithError("pnqtatgr.dll not loaded");
    return;
  }
  for (auto _ : state) {
    const double seconds = bench_ui::secondsToModalIdle(
        [&] {
          DialogBoxParamA(resources, MAKEINTRESOURCEA(kOnePageTemplate), nullptr, bench_ui::plainModalDialog, 0);
        },
        {kCaption});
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
