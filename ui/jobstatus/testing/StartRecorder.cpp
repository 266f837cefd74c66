// A stand-in for the status alert program that records how it was started:
// the path it was started by and each argument, a line each, a blank line
// after the last, appended to "started.log" in the root. It then releases
// the semaphore "JobStatusStartRecorder" so that a test can wait for it.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

#include <fstream>
#include <string>

int main() {
  {
    std::ofstream log(platform::rootPath() + "/started.log", std::ios::app);
    for (const std::string& part : platform::splitCommandLine(GetCommandLineA())) log << part << "\n";
    log << "\n";
  }
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "JobStatusStartRecorder");
  if (ran) {
    ReleaseSemaphore(ran, 1, nullptr);
    CloseHandle(ran);
  }
  return 0;
}
