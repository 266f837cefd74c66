/*
 * Builds the help file's full path once, hands it to a separately started viewer process, and
 * reuses it for the fallback call.
 */
#include "driver/common/DriverHelp.h"

#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

#include <cstdio>

namespace driver {

void ShowHelpInUserSession(HWND window, const std::string& helpFile, DWORD topic) {
  const std::string path = DriverFolder() + helpFile;
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  char command[1024];
  // Topic 1200 becomes -n1200, the same number the fallback passes as HELP_CONTEXT.
  std::snprintf(command, sizeof command, "%s\\winhlp32.exe -n%u -wmain2 %s", windows, topic, path.c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr,
                     nullptr, &startup, &process)) {
    // Closing both handles leaves the viewer running; keeping them would leak two per call.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return;
  }
  WinHelpA(window, path.c_str(), HELP_CONTEXT, topic);
}

}  // namespace driver
