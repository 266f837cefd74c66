// What the benchmarks of the user-interface libraries share: running a
// thread's queue to its first idle, and the baseline of a window, a plain
// dialog of the same template (same size and control count) made, shown
// and painted with nothing of the library's.
#pragma once

#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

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

// The first idle of a modal loop that a library runs itself, found from
// inside it: a message filter sees every message of the loop, and a probe
// posted to the thread finds the queue empty when it is the last thing
// waiting; then the windows of the given titles are cancelled.
namespace modal_idle {

using Clock = std::chrono::steady_clock;
inline constexpr UINT kIdleProbe = WM_APP + 0x3A1;

struct IdleWatch {
  HHOOK hook = nullptr;
  bool probeOut = false;
  bool idle = false;
  Clock::time_point idleAt;
  std::vector<std::string> titles;
};
inline thread_local IdleWatch watch;

inline void postProbe() { watch.probeOut = PostThreadMessageA(GetCurrentThreadId(), kIdleProbe, 0, 0) != FALSE; }

inline LRESULT filter(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && message && !watch.idle) {
    if (message->message == kIdleProbe && !message->hwnd) {
      watch.probeOut = false;
      MSG waiting{};
      if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
        watch.idle = true;
        watch.idleAt = Clock::now();
        for (const std::string& title : watch.titles)
          if (HWND window = FindWindowA(nullptr, title.c_str())) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      }
      return 1;
    }
    if (!watch.probeOut) postProbe();
  }
  return CallNextHookEx(watch.hook, code, wParam, lParam);
}

}  // namespace modal_idle

// Runs `show` (which returns when its modal loop ends) and answers the time
// from its call to the loop's first idle (negative when it never idled);
// the windows titled `titles` are cancelled there.
template <typename Show>
double secondsToModalIdle(Show show, std::initializer_list<const char*> titles) {
  using namespace modal_idle;
  watch = IdleWatch{};
  for (const char* title : titles) watch.titles.emplace_back(title);
  watch.hook = SetWindowsHookExA(WH_MSGFILTER, &filter, nullptr, GetCurrentThreadId());
  const Clock::time_point start = Clock::now();
  postProbe();
  show();
  UnhookWindowsHookEx(watch.hook);
  MSG stray{};
  while (PeekMessageA(&stray, nullptr, kIdleProbe, kIdleProbe, PM_REMOVE)) {
  }
  return watch.idle ? std::chrono::duration<double>(watch.idleAt - start).count() : -1.0;
}

// A window's opening to its modal loop's first idle beside its plain
// baseline, interleaved run by run after one opening of the window (which
// fills what a process keeps); the baseline's mean ("plain_us") and the
// ratio of the totals as counters. `what` names the window in the error.
template <typename Show, typename Plain>
void timeModalBesidePlain(benchmark::State& state, Show show, Plain plain, std::initializer_list<const char*> titles,
                          const char* what) {
  secondsToModalIdle(show, titles);
  double shownTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    const double plainSeconds = secondsToModalIdle(plain, titles);
    const double shownSeconds = secondsToModalIdle(show, titles);
    if (plainSeconds < 0 || shownSeconds < 0) {
      state.SkipWithError((std::string(what) + " never idled").c_str());
      break;
    }
    state.SetIterationTime(shownSeconds);
    shownTotal += shownSeconds;
    plainTotal += plainSeconds;
  }
  if (plainTotal > 0 && state.iterations() > 0) {
    state.counters["plain_us"] = plainTotal * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = shownTotal / plainTotal;
  }
}

inline INT_PTR CALLBACK plainModalDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace bench_ui
