#include "ui/prefs/core/PrefsHelp.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/UtilityExports.h"

namespace {

constexpr std::size_t kCommandLineLimit = 260;

void recordHelpShown(const char* usageText) {
  ActivityTracker tracker;
  std::string text = usageText ? usageText : "";
  tracker.WriteData(kHelpShownEvent, text.data());
}

std::string helpProgram(const std::string& windowsFolder) { return windowsFolder + "\\winhlp32.exe"; }

}  // namespace

std::string HelpCommandLine(const std::string& windowsFolder, const char* helpFile, DWORD topic) {
  const std::string line = platform::quoteArgument(helpProgram(windowsFolder)) + " -n" + std::to_string(topic) +
                           " -wmain2 " + platform::quoteArgument(helpFile ? helpFile : "");
  return line.size() < kCommandLineLimit ? line : std::string();
}

void PPLaunchHelp(HWND owner, const char* helpFile, UINT command, DWORD topic, const char*, const char* usageText) {
  char windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
  const std::string folder = length > 0 && length < sizeof windows ? std::string(windows, length) : std::string();
  std::string commandLine = folder.empty() ? std::string() : HelpCommandLine(folder, helpFile, topic);
  bool started = false;
  if (!commandLine.empty()) {
    const std::string program = helpProgram(folder);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, nullptr, nullptr, &startup, &process) != FALSE;
    if (started) {
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
  }
  if (!started) PPWinHelp(owner, helpFile ? helpFile : "", command, topic, usageText);
  recordHelpShown(usageText);
}

void PPWinHelp(HWND owner, const std::string& helpFile, UINT command, ULONG_PTR data, const char* usageText) {
  // The path travels in a buffer of 260 characters: a longer one would be
  // cut to another file's name.
  if (helpFile.size() < kCommandLineLimit) WinHelpA(owner, helpFile.c_str(), command, data);
  recordHelpShown(usageText);
}
