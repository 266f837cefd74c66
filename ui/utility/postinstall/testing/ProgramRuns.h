// What the tests see of the programs the utility library starts: the
// program double installed under a program's Windows path, and the runs it
// recorded ("program|argument|...", oldest first).
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"

#include <fstream>
#include <string>
#include <vector>

namespace postinstall::testing {

// A program of the root's C drive that the program double stands in for.
inline bool InstallProgram(const std::string& windowsPath, const std::string& name) {
  for (std::size_t at = windowsPath.find('\\', 3); at != std::string::npos; at = windowsPath.find('\\', at + 1))
    ::CreateDirectoryA(windowsPath.substr(0, at).c_str(), nullptr);
  return platform::testing::writeText(windowsPath, "x") &&
         platform::registerProgram(name, platform::testing::programFolder() + "/postinstall_program_double");
}

inline std::vector<std::string> ProgramRuns() {
  std::vector<std::string> runs;
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  for (std::string line; std::getline(log, line);) {
    for (char& c : line)
      if (c == '\t') c = '|';
    runs.push_back(line);
  }
  return runs;
}

// The runs of the program double as they happen: made before the program
// starts, it is told of each run once its line is recorded.
class ProgramRunSignal {
 public:
  ProgramRunSignal() : handle_(CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns")) {}
  ~ProgramRunSignal() {
    if (handle_) CloseHandle(handle_);
  }
  ProgramRunSignal(const ProgramRunSignal&) = delete;
  ProgramRunSignal& operator=(const ProgramRunSignal&) = delete;
  // Waits (at most 10 s) for the next run.
  bool WaitForRun() const { return handle_ && WaitForSingleObject(handle_, 10000) == WAIT_OBJECT_0; }

 private:
  HANDLE handle_;
};

}  // namespace postinstall::testing
