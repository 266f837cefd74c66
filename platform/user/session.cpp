// Help requests and the end of the session: recorded under the root, since
// nothing here shows help or ends a session; the system's power and
// session broadcasts, delivered when a test stands in for the system.
#include "platform/user/user.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void append(const char* name, const std::string& line) {
  const std::string folder = platform::rootPath() + "/user";
  ::mkdir(folder.c_str(), 0700);
  std::ofstream log(folder + "/" + name, std::ios::app);
  log << line << '\n';
}

}  // namespace

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  std::string file = helpFile && !IS_INTRESOURCE(helpFile) ? helpFile : "";
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "\t%u\t%llu", command, static_cast<unsigned long long>(data));
  // A text of HELP_KEY travels as the text itself.
  std::string tail = numbers;
  if (command == HELP_KEY && data) tail = "\t" + std::to_string(command) + "\t" + reinterpret_cast<const char*>(data);
  append("help.log", file + tail);
  return TRUE;
}

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  char line[64];
  std::snprintf(line, sizeof line, "0x%08X\t0x%08X", flags, reason);
  append("session.log", line);
  return TRUE;
}

int platform::user::sendSystemBroadcast(DWORD processId, UINT message, WPARAM wParam, LPARAM lParam,
                                        DWORD milliseconds) {
  if (message != WM_POWERBROADCAST && message != WM_QUERYENDSESSION && message != WM_ENDSESSION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The windows are collected first: a procedure may make or destroy
  // windows while it handles the broadcast.
  std::vector<HWND> targets;
  struct Walk {
    DWORD processId;
    std::vector<HWND>* targets;
  } walk{processId, &targets};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* w = reinterpret_cast<Walk*>(parameter);
        DWORD owner = 0;
        if (w->processId == 0 || (GetWindowThreadProcessId(window, &owner) != 0 && owner == w->processId))
          w->targets->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  int handled = 0;
  for (HWND window : targets) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &result)) ++handled;
  }
  if (targets.empty()) SetLastError(ERROR_NOT_FOUND);
  return handled;
}
