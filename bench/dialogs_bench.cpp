// The one-page question of the task dialogs (DisplayTaskDlg type 18) from
// the task's call to the dialog's first idle (its modal loop's queue empty
// after the window was made, shown and painted: a thread timer of no delay
// fires only then), beside the same template made as a plain dialog with
// nothing of the library's in the same run.
#include "bench/DialogTiming.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using TaskDlg = int (*)(int, int, void*, void*);

constexpr UINT kOnePageTemplate = 2091;

std::string dialogsFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "center-dialogs\\";
}

benchmark::State* g_state = nullptr;

// The first idle of the modal loop: the clock stops, and the dialog is
// told to end.
void atFirstIdle(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_state->PauseTiming();
  if (HWND dialog = FindWindowA(nullptr, "Scanner Tasks")) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

void OnePageQuestion(benchmark::State& state) {
  HMODULE library = LoadLibraryA((dialogsFolder() + "PNQTatg.dll").c_str());
  auto show = library ? reinterpret_cast<TaskDlg>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DisplayTaskDlg")))
                      : nullptr;
  if (!show) {
    state.SkipWithError("PNQTatg.dll not loaded");
    return;
  }
  g_state = &state;
  for (auto _ : state) {
    SetTimer(nullptr, 0, 0, &atFirstIdle);
    benchmark::DoNotOptimize(show(18, 0, nullptr, nullptr));
    bench_ui::untilIdle();
    state.ResumeTiming();
  }
  FreeLibrary(library);
}
BENCHMARK(OnePageQuestion)->Unit(benchmark::kMicrosecond);

void PlainDialogOfTheSameTemplate(benchmark::State& state) {
  bench_ui::timePlainDialog(state, (dialogsFolder() + "pnqtatgr.dll").c_str(), kOnePageTemplate);
}
BENCHMARK(PlainDialogOfTheSameTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
