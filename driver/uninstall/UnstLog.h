// The uninstaller's log: every step reports through UnstLog. Whether lines
// go nowhere, to the debugger output or to "c:\uninst.log" is decided at the
// first call from HKLM "Software\Nuvela" "UninstallLog" ("1" debugger, "2"
// the file; anything else, or no value, nothing) and holds for the run. The
// file is opened and closed around each line, so an interrupted run (a
// restart) loses nothing; each line starts with a UTC time stamp.
#pragma once

#include "platform/base/base.h"

namespace uninstall {

// Formats with the program's own format texts (never with outside texts):
// at most 499 characters a call.
int UnstLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Forgets the decision, as a new run of the program starts without one.
void RestartLog();

// Logs the system's text for a Win32 error ("[UNSTFUNC] ShowError: <...>").
void ShowError(DWORD error);

}  // namespace uninstall
