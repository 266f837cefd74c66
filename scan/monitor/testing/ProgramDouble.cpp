// A stand-in for the programs the device monitor starts (the center, the
// status host, the photo printing program): each run adds one line to
// "monitor-programs.log" in the root: its command line as it was given and
// its current folder, separated by a tab.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

#include <fstream>

int main() {
  char folder[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  {
    std::ofstream log(platform::rootPath() + "/monitor-programs.log", std::ios::app);
    log << GetCommandLineA() << '\t' << folder << '\n';
  }
  return 0;
}
