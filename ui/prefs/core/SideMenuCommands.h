// What the side menu's items do outside the dialog: the status program's
// page for each item, its start with an explicit program path and one
// argument per value (a printer name with blanks or quotes stays one
// argument and can never become a switch), and the menu's keyboard letters,
// one per item text that marks one, as many as the texts give.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

class PPDevModeManager;

// The side menu's commands.
inline constexpr UINT kSideAdvancedColor = 5058;
inline constexpr UINT kSideSettings = 5059;
inline constexpr UINT kSideInkLevels = 5060;
inline constexpr UINT kSideOrderSupplies = 5061;
inline constexpr UINT kSideToolbox = 5063;
inline constexpr UINT kSideJobStatus = 5064;
inline constexpr UINT kSideVersion = 5065;
inline constexpr UINT kSideAutoMedia = 5389;
inline constexpr UINT kSideClose = 2;

// The status program's page for a command, 0 for a command that does not
// start it. The order item shows the cartridge ordering page only when the
// edition offers it.
DWORD StatusProgramPage(UINT command, bool orderButtons);

// The status program, "pnqtpswx.exe" in the program folder.
std::string StatusProgramPath(const std::string& programFolder);
// Its arguments for a printer and a page (the program itself not included).
std::vector<std::string> StatusProgramArguments(const std::string& printerName, DWORD page);

// Starts `application` with `arguments` detached, at normal priority, in
// the caller's folder and environment, handing on no handles. The line is
// written to the debug log; a failed start is logged and answered false,
// nothing is shown.
bool LaunchProgram(const std::string& application, const std::vector<std::string>& arguments);
// The status program on a page for the manager's printer, from the
// manager's program folder.
bool StartStatusProgram(const PPDevModeManager& manager, DWORD page);

// The keyboard letters of the side menu, in the order of its item texts.
class SideMenuAccelerators {
 public:
  // Takes the letter after the first "&" of a text; a text without one
  // takes no position (answered false), so the positions of later texts
  // move up.
  bool Add(const std::string& text);
  // The position of a key's letter (compared upper-cased), or -1.
  int PositionOf(UINT key) const;
  std::size_t size() const { return m_letters.size(); }

 private:
  std::string m_letters;
};
