// Help topics: the system's help program started with the topic, else the
// WinHelp call; each shown topic of the "Cats" forms is recorded as a usage
// event with the device's serial number.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/UtilityExports.h"

#include <string>

namespace {

// Starts "<Windows>\winhlp32.exe -n<topic> -wmain2 <file>" detached, with
// the program's full path given apart from the command line and the file
// name quoted, so that no name can change what is started.
bool startHelpProgram(LPCSTR helpFile, DWORD topic) {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string program = std::string(windows) + "\\winhlp32.exe";
  std::string commandLine = platform::quoteArgument(program) + " -n" + std::to_string(topic) + " -wmain2 " +
                            platform::quoteArgument(helpFile ? helpFile : "");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = 5;  // shown normally
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

void recordHelpShown(LPCSTR serialNumber) {
  ActivityTracker tracker;
  std::string serial = serialNumber ? serialNumber : "";
  tracker.WriteData(kHelpShownEvent, serial.data());
}

}  // namespace

extern "C" void QzvWinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD topic, LPCSTR windowSuffix) {
  if (startHelpProgram(helpFile, topic)) return;
  const std::string file = std::string(helpFile ? helpFile : "") + (windowSuffix ? windowSuffix : "");
  WinHelpA(owner, file.c_str(), command, topic);
}

extern "C" void QzvCatsWinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD topic, LPCSTR, LPCSTR serialNumber) {
  if (startHelpProgram(helpFile, topic)) {
    recordHelpShown(serialNumber);
    return;
  }
  CatsWinHelp(owner, CString(helpFile ? helpFile : ""), command, topic, serialNumber);
}

extern "C" void CatsWinHelp(HWND owner, CString helpFile, UINT command, DWORD topic, LPCSTR serialNumber) {
  WinHelpA(owner, helpFile, command, topic);
  recordHelpShown(serialNumber);
}
