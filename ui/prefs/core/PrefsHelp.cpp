#include "ui/prefs/core/PrefsHelp.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/UtilityExports.h"

namespace {

constexpr std::size_t kCommandLineLimit = 260;

void recordHelpShown(const char* usageText) {
  ActivityTracker tracker;
  std::string text = usageText ? usageText : "";
  tracker.WriteData(kHelpShownEvent, text.data());
}

}  // namespace

std::string HelpCommandLine(const std::string& windowsFolder, const char* helpFile, DWORD topic) {
  const std::string line = util::commandLineOf(util::helpProgram(windowsFolder, helpFile, topic));
  return line.size() < kCommandLineLimit ? line : std::string();
}

void PPLaunchHelp(HWND owner, const char* helpFile, UINT command, DWORD topic, const char*, const char* usageText) {
  char windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
  const std::string folder = length > 0 && length < sizeof windows ? std::string(windows, length) : std::string();
  // A line too long for the help program's buffer falls back to WinHelp.
  const bool started = !folder.empty() && !HelpCommandLine(folder, helpFile, topic).empty() &&
                       util::startProductProgram(util::helpProgram(folder, helpFile, topic));
  if (!started) PPWinHelp(owner, helpFile ? helpFile : "", command, topic, usageText);
  recordHelpShown(usageText);
}

void PPWinHelp(HWND owner, const std::string& helpFile, UINT command, ULONG_PTR data, const char* usageText) {
  // The path travels in a buffer of 260 characters: a longer one would be
  // cut to another file's name.
  if (helpFile.size() < kCommandLineLimit) WinHelpA(owner, helpFile.c_str(), command, data);
  recordHelpShown(usageText);
}
