// Job-status messages and help. The help program is started as the user of
// this session (the layer has one user); "as the console user" of the
// system this stands in for needs no token here.
#include "driver/render/JobStatus.h"

#include "driver/render/Settings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstdio>

namespace driver {

void PostJobStatus(const DEVICE& device, UINT message, LPARAM lParam) {
  if (!device.hwndJobStatus) return;
  if (message == kJobStatusStart)
    PostMessageA(device.hwndJobStatus, message, 0, 20);
  else if (message == kJobStatusProgress)
    PostMessageA(device.hwndJobStatus, message, 0, lParam);
}

int OsVersionClass() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return 4;
  if (version.dwPlatformId == 1) return 1;
  if (version.dwMajorVersion == 5 && version.dwMinorVersion == 0) return 3;
  if (version.dwMajorVersion == 5 && version.dwMinorVersion == 1) return 2;
  return 4;
}

int CopyWideBounded(char16_t* destination, const char16_t* source, std::size_t count) {
  if (!destination || count == 0) return 0;
  std::size_t i = 0;
  for (; source && i + 1 < count && source[i]; ++i) destination[i] = source[i];
  for (; i < count; ++i) destination[i] = 0;
  return 0;
}

void ShowHelpInUserSession(HWND window, const std::string& helpFile, DWORD topic) {
  const std::string path = DriverFolder() + helpFile;
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  char command[1024];
  std::snprintf(command, sizeof command, "%s\\winhlp32.exe -n%u -wmain2 %s", windows, topic, path.c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr,
                     nullptr, &startup, &process)) {
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return;
  }
  WinHelpA(window, path.c_str(), HELP_CONTEXT, topic);
}

}  // namespace driver
