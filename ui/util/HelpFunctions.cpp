// Help topics: the system's help program started with the topic, else the
// WinHelp call; each shown topic of the "Cats" forms is recorded as a usage
// event with the device's serial number.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/UtilityExports.h"

#include <string>

namespace {

// The system's help program, started by its full path in the Windows
// folder, so that no name can change what is started.
bool startHelpProgram(LPCSTR helpFile, DWORD topic) {
  const std::string windows = util::windowsDirectory();
  return !windows.empty() && util::startProductProgram(util::helpProgram(windows, helpFile, topic));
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
