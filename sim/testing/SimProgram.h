// The device simulator pnqtsim in a process of its own, for the transports'
// end-to-end tests whose device must be able to die with its process: started
// with its first commands (it inherits the test's root), waited for through its
// ready event and driven through its control socket. The destructor quits a
// program still running and waits for it; one that does not end in time is
// killed, never left running.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "sim/Script.h"

namespace sim::testing {

class SimProgram {
 public:
  static constexpr DWORD kWait = 20000;

  // `name` names the control socket; the ready event is `name` + "-ready".
  SimProgram(const std::string& name, const std::vector<std::string>& commands) {
    const std::string readyName = name + "-ready";
    ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    if (!ready) {
      ADD_FAILURE() << "CreateEventA " << GetLastError();
      return;
    }
    std::string line = "pnqtsim --control " + name + " --ready " + readyName;
    for (const std::string& command : commands) line += " -c \"" + command + "\"";
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
      ADD_FAILURE() << "CreateProcessA " << GetLastError();
      return;
    }
    running = true;
    if (WaitForSingleObject(ready, kWait) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "pnqtsim did not get ready";
      return;
    }
    connected = control.connect(name);
    EXPECT_TRUE(connected) << "control socket " << name;
  }

  ~SimProgram() {
    if (running) {
      if (connected) control.command("quit");
      if (WaitForSingleObject(process.hProcess, kWait) == WAIT_OBJECT_0) {
        running = false;
      } else {
        ADD_FAILURE() << "pnqtsim did not quit";
        kill();
      }
    }
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    if (ready) CloseHandle(ready);
  }

  SimProgram(const SimProgram&) = delete;
  SimProgram& operator=(const SimProgram&) = delete;

  bool isReady() const { return running && connected; }

  // One command; its reply line ("ok ...", "error ...").
  std::string command(const std::string& line) { return control.command(line); }

  // Ends the program at once, as a crash would (it unplugs nothing and says
  // nothing), and waits for it to be gone.
  bool kill() {
    if (!running) return true;
    ::kill(static_cast<pid_t>(process.dwProcessId), SIGKILL);
    running = WaitForSingleObject(process.hProcess, kWait) != WAIT_OBJECT_0;
    return !running;
  }

 private:
  HANDLE ready = nullptr;
  PROCESS_INFORMATION process{};
  sim::ControlClient control;
  bool running = false;
  bool connected = false;
};

}  // namespace sim::testing
