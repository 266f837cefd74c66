// What the benchmarks of the center's pages and panels share: the center's
// resources beside the program, the main window that gives the area
// selected in the preview, and the run's one rig (made on first use,
// stopped and destroyed once the benchmarks ran). Header only.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bench {

// The center's resource library, in the program folder's center-dialogs.
inline std::string centerResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
}

// The program's main window: it gives `area` as the area selected in the
// preview and counts the results posted to it.
class AreaMainWindow : public CWnd {
 public:
  explicit AreaMainWindow(const AIO_SCAN_AREA& area) : area_(area) {}

  int results = 0;
  int lastResult = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 1526 && lParam) {
      *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = area_;
      return 0;
    }
    if (message == 1540) {
      ++results;
      lastResult = static_cast<int>(wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  AIO_SCAN_AREA area_;
};

template <class Rig>
std::unique_ptr<Rig>& rigInstance() {
  static std::unique_ptr<Rig> instance;
  return instance;
}

// The run's one rig, made on first use.
template <class Rig>
Rig& theRig() {
  if (!rigInstance<Rig>()) rigInstance<Rig>() = std::make_unique<Rig>();
  return *rigInstance<Rig>();
}

// Runs the benchmarks the command line names; then the rig, where one was
// made, is stopped (a rig with a `stop()`) and destroyed.
template <class Rig>
int runBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if constexpr (requires(Rig& rig) { rig.stop(); }) {
    if (rigInstance<Rig>()) rigInstance<Rig>()->stop();
  }
  rigInstance<Rig>().reset();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
