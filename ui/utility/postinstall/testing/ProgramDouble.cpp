// A stand-in for the programs the post-install wizard starts. Each run adds
// one line to "program-runs.log" in the root: the program as it was
// started, then each argument, separated by tabs. With the root's setting
// "programs.hold" at 1 it then waits, at most 20 s, for the event
// "PostInstallProgramsRelease" before it ends, so that a test can look at
// the wizard while a program runs. The semaphore "PostInstallProgramRuns"
// is released once per run.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

#include <fstream>
#include <string>

int main() {
  const std::vector<std::string> words = platform::splitCommandLine(GetCommandLineA());
  {
    std::ofstream log(platform::rootPath() + "/program-runs.log", std::ios::app);
    for (std::size_t i = 0; i < words.size(); ++i) log << (i ? "\t" : "") << words[i];
    log << "\n";
  }
  if (HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns")) {
    ReleaseSemaphore(ran, 1, nullptr);
    CloseHandle(ran);
  }
  if (platform::rootSetting("programs.hold") == "1") {
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
    if (release) {
      WaitForSingleObject(release, 20000);
      CloseHandle(release);
    }
  }
  return 0;
}
