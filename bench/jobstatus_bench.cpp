// The job status window as a host drives it, on the host's own thread:
// one progress update (JSWUpdateInfo at a new page and percent) until the
// thread is idle again, beside a bare InvalidateRect and paint of the same
// window; and the window from JSWInit to its first idle, beside a plain
// dialog of the same template (same size and control count), in the same
// run. At 100 updates a second an update must cost the host's thread well
// under 1 ms. A repaint of the window showing a document name of thousands
// of characters (applications name their documents) stands beside the bare
// repaint with a short name.
#include "bench/DialogTiming.h"
#include "bench/LongNames.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/HostRecords.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Init = INT (*)(LPCSTR, LPCSTR, INT, INT, INT, INT, INT, INKINFO*, INT, INT, void (*)(INT));
using UpdateInfo = void (*)(INT, INT, INT, INT, INT, INKINFO*);
using NoArguments = void (*)();
using GetWindow = HWND (*)();

constexpr UINT kProgressTemplate = 2000;

void host(INT) {}

template <class Function>
Function entry(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

using bench_ui::untilIdle;

INKINFO ink() {
  INKINFO record{};
  record.InkStyle = 2;
  record.InkPercent1 = record.InkPercent2 = 60;
  record.iPhysCartID1 = record.iLogCartID1 = 48;
  record.iPhysCartID2 = record.iLogCartID2 = 80;
  return record;
}

// The job's window, open for the whole benchmark.
class OpenJob {
 public:
  explicit OpenJob(const std::string& document = "Report.doc") : library_(LoadLibraryA("pnqtjsw.dll")) {
    if (!library_) return;
    INKINFO record = ink();
    entry<Init>(library_, "JSWInit")("Office Printer", document.c_str(), 1, 1, 1000, 1, 1, &record, 1, 0, &host);
    untilIdle();
    window_ = entry<GetWindow>(library_, "JSWGetWindowHwnd")();
  }
  ~OpenJob() {
    if (!library_) return;
    entry<NoArguments>(library_, "JSWTerminate")();
    untilIdle();
    FreeLibrary(library_);
  }
  OpenJob(const OpenJob&) = delete;
  OpenJob& operator=(const OpenJob&) = delete;
  HMODULE library() const { return library_; }
  HWND window() const { return window_; }

 private:
  HMODULE library_;
  HWND window_ = nullptr;
};

void ProgressUpdate(benchmark::State& state) {
  OpenJob job;
  if (!job.window()) {
    state.SkipWithError("no job status window");
    return;
  }
  auto update = entry<UpdateInfo>(job.library(), "JSWUpdateInfo");
  INKINFO record = ink();
  int page = 1;
  for (auto _ : state) {
    ++page;
    update(page, 1, page % 101, 0, 0, &record);
    untilIdle();
  }
}
BENCHMARK(ProgressUpdate)->Unit(benchmark::kMicrosecond);

void BareRepaintOfTheSameWindow(benchmark::State& state) {
  OpenJob job;
  if (!job.window()) {
    state.SkipWithError("no job status window");
    return;
  }
  for (auto _ : state) {
    InvalidateRect(job.window(), nullptr, TRUE);
    UpdateWindow(job.window());
    untilIdle();
  }
}
BENCHMARK(BareRepaintOfTheSameWindow)->Unit(benchmark::kMicrosecond);

// Argument 0 is the name's length, argument 1 its kind: 0 a web address,
// 1 a title of words.
void RepaintWithALongDocumentName(benchmark::State& state) {
  const bool words = state.range(1) != 0;
  state.SetLabel(words ? "title" : "address");
  OpenJob job(bench::longDocumentName(static_cast<std::size_t>(state.range(0)), words));
  if (!job.window()) {
    state.SkipWithError("no job status window");
    return;
  }
  for (auto _ : state) {
    InvalidateRect(job.window(), nullptr, TRUE);
    UpdateWindow(job.window());
    untilIdle();
  }
}
BENCHMARK(RepaintWithALongDocumentName)
    ->Args({4000, 0})
    ->Args({66139, 0})
    ->Args({4000, 1})
    ->Args({66139, 1})
    ->Unit(benchmark::kMillisecond);

void JobWindowToFirstIdle(benchmark::State& state) {
  HMODULE library = LoadLibraryA("pnqtjsw.dll");
  if (!library) {
    state.SkipWithError("pnqtjsw.dll not loaded");
    return;
  }
  auto init = entry<Init>(library, "JSWInit");
  auto terminate = entry<NoArguments>(library, "JSWTerminate");
  INKINFO record = ink();
  for (auto _ : state) {
    benchmark::DoNotOptimize(init("Office Printer", "Report.doc", 1, 1, 10, 1, 1, &record, 1, 0, &host));
    untilIdle();
    state.PauseTiming();
    terminate();
    untilIdle();
    state.ResumeTiming();
  }
  FreeLibrary(library);
}
BENCHMARK(JobWindowToFirstIdle)->Unit(benchmark::kMicrosecond);

void PlainDialogOfTheSameTemplate(benchmark::State& state) {
  bench_ui::timePlainDialog(state, "pnqtjswr.dll", kProgressTemplate);
}
BENCHMARK(PlainDialogOfTheSameTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
