#include "driver/ui/events/InstallPrograms.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <vector>

namespace driver::ui {
namespace {

// Messages of the calling thread (the spooler's) keep flowing while it
// waits, as a window it owns would otherwise stop answering.
bool waitDispatching(HANDLE process) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= kProgramWaitMilliseconds) return false;
    const DWORD result = MsgWaitForMultipleObjects(1, &process, FALSE, kProgramWaitMilliseconds - elapsed, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1) return false;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

}  // namespace

ProgramRun RunProgram(const std::string& path, const std::string& arguments, bool wait, bool hidden) {
  ProgramRun run;
  std::string commandLine = path.find(' ') != std::string::npos ? "\"" + path + "\"" : path;
  if (!arguments.empty()) commandLine += " " + arguments;
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(hidden ? SW_HIDE : SW_SHOWNA);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS | NORMAL_PRIORITY_CLASS,
                      nullptr, nullptr, &startup, &process)) {
    run.error = GetLastError();
    return run;
  }
  run.started = true;
  if (wait) run.ended = waitDispatching(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace driver::ui
