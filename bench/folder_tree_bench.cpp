// The file view's folder tree pane from its first show to the filled tree,
// opened down to the last of 2,000 folders of one folder (the start folder
// of the center's key): the pane made, its tree made and filled by its
// worker, whose every step the pane's thread handles, the 2,000 folders
// read, named, given their icons and sorted. Beside it in the same run, the
// raw baseline: a plain walk of the same folders (each one found and its
// attributes read).
#include "center/app/pages/FilePreviewPage.h"
#include "center/app/panels/FolderTreePane.h"
#include "center/controls/QZTreeCtrl.h"
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kFolders = 2000;
constexpr const char* kTop = "C:\\Tree";
constexpr UINT kMsgGetLeftPage = 1541;

std::string folderName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "\\f%04d", index);
  return kTop + std::string(name);
}

// The folders and the center's start folder, once for the run.
bool foldersMade() {
  static const bool made = [] {
    if (!CreateDirectoryA(kTop, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    for (int i = 0; i < kFolders; ++i)
      if (!CreateDirectoryA(folderName(i).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    try {
      CRegistry registry;
      registry.InitMode(CRegistry::MODE_PRODUCT);
      DWORD disposition = 0;
      registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
      const std::string last = folderName(kFolders - 1);
      registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(last.c_str()), static_cast<DWORD>(last.size() + 1),
                     REG_SZ);
    } catch (CRegistryException* error) {
      error->Delete();
      return false;
    }
    return true;
  }();
  return made;
}

std::string centerResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
}

// The main window as the pane asks it: the file preview page (no window:
// the tree starts at the center's start folder).
class MainWindow : public CWnd {
 public:
  FilePreviewPage page;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgGetLeftPage && wParam == 3) return reinterpret_cast<LRESULT>(&page);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Runs this thread's messages (the worker's steps among them) until the
// pane is filled; false after a minute.
bool pumpUntilFilled(CFolderTreePane& pane) {
  const DWORD start = GetTickCount();
  while (!pane.IsPopulated()) {
    if (GetTickCount() - start > 60000) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return true;
}

void FolderTreePaneFirstShowToTheFilledTree(benchmark::State& state) {
  if (!foldersMade()) return state.SkipWithError("the folders could not be made");
  HMODULE resources = LoadLibraryExA(centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) return state.SkipWithError("pnqtaior.dll not loaded");
  AfxSetResourceHandle(resources);
  MainWindow main;
  CWinThread program;
  if (!main.CreateEx(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0)) {
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(resources);
    return state.SkipWithError("no main window");
  }
  program.m_pMainWnd = &main;
  bool filled = true;
  UINT items = 0;
  for (auto _ : state) {
    CFolderTreePane pane;
    if (!pane.Create(CFolderTreePane::kTemplate, &main)) {
      filled = false;
      break;
    }
    pane.ShowWindow(SW_SHOW);
    filled = pumpUntilFilled(pane) && filled;
    state.PauseTiming();
    if (pane.GetTree()) items = pane.GetTree()->GetCount();
    pane.DestroyWindow();
    state.ResumeTiming();
  }
  program.m_pMainWnd = nullptr;
  main.DestroyWindow();
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(resources);
  if (!filled) return state.SkipWithError("the tree was not filled");
  if (items < static_cast<UINT>(kFolders)) return state.SkipWithError("the tree does not hold the folders");
  state.counters["items"] = items;
}
BENCHMARK(FolderTreePaneFirstShowToTheFilledTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainWalkOfTheSameFolders(benchmark::State& state) {
  if (!foldersMade()) return state.SkipWithError("the folders could not be made");
  int found = 0;
  for (auto _ : state) {
    found = 0;
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA((std::string(kTop) + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) break;
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const DWORD attributes = GetFileAttributesA((std::string(kTop) + "\\" + name).c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ++found;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  if (found != kFolders) return state.SkipWithError("the walk did not find the folders");
  state.counters["folders"] = found;
}
BENCHMARK(PlainWalkOfTheSameFolders)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
