// The center's main window from the start routine's building of AIOMainDlg
// to its modal loop's first idle (both side sheets with their pages made,
// the views set, the window shown and painted), beside the main window's
// own template run as a plain modal dialog (same size and control count,
// nothing of the center's) in the same run. Each iteration runs both, one
// after the other; the center's time is the benchmark's, the plain
// dialog's and the ratio of the two are its counters.
#include "bench/DialogTiming.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr UINT kMainTemplate = 102;
// The center's title names the device on this network-scanning edition;
// the plain dialog keeps its template's caption.
constexpr const char* kDevice = "Office Scanner";
constexpr const char* kCenterTitle = "Scanner Center - <Office Scanner>";
constexpr const char* kTemplateTitle = "Scanner Center";

std::string centerResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
}

void MainDialogStart(benchmark::State& state) {
  // As the start routine has it: the resources as data, the device known,
  // the dialog the program's main window.
  HMODULE resources = LoadLibraryExA(centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) {
    state.SkipWithError("pnqtaior.dll not loaded");
    return;
  }
  AfxSetResourceHandle(resources);
  GetDevModeHolder().SetScanDeviceName(kDevice);
  CWinThread program;
  auto center = [&] {
    AIOMainDlg dialog;
    program.m_pMainWnd = &dialog;
    dialog.DoModal();
    program.m_pMainWnd = nullptr;
  };
  auto plain = [&] {
    DialogBoxParamA(resources, MAKEINTRESOURCEA(kMainTemplate), nullptr, bench_ui::plainModalDialog, 0);
  };
  // The first opening fills what a run keeps; the runs measured come after.
  bench_ui::timeModalBesidePlain(state, center, plain, {kCenterTitle, kTemplateTitle}, "a dialog");
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(resources);
}
BENCHMARK(MainDialogStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
