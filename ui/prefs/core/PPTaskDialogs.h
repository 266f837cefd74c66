// The task dialogs that the menus of the main dialog open. They live in
// their own folder above the core; the library's entries install a runner
// for each menu command that opens one, so that the core alone (and its
// tests without the dialogs) offers the entries and runs nothing.
#pragma once

#include "platform/base/base.h"

class PPDevModeManager;
class PPMainSheetView;

class PPTaskDialogs {
 public:
  // Runs the dialog modally over the manager's settings; the main dialog
  // is told when it has closed.
  using Runner = void (*)(PPDevModeManager& manager, PPMainSheetView* mainDialog);

  // A second runner for a command replaces the first.
  static void Install(UINT command, Runner runner);
  // False when no runner is installed for the command.
  static bool Run(UINT command, PPDevModeManager& manager, PPMainSheetView* mainDialog);
};
