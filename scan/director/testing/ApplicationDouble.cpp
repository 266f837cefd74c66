// A stand-in for the application a scan is sent to. Each run adds one line
// to "application-runs.log" in the root: the command line's arguments as
// the program received them, separated by tabs, then the size of the file
// named by its last argument as the program found it (-1: none). The
// semaphore "ScanApplicationRuns" is released once per run.
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

#include <fstream>
#include <string>
#include <vector>

int main() {
  const std::vector<std::string> words = platform::splitCommandLine(GetCommandLineA());
  long long size = -1;
  if (words.size() > 1) {
    HANDLE file = CreateFileA(words.back().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      size = GetFileSize(file, nullptr);
      CloseHandle(file);
    }
  }
  {
    std::ofstream log(platform::rootPath() + "/application-runs.log", std::ios::app);
    for (const std::string& word : words) log << word << "\t";
    log << size << "\n";
  }
  if (HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns")) {
    ReleaseSemaphore(ran, 1, nullptr);
    CloseHandle(ran);
  }
  return 0;
}
