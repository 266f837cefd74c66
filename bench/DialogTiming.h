// What the benchmarks of the user-interface libraries share: running a
// thread's queue to its first idle, and the baseline of a window, a plain
// dialog of the same template (same size and control count) made, shown
// and painted with nothing of the library's.
#pragma once

#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

namespace bench_ui {

// Runs what waits in the thread's queue: the window's first idle. A
// library's message filter, when given, takes its messages first, as the
// host's loop lets it.
inline void untilIdle(BOOL (*filter)(MSG*) = nullptr) {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (filter && filter(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

inline INT_PTR CALLBACK plainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Template `templateId` of the resource library `module`, made and shown
// until idle, each iteration.
inline void timePlainDialog(benchmark::State& state, const char* module, UINT templateId) {
  HMODULE resources = LoadLibraryA(module);
  if (!resources) {
    state.SkipWithError("resource library not loaded");
    return;
  }
  for (auto _ : state) {
    HWND dialog = CreateDialogParamA(resources, MAKEINTRESOURCEA(templateId), nullptr, plainDialog, 0);
    ShowWindow(dialog, SW_SHOW);
    untilIdle();
    state.PauseTiming();
    DestroyWindow(dialog);
    untilIdle();
    state.ResumeTiming();
  }
  FreeLibrary(resources);
}

}  // namespace bench_ui
