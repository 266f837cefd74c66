/*
 * Turns a control into a help request: a single topic for a pop-up, or a table for the context
 * menu, both sent through PPWinHelp with the file from PagesHelpFile.
 */
#include "ui/prefs/pages/PagesHelp.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/util/SharedConstants.h"

namespace {

constexpr UINT kHelpContextMenu = 10;

}  // namespace

std::string PagesHelpFile(PPDevModeManager& manager) {
  return static_cast<LPCSTR>(manager.GetProgramDirectory() + g_strDriverHelpFile);
}

void PopupHelp(HWND window, PPDevModeManager& manager, const std::vector<HelpTopic>& topics, int control) {
  for (const HelpTopic& each : topics) {
    if (static_cast<int>(each.control) != control) continue;
    PPWinHelp(window, PagesHelpFile(manager), HELP_CONTEXTPOPUP, each.topic, manager.GetSerialNumber());
    return;
  }
}

void ContextMenuHelp(HWND window, PPDevModeManager& manager, const std::vector<HelpTopic>& topics,
                     const std::vector<UINT>& silent) {
  std::vector<DWORD> table;
  // The table is a flat row of pairs. Topic {20, 7} and silent control 30 give 20, 7, 30, ~0, 0,
  // 0; without the closing zeros a reader would run past the end.
  for (const HelpTopic& each : topics) table.insert(table.end(), {each.control, each.topic});
  for (UINT each : silent) table.insert(table.end(), {each, ~0u});
  table.insert(table.end(), {0, 0});
  PPWinHelp(window, PagesHelpFile(manager), kHelpContextMenu, reinterpret_cast<ULONG_PTR>(table.data()),
            manager.GetSerialNumber());
}
