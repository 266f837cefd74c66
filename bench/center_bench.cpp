// The application list's search of the fixed drives: CreateAppList with the
// demo edition's QCTR_APP.INI beside the program, over the root's drive C
// and a drive D of 20,000 files in 2,000 folders, beside the raw baseline of
// the same run, a plain depth-first walk of the same drives through the
// same find calls (every entry listed, nothing compared or stored).
#include "center/util/AppMgr.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTopFolders = 20;
constexpr int kFoldersEach = 100;  // 2,000 folders below the top ones
constexpr int kFilesEach = 10;     // 20,000 files

// Made once per run, on the host side of the root for speed.
bool treeMade() {
  static const bool made = [] {
    const std::filesystem::path drive = platform::rootPath() + "/drive_d";
    std::error_code error;
    for (int top = 0; top < kTopFolders; ++top)
      for (int folder = 0; folder < kFoldersEach; ++folder) {
        const auto path = drive / ("dir" + std::to_string(top)) / ("sub" + std::to_string(folder));
        std::filesystem::create_directories(path, error);
        if (error) return false;
        for (int file = 0; file < kFilesEach; ++file) std::ofstream(path / ("file" + std::to_string(file) + ".dat"));
      }
    // What the demo's list names, for it to find: one copy where only a
    // system folder's counts, one that it takes.
    std::ofstream(drive / "dir7" / "sub42" / "wordpad.exe") << "MZ";
    char windows[MAX_PATH] = {};  // made on first use
    GetWindowsDirectoryA(windows, sizeof windows);
    HANDLE file = CreateFileA((std::string(windows) + "\\wordpad.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  }();
  return made;
}

long walk(const std::string& root) {
  long entries = 0;
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string folder = pending.back();
    pending.pop_back();
    WIN32_FIND_DATAA entry{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      ++entries;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        pending.push_back(folder + "\\" + name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  return entries;
}

void PlainWalkOfTheFixedDrives(benchmark::State& state) {
  if (!treeMade()) return state.SkipWithError("the tree could not be made");
  long entries = 0;
  for (auto _ : state) {
    entries = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string root = std::string(1, letter) + ":";
      if (GetDriveTypeA((root + "\\").c_str()) == DRIVE_FIXED) entries += walk(root);
    }
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(PlainWalkOfTheFixedDrives)->Unit(benchmark::kMillisecond);

void CreateAppListOverTheFixedDrives(benchmark::State& state) {
  if (!treeMade()) return state.SkipWithError("the tree could not be made");
  int found = 0;
  for (auto _ : state) {
    CAppMgr manager;
    found = manager.CreateAppList(0);
    benchmark::DoNotOptimize(found);
  }
  if (found < 1) state.SkipWithError("the demo's list found nothing");
  state.counters["applications"] = found;
}
BENCHMARK(CreateAppListOverTheFixedDrives)->Unit(benchmark::kMillisecond);

}  // namespace
