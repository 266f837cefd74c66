// Copy Now on the center's copy panel: the panel set to copy a 4 x 6 inch
// original of the simulator's glass (its default page) on USB in colour at
// the fast quality onto an A6 page of the system's driver in draft.
// "CopyNowButton" times from the button's click (its BN_CLICKED reaching
// the panel) until the device has the job's last byte: the panel builds
// the job's settings and DEVMODE and runs the task framework's copy task,
// the scan core scans the area, the data director prints it on the
// printer of the driver, and the spooler process despools it through the
// port monitor, the client library and the server into the same device
// (counter job_bytes: what the device received per copy).
// "RawScan" in the same run is the scan core's AcquireImage of the same
// area at the copy's resolution and colour; "RawPrint" writes as many
// bytes as a copy's job straight into the printer's write pipe of the
// simulator until the device has them. Read the button against the sum of
// the two.
//
// Run in a fresh root (scripts/bench sets PNQT_ROOT). At the end the spooler
// process and the communication server it started are stopped.
#include "bench/CenterRig.h"
#include "bench/FlatbedDevice.h"
#include "bench/RawPrintPipe.h"
#include "bench/ScanCoreObjects.h"
#include "center/app/panels/CopyToControlDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "scan/core/ScanCore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kBound = 120000;
constexpr UINT kFourBySix = 7;  // the original size list's 4 x 6 inches

// The program's main window, which answers none of the panel's questions
// (not the file view; no selection of its own).
class MainWindow : public CWnd {};

// The device of the scan benchmarks as the port of the system's monitor, a
// printer of the system's driver on it bearing the device's name, and the
// copy panel of the center's main page set up as a person would, with the
// printer's DEVMODE and the device in the settings holder.
struct PanelRig {
  PanelRig() {
    // The controls' texts are Chinese (PRC).
    platform::setRootSetting("codepage", "936");
    ok = com_testing::registerServer() && com_testing::useUsbTransport();
    QmxSettings settings;
    ok = ok && settings.setString("Runtime", "DefaultModelName", "Test_Model", 0) &&
         settings.setLong("Settings\\", "TeojInterval", 10, 0);
    ok = ok && bench::flatbedDevice().started;
    MONITOR_INFO_2A monitor{const_cast<LPSTR>("Copy Model Port"), nullptr, const_cast<LPSTR>("PNQTlmpm.dll")};
    ok = ok && AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor));
    ok = ok && driver::testing::InstallDriverPrinter(bench::kFlatbedDevice, bench::kFlatbedDevice);
    const driver::NarrowDriverDevmode devmode =
        driver::testing::Narrowed(driver::testing::SmallPageDevmode(driver::testing::kDriverName));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof devmode);
    std::memcpy(GlobalLock(block), &devmode, sizeof devmode);
    GlobalUnlock(block);
    GetDevModeHolder().SetPrinterDevMode(block);
    GetDevModeHolder().SetScanDeviceName(CString(bench::kFlatbedDevice));

    resources = LoadLibraryExA(bench::centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ok = ok && resources && InitControlsDLL() != 0;
    if (!ok) return;
    AfxSetResourceHandle(resources);
    ok = main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 440), nullptr, 0) != FALSE;
    program.m_pMainWnd = &main;
    ok = ok && panel.Create(CopyToControlDlg::kTemplate, &main) != FALSE;
    if (!ok) return;
    CRect expanded;
    panel.GetWindowRect(&expanded);
    panel.Init(CRect(0, 0, expanded.Width(), 26), CRect(0, 0, expanded.Width(), 146), CRect(CPoint(0, 0), expanded.Size()));
    panel.SetPanelMode(1);
    panel.SetPanelSize(1);
    // A colour document of 4 x 6 inches, fast.
    panel.m_contentType.SetCurSel(0);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CopyToControlDlg::kContentType, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(panel.m_contentType.m_hWnd));
    panel.m_originalSize.SetCurSelScanSize(kFourBySix);
    click(CopyToControlDlg::kQuality1);
    int intent = 0, colour = 0, brightness = 0, level = 0;
    panel.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
    // One copy first: how many bytes a copy's job takes.
    const std::size_t before = received();
    pressCopyNow();
    jobBytes = received() - before;
    ok = jobBytes > 0 && receivedAll(before + jobBytes);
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
  // The copy button's click: the job runs before it returns, and its result
  // is posted to the main window.
  void pressCopyNow() {
    click(CopyToControlDlg::kCopyButton);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  std::size_t received() const { return bench::flatbedDevice().device->count("printBytes"); }

  bool receivedAll(std::size_t total) const {
    return bench::flatbedDevice().device->waitUntil(
        [total](const sim::SimDevice& d) { return d.count("printBytes") >= total; }, std::chrono::milliseconds(kBound));
  }

  void stop() {
    platform::spooler::stopSpooler(kBound);
    com_testing::runProgram("PNQTcoms -suspend");
  }

  bool ok = false;
  HMODULE resources = nullptr;
  CWinThread program;
  MainWindow main;
  CopyToControlDlg panel;
  AIO_SCAN_AREA area{};
  int resolution = 0;
  std::size_t jobBytes = 0;
};

PanelRig& rig() { return bench::theRig<PanelRig>(); }

void CopyNowButton(benchmark::State& state) {
  PanelRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed: no first copy reached the device");
    return;
  }
  for (auto _ : state) {
    const std::size_t before = r.received();
    // The device's last byte, seen on a thread of its own while the click runs.
    bool whole = false;
    std::thread watcher([&] { whole = r.receivedAll(before + r.jobBytes); });
    r.pressCopyNow();
    watcher.join();
    if (!whole) {
      state.SkipWithError("the device did not receive the job");
      break;
    }
  }
  state.counters["job_bytes"] = static_cast<double>(r.jobBytes);
}

void RawScan(benchmark::State& state) {
  PanelRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  bench::timeRawScans(state, r.area, r.resolution);
  state.counters["dpi"] = r.resolution;
}

void RawPrint(benchmark::State& state) {
  PanelRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string path = bench::flatbedDevice().device->path(sim::InterfaceKind::Printer) + "\\PIPE00";
  bench::timeRawPrintJobs(
      state, path, r.jobBytes, [&] { return r.received(); }, [&](std::size_t count) { return r.receivedAll(count); });
}

BENCHMARK(CopyNowButton)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<PanelRig>(argc, argv); }
