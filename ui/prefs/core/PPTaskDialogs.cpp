#include "ui/prefs/core/PPTaskDialogs.h"

#include <map>

namespace {

// Filled once by the library's entries before any window exists and only
// read afterwards, on the thread that runs the preferences.
std::map<UINT, PPTaskDialogs::Runner>& runners() {
  static std::map<UINT, PPTaskDialogs::Runner> table;
  return table;
}

}  // namespace

void PPTaskDialogs::Install(UINT command, Runner runner) { runners()[command] = runner; }

bool PPTaskDialogs::Run(UINT command, PPDevModeManager& manager, PPMainSheetView* mainDialog) {
  const auto found = runners().find(command);
  if (found == runners().end() || !found->second) return false;
  found->second(manager, mainDialog);
  return true;
}
