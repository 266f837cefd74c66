// A stand-in for the outside programs the utility's settings start (web
// update, network configuration, install helper): appends the command line
// it was given and then each argument, one a line, and a blank line to
// "programs.log" in the root; releases the semaphore
// "UtilityProgramRecorder" so that a test can wait for it; ends with the
// root setting "recorder-exit" as its exit code (0 when unset).
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  {
    std::ofstream log(platform::rootPath() + "/programs.log", std::ios::app);
    log << GetCommandLineA() << "\n";
    for (int i = 1; i < argc; ++i) log << argv[i] << "\n";
    log << "\n";
  }
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "UtilityProgramRecorder");
  if (ran) {
    ReleaseSemaphore(ran, 1, nullptr);
    CloseHandle(ran);
  }
  return std::atoi(platform::rootSetting("recorder-exit", "0").c_str());
}
