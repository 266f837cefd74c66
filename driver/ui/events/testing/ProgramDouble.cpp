// A program of the printer installation, for the tests: appends its
// command line to "programs.log" in the root, exits with 1 when the root
// setting "programfail" occurs in its command line (else 0), and releases
// the semaphore "EventsProgramDouble" so that a test can wait for the
// programs it did not wait for.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

#include <fstream>
#include <string>

int main() {
  const std::string commandLine = GetCommandLineA();
  {
    std::ofstream log(platform::rootPath() + "/programs.log", std::ios::app);
    log << commandLine << "\n";
  }
  const std::string fail = platform::rootSetting("programfail");
  const int exitCode = !fail.empty() && commandLine.find(fail) != std::string::npos ? 1 : 0;
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 1000, "EventsProgramDouble");
  if (ran) {
    ReleaseSemaphore(ran, 1, nullptr);
    CloseHandle(ran);
  }
  return exitCode;
}
