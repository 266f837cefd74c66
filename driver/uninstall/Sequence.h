// The uninstaller's run: the command line, the start-up checks, the hidden
// main window whose creation runs the whole removal, and its steps in
// order (UNSTDLG).
#pragma once

#include "driver/uninstall/UninstallState.h"

#include <string>

namespace uninstall {

// The whole program; answers its exit code. `commandLine` is the text after
// the program's name.
int RunUninstaller(HINSTANCE instance, const std::string& commandLine);

// The text after the program's name in a full command line.
std::string ArgumentsOf(const std::string& commandLine);

// The removal with progress; false when it ended early (the selection
// cancelled, a program of the product running, no memory for the file list).
bool DoUninstall(UninstallState& state);
// Full uninstall only: false when a program that the printer INF's
// [PreUninstallCheck] names runs (the user is told which).
bool PreUnCheck(UninstallState& state);

}  // namespace uninstall
