// E-mail on the center's e-mail page: the page in the scan view with a
// colour photo at its best quality, the main window giving a 4 x 6 inch area
// of the simulator's glass (its default page) on USB, the layer's mail
// client as the user's e-mail program. "EmailButton" times from the
// button's click (its BN_CLICKED reaching the page) until the message is in
// the root's outbox: the page asks for the area, builds the task
// framework's e-mail task (the person saves the attachment under the name
// the task dialogs' save dialog offers, at once), the scan core scans the area,
// the data director writes the JPEG and the mail client writes the MIME
// message with it. "RawScan" in the same run is the scan core's
// AcquireImage of the same area at the resolution the e-mail scanned at and
// in colour (the same bytes, no task, no file, no message). Read the button
// against the raw scan.
//
// The attachment dialog comes from the task dialogs library beside the
// framework: the real one is answered by a hook of this thread, the tests'
// scripted double answers itself. Run in a fresh root (scripts/bench sets
// PNQT_ROOT). At the end the communication server is stopped.
#include "bench/CenterRig.h"
#include "bench/FlatbedDevice.h"
#include "bench/ScanCoreObjects.h"
#include "center/app/pages/EmailPage.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/tasks/AIOTaskTypes.h"
#include "platform/mapi/mapi.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr AIO_SCAN_AREA kArea{0.5f, 0.5f, 4.0f, 6.0f, 0};
constexpr int kActionButton = 1011, kBestQuality = 3;
// The attachment dialog's Save (the task dialogs library's save dialog).
constexpr int kSaveButton = 16021;

// The person saves the attachment under the name it offers as soon as its
// dialog comes up.
LRESULT CALLBACK answerAttachmentDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (HWND save = ::GetDlgItem(window, kSaveButton))
      ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED), reinterpret_cast<LPARAM>(save));
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct PageRig {
  PageRig() {
    ok = bench::flatbedDevice().started;
    GetDevModeHolder().SetScanDeviceName(CString(bench::kFlatbedDevice));
    // The layer's mail client as Windows' default e-mail program.
    platform::mapi::registerMailClient();
    HKEY key = nullptr;
    const char name[] = "Outbox Mail";
    ok = ok && RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &key, nullptr) == ERROR_SUCCESS;
    if (key) {
      RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof name);
      RegCloseKey(key);
    }
    hook = SetWindowsHookExA(WH_CBT, &answerAttachmentDialog, nullptr, GetCurrentThreadId());
    resources = LoadLibraryExA(bench::centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ok = ok && hook && resources && InitControlsDLL() != 0;
    if (!ok) return;
    AfxSetResourceHandle(resources);
    ok = main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 480), nullptr, 0) != FALSE;
    program.m_pMainWnd = &main;
    sheet.AddPage(&page);
    ok = ok && sheet.Create(&main, WS_CHILD | WS_VISIBLE) != FALSE && page.m_hWnd;
    if (!ok) return;
    page.OnPageShown();
    page.m_intentList.SetCurIntent(AIO_SCAN_COLOR_PHOTO);
    page.m_qualityList.SetCurSel(kBestQuality);
    ok = pressEmail();
    const auto scans = bench::flatbedDevice().device->flatbedScans();
    ok = ok && !scans.empty();
    if (ok) dpi = scans.back().xDpi;
  }
  ~PageRig() {
    if (sheet.m_hWnd) sheet.DestroyWindow();
    if (main.m_hWnd) main.DestroyWindow();
    program.m_pMainWnd = nullptr;
    if (hook) UnhookWindowsHookEx(hook);
    AfxSetResourceHandle(AfxGetInstanceHandle());
    if (resources) FreeLibrary(resources);
  }
  PageRig(const PageRig&) = delete;
  PageRig& operator=(const PageRig&) = delete;

  // The button's click: the e-mail is sent before it returns, and its result
  // is posted to the main window. True when it succeeded with one message
  // more in the outbox.
  bool pressEmail() {
    const std::size_t before = platform::mapi::outbox().size();
    const int results = main.results;
    page.SendMessage(WM_COMMAND, MAKEWPARAM(kActionButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.m_actionButton.m_hWnd));
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    return main.results == results + 1 && main.lastResult == AIO_TASK_SUCCESS &&
           platform::mapi::outbox().size() == before + 1;
  }

  void stop() { com_testing::runProgram("PNQTcoms -suspend"); }

  bool ok = false;
  HHOOK hook = nullptr;
  HMODULE resources = nullptr;
  CWinThread program;
  bench::AreaMainWindow main{kArea};
  CPropertySheet sheet;
  EmailPage page;
  int dpi = 0;
};

PageRig& rig() { return bench::theRig<PageRig>(); }

std::int64_t areaBytes(int dpi) {
  return static_cast<std::int64_t>(kArea.width * dpi) * static_cast<std::int64_t>(kArea.height * dpi) * 3;
}

void EmailButton(benchmark::State& state) {
  PageRig& r = rig();
  if (!r.ok) {
    state.SkipWithError(
        "set-up failed: no first e-mail reached the outbox (is a task dialogs library beside the framework?)");
    return;
  }
  for (auto _ : state) {
    if (!r.pressEmail()) {
      state.SkipWithError("the e-mail did not reach the outbox");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * areaBytes(r.dpi));
  state.counters["dpi"] = r.dpi;
}

void RawScan(benchmark::State& state) {
  PageRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  bench::timeRawScans(state, kArea, r.dpi);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * areaBytes(r.dpi));
  state.counters["dpi"] = r.dpi;
}

BENCHMARK(EmailButton)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<PageRig>(argc, argv); }
