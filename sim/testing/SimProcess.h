// pnqtsim in a process of its own for the simulator's program tests.
#pragma once

#include "platform/kernel/kernel.h"

#include <csignal>
#include <string>

namespace sim::testing {

// Started with CreateProcessA; killed if a test leaves it running.
struct SimProcess {
  explicit SimProcess(std::string arguments) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "pnqtsim " + arguments;
    started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  }
  ~SimProcess() {
    if (!started) return;
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
      ::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
      WaitForSingleObject(info.hProcess, INFINITE);
    }
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  // The exit code once it ends within `milliseconds`; STILL_ACTIVE otherwise.
  DWORD exitCode(DWORD milliseconds = 20000) const {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    return code;
  }

  bool started = false;
  PROCESS_INFORMATION info{};
};

}  // namespace sim::testing
