#include "ui/prefs/core/SideMenuCommands.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/util/CSpy.h"
#include "ui/util/ProductProgram.h"

#include <cctype>

DWORD StatusProgramPage(UINT command, bool orderButtons) {
  switch (command) {
    case kSideInkLevels:
      return 102;
    case kSideOrderSupplies:
      return orderButtons ? 700 : 203;
    case kSideToolbox:
      return 100;
    default:
      return 0;
  }
}

std::string StatusProgramPath(const std::string& programFolder) {
  if (programFolder.empty() || programFolder.back() == '\\') return programFolder + "pnqtpswx.exe";
  return programFolder + "\\pnqtpswx.exe";
}

std::vector<std::string> StatusProgramArguments(const std::string& printerName, DWORD page) {
  return {"/F=" + printerName, "/T=" + std::to_string(page), "/L=a"};
}

bool LaunchProgram(const std::string& application, const std::vector<std::string>& arguments) {
  const util::ProductProgram program{application, arguments};
  CSpy log;
  log.OutputData(CString("Launch Program()"));
  log.OutputData(CString(util::commandLineOf(program).c_str()));
  if (util::startProductProgram(program)) return true;
  log.OutputData(CString("CreateProcess() Return Code"));
  log.OutputData(0);
  return false;
}

bool StartStatusProgram(const PPDevModeManager& manager, DWORD page) {
  const std::string folder = static_cast<LPCSTR>(manager.GetProgramDirectory());
  const std::string printer = static_cast<LPCSTR>(manager.GetPrinterName());
  return LaunchProgram(StatusProgramPath(folder), StatusProgramArguments(printer, page));
}

bool SideMenuAccelerators::Add(const std::string& text) {
  const std::size_t amp = text.find('&');
  if (amp == std::string::npos || amp + 1 >= text.size()) return false;
  m_letters += static_cast<char>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
  return true;
}

int SideMenuAccelerators::PositionOf(UINT key) const {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key & 0xFF)));
  const std::size_t at = m_letters.find(letter);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}
