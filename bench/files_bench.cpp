// Costs of the file calls of the platform layer: an open and a close of an
// existing file, as readers and writers of logs, profiles and spool files do
// many times over. The sharing checks of an open are part of the figure.
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

namespace {

constexpr char kPath[] = "C:\\bench-open.txt";

void OpenAndClose(benchmark::State& state, DWORD access, DWORD share) {
  HANDLE made = CreateFileA(kPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE) {
    state.SkipWithError("the file could not be made");
    return;
  }
  CloseHandle(made);
  for (auto _ : state) {
    HANDLE file = CreateFileA(kPath, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      state.SkipWithError("open failed");
      break;
    }
    CloseHandle(file);
  }
  DeleteFileA(kPath);
  state.SetItemsProcessed(state.iterations());
}

void OpenAndCloseForReading(benchmark::State& state) { OpenAndClose(state, GENERIC_READ, FILE_SHARE_READ); }
BENCHMARK(OpenAndCloseForReading);

void OpenAndCloseForWritingExclusively(benchmark::State& state) { OpenAndClose(state, GENERIC_WRITE, 0); }
BENCHMARK(OpenAndCloseForWritingExclusively);

// A second handle stays open on the file, as a log file stays open in
// another part of the program while it is opened again.
void OpenAndCloseBesideAnOpenHandle(benchmark::State& state) {
  HANDLE held = CreateFileA(kPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    state.SkipWithError("the file could not be made");
    return;
  }
  for (auto _ : state) {
    HANDLE file = CreateFileA(kPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      state.SkipWithError("open failed");
      break;
    }
    CloseHandle(file);
  }
  CloseHandle(held);
  DeleteFileA(kPath);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OpenAndCloseBesideAnOpenHandle);

}  // namespace
