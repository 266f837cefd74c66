/*
 * Refuses a printer name that holds a quote, and otherwise launches the status program for that
 * printer and topic, passing on LaunchProgram's result.
 */
#include "ui/prefs/pages/StatusTopic.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/SideMenuCommands.h"

#include <string>

bool StartStatusTopic(const PPDevModeManager& manager, DWORD topic) {
  const std::string printer = static_cast<LPCSTR>(manager.GetPrinterName());
  if (printer.find('"') != std::string::npos) {
    PrefsLibrary::Instance().Spy().OutputData(CString("Launch Program() refused: the printer name holds a quote"));
    return false;
  }
  // The folder must end in its own separator, since none is added here.
  const std::string folder = static_cast<LPCSTR>(manager.GetProgramDirectory());
  return LaunchProgram(folder + "pnqtdiro.exe", StatusProgramArguments(printer, topic));
}
