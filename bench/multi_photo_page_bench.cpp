// The multi-photo page of the center in a right-side sheet of the program's
// main window, the simulator's default page on the glass at USB. Once, as
// the center does before the page's action: a preview of the glass (the
// preview task), kept by the settings holder, and the page's photo query
// on it; the main window keeps the rectangles the page posts and hands
// them back, in inches, when the action asks for them.
// "ActionButton" times from the action button's click (its BN_CLICKED
// reaching the page) until the click returns: the page asks for the
// rectangles, makes and runs the multi-photo task, which scans the glass
// once through the scan core, cuts one JPEG file per rectangle and moves
// each into the folder; the last file is closed when the click returns
// (counter files: files per scan). The folder is emptied outside the
// timing. "RawScan" in the same run is the scan core's AcquireImage of the
// whole glass at the page's 200 dots per inch in colour, the raw scan of
// that glass. Read the button against it.
//
// Run in a fresh root (scripts/bench sets PNQT_ROOT).
#include "bench/CenterRig.h"
#include "bench/FlatbedDevice.h"
#include "bench/ScanCoreObjects.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/MultiPhotoPage.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/PreviewTask.h"
#include "ui/util/CRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kFolder[] = "C:\\Bench\\Photos";
constexpr UINT kSetRects = 1527, kGetRects = 1528;

// The program's main window: keeps the photo rectangles the page posts
// (preview pixels, rows from the bottom) and answers the page's request for
// them in inches, as the main dialog's preview control does.
class MainWindow : public CWnd {
 public:
  std::vector<RECT> rects;
  float dpi = 75;
  LONG rows = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kSetRects) {
      auto* block = reinterpret_cast<RECT*>(lParam);
      rects.assign(block, block + wParam);
      GlobalFree(block);
      return 0;
    }
    if (message == kGetRects) {
      if (rects.empty()) return 1;
      auto* block = static_cast<FRECT*>(GlobalAlloc(GMEM_FIXED, rects.size() * sizeof(FRECT)));
      for (std::size_t i = 0; i < rects.size(); ++i)
        block[i] = FRECT{rects[i].left / dpi, (rows - rects[i].top) / dpi, rects[i].right / dpi,
                         (rows - rects[i].bottom) / dpi};
      *reinterpret_cast<int*>(wParam) = static_cast<int>(rects.size());
      *reinterpret_cast<FRECT**>(lParam) = block;
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Sheet : public CPropertySheet, public AIORSSheetLink {
 public:
  int backs = 0;
  void GoBack() override { ++backs; }
};

void emptyFolder() {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((std::string(kFolder) + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      DeleteFileA((std::string(kFolder) + "\\" + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

std::size_t filesInFolder() {
  std::size_t count = 0;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((std::string(kFolder) + "\\IMAGE*.JPG").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do ++count;
  while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

struct PageRig {
  PageRig() {
    platform::setRootSetting("codepage", "936");
    ok = bench::flatbedDevice().started;
    CreateDirectoryA(kFolder, nullptr);
    char folder[260] = {};
    std::strcpy(folder, kFolder);
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("MultiPhotoPath", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
    GetDevModeHolder().SetScanDeviceName(CString(bench::kFlatbedDevice));
    resources = LoadLibraryExA(bench::centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ok = ok && resources && InitControlsDLL() != 0;
    if (!ok) return;
    AfxSetResourceHandle(resources);
    ok = main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 640), nullptr, 0) != FALSE;
    program.m_pMainWnd = &main;
    sheet.AddPage(&mainPage);
    sheet.AddPage(&page);
    ok = ok && sheet.Create(&main, WS_CHILD | WS_VISIBLE) && sheet.SetActivePage(&page);
    if (!ok) return;
    page.OnPageShown();
    // Saved as they come, without the picture dialog.
    page.m_optionBox.SetCheck(BST_UNCHECKED);
    // The preview of the glass and the page's photo query on it.
    HWND window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 200, 275, nullptr, nullptr, nullptr, nullptr);
    CAIOReturn preview;
    {
      PreviewTask task;
      task.SetTaskParams(CWnd::FromHandle(window), SC_COLOR_RGB, 0, 60, bench::kFlatbedDevice);
      ok = task.DoTask(&preview) == AIO_TASK_SUCCESS;
    }
    DestroyWindow(window);
    ok = ok && GetDevModeHolder().SetPreviewResult(preview);
    if (preview.GetDIB()) GlobalFree(static_cast<HGLOBAL>(preview.GetDIB()));
    if (!ok) return;
    main.dpi = static_cast<float>(GetDevModeHolder().GetPreviewResolution());
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(GetDevModeHolder().GetPreviewImage()));
    main.rows = header ? std::abs(header->biHeight) : 0;
    GlobalUnlock(GetDevModeHolder().GetPreviewImage());
    page.OnPreviewDone();
    pump();
    ok = !main.rects.empty();
  }
  ~PageRig() {
    if (sheet.m_hWnd) sheet.DestroyWindow();
    if (main.m_hWnd) main.DestroyWindow();
    program.m_pMainWnd = nullptr;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    if (resources) FreeLibrary(resources);
  }
  PageRig(const PageRig&) = delete;
  PageRig& operator=(const PageRig&) = delete;
  void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  // The action button's click: the scan and the files are done when it returns.
  void pressAction() {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(MultiPhotoPage::kAction, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.m_actionButton.m_hWnd));
  }
  bool ok = false;
  HMODULE resources = nullptr;
  CWinThread program;
  MainWindow main;
  Sheet sheet;
  MainRightSidePage mainPage;
  MultiPhotoPage page;
};

PageRig& rig() { return bench::theRig<PageRig>(); }

void ActionButton(benchmark::State& state) {
  PageRig& r = rig();
  if (!r.ok) return state.SkipWithError("set-up failed: the preview found no photos");
  emptyFolder();
  std::size_t files = 0;
  for (auto _ : state) {
    r.pressAction();
    state.PauseTiming();
    r.pump();
    files = filesInFolder();
    emptyFolder();
    state.ResumeTiming();
    if (files != r.main.rects.size() || r.sheet.backs != 0) {
      state.SkipWithError("the scan did not give one file per photo");
      break;
    }
  }
  state.counters["files"] = static_cast<double>(files);
}

void RawScan(benchmark::State& state) {
  if (!rig().ok) return state.SkipWithError("set-up failed");
  bench::timeRawScans(state, MultiPhotoPage::kWholeGlass, 200);
}

BENCHMARK(ActionButton)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<PageRig>(argc, argv); }
