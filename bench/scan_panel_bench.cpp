// Scan on the center's scan panel to a file: the panel set to the file
// destination and a colour document at 300 dpi, the main window giving a
// 4 x 6 inch area of the simulator's glass (its default page) on USB.
// "ScanNowButton" times from the button's click (its BN_CLICKED reaching the
// panel) until the file is closed: the panel asks for the area, builds the
// scan-to-file task of the task framework (the person's answer to the save
// dialog given at once), the scan core scans the area and the data director
// writes the JPEG; the result is posted to the main window. "RawScan" in
// the same run is the scan core's AcquireImage of the same area at the same
// resolution and colour (the same bytes, no task, no file). Read the
// button against the raw scan.
//
// Run in a fresh root (scripts/bench sets PNQT_ROOT). At the end the
// communication server is stopped.
#include "bench/CenterRig.h"
#include "bench/FlatbedDevice.h"
#include "bench/ScanCoreObjects.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/tasks/ScanToFileTask.h"
#include "center/util/AppInfo.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "scan/core/ScanCore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr AIO_SCAN_AREA kArea{0.5f, 0.5f, 4.0f, 6.0f, 0};
constexpr int kDpi = 300;
constexpr std::size_t kAreaBytes = 1200u * 1800u * 3u;
constexpr const char* kFile = "C:\\Bench\\panel.jpg";
constexpr int kScanButton = 1010, kDestinationList = 1011, kColourDocument = 2154;

// The person's answer to the save dialog, given at once.
class AnsweredScanToFileTask : public ScanToFileTask {
 public:
  int ChooseOutputFile(CString& path, int) override {
    path = kFile;
    return 1;
  }
};

class BenchScanPanel : public ScanToControlDlg {
 protected:
  CAIOBaseTask* NewTask(AIO_TASK_TYPE type) override {
    if (type == AIO_TASK_SCAN_TO_FILE) return new AnsweredScanToFileTask;
    return ScanToControlDlg::NewTask(type);
  }
};

struct PanelRig {
  PanelRig() {
    ok = bench::flatbedDevice().started;
    CreateDirectoryA("C:\\Bench", nullptr);
    GetDevModeHolder().SetScanDeviceName(CString(bench::kFlatbedDevice));
    resources = LoadLibraryExA(bench::centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ok = ok && resources && InitControlsDLL() != 0;
    if (!ok) return;
    AfxSetResourceHandle(resources);
    ok = main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 440), nullptr, 0) != FALSE;
    program.m_pMainWnd = &main;
    ok = ok && panel.Create(ScanToControlDlg::kTemplate, &main) != FALSE;
    if (!ok) return;
    CRect expanded;
    panel.GetWindowRect(&expanded);
    panel.Init(CRect(0, 0, expanded.Width(), 26), CRect(0, 0, expanded.Width(), 146),
               CRect(CPoint(0, 0), expanded.Size()));
    panel.SetPanelSize(1);
    // The file destination, then a colour document (300 dpi).
    HWND list = ::GetDlgItem(panel.m_hWnd, kDestinationList);
    const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      const auto* record = reinterpret_cast<const tagVIEWAPPINFO*>(::SendMessageA(list, CB_GETITEMDATA, i, 0));
      if (record && record->nIndex == ScanToControlDlg::kFile) ::SendMessageA(list, CB_SETCURSEL, i, 0);
    }
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(kDestinationList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    click(kColourDocument);
    ok = pressScanNow();
  }
  ~PanelRig() {
    if (panel.m_hWnd) panel.DestroyWindow();
    if (main.m_hWnd) main.DestroyWindow();
    program.m_pMainWnd = nullptr;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    if (resources) FreeLibrary(resources);
  }
  PanelRig(const PanelRig&) = delete;
  PanelRig& operator=(const PanelRig&) = delete;

  void click(int id) {
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(panel.m_hWnd, id)));
  }
  // The scan button's click: the job runs before it returns, and its result
  // is posted to the main window. True when it succeeded with the file.
  bool pressScanNow() {
    DeleteFileA(kFile);
    const int before = main.results;
    click(kScanButton);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    return main.results == before + 1 && main.lastResult == AIO_TASK_SUCCESS &&
           GetFileAttributesA(kFile) != INVALID_FILE_ATTRIBUTES;
  }

  void stop() { com_testing::runProgram("PNQTcoms -suspend"); }

  bool ok = false;
  HMODULE resources = nullptr;
  CWinThread program;
  bench::AreaMainWindow main{kArea};
  BenchScanPanel panel;
};

PanelRig& rig() { return bench::theRig<PanelRig>(); }

void ScanNowButton(benchmark::State& state) {
  PanelRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed: no first scan reached its file");
    return;
  }
  for (auto _ : state) {
    if (!r.pressScanNow()) {
      state.SkipWithError("the scan did not reach its file");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kAreaBytes));
}

void RawScan(benchmark::State& state) {
  PanelRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  bench::timeRawScans(state, kArea, kDpi);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kAreaBytes));
}

BENCHMARK(ScanNowButton)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<PanelRig>(argc, argv); }
