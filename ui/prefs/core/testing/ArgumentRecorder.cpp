// A stand-in for the outside status program: writes each argument it was
// given on a line of its own to "arguments.log" in the root, a blank line
// after the last, and releases the semaphore "PrefsArgumentRecorder" so that
// a test can wait for it.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

#include <fstream>

int main(int argc, char** argv) {
  {
    std::ofstream log(platform::rootPath() + "/arguments.log", std::ios::app);
    for (int i = 1; i < argc; ++i) log << argv[i] << "\n";
    log << "\n";
  }
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PrefsArgumentRecorder");
  if (ran) {
    ReleaseSemaphore(ran, 1, nullptr);
    CloseHandle(ran);
  }
  return 0;
}
