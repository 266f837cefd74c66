// The outside programs the uninstaller runs: the printer INF's "PreExecute"
// lines and the communication server's own unregistration. Every wait has
// a bound and keeps the uninstaller's windows alive by dispatching the
// thread's messages while it waits on the program's end.
#pragma once

#include "driver/uninstall/UninstallState.h"
#include "platform/devices/devices.h"

#include <string>
#include <vector>

namespace uninstall {

// The longest wait for a program: ten hours, also for a limit of 0 ("until
// the program ends").
inline constexpr DWORD kLongestWaitMs = 36000u * 1000u;
// The communication server's unregistration is over in seconds; a server
// that hangs does not hold the uninstall.
inline constexpr DWORD kServerWaitMs = 120000;

// A program and its arguments, started with the program's full path and
// its arguments quoted one by one (never through a shell).
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;
};

// Starts the program (NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, shown
// without activation). Without `wait` true once started; with it, true when
// the program ended within `milliseconds` (0: the longest wait), false on
// time-out (the program keeps running) or when it could not start.
bool RunAndWait(const ProgramCall& call, bool wait, DWORD milliseconds);

// Splits an INF command ("C:\Program Files\Nuvela K470\tool.exe -u a") at
// the end of its program: the first ".exe" followed by a blank or the end.
// Only the programs the installation put down are run: one of the driver's
// recorded files (`recorded`, its spooler record) by full path in a folder
// the driver's files go to, or a program below the model's folder of the
// programs folder. False for any other program, a path holding "..", or a
// text that names no program.
bool ParseExecuteCommand(const std::string& command, const std::vector<FileListEntry>& recorded, ProgramCall& call);

// HKLM "...\CurrentVersion" "ProgramFilesDir" as the INF's directory 32768.
void SetProgramFilesDirId(HINF inf);
// Runs the section's lines with that key ("time-out in ms,command"), in
// order, each waited for up to its time-out in whole seconds (under one
// second: to its end); a command that is refused by ParseExecuteCommand
// (with the driver's recorded files) is logged and passed over.
void RunExecuteLines(HINF inf, const char* section, const char* key, const std::vector<FileListEntry>& recorded);
// Starts "pnqtcoms.exe" of the system folder with "-uninstall" and waits,
// bounded, for its end.
void unstQMX();

// HKLM "Software\Microsoft\Windows\CurrentVersion" "ProgramFilesDir", or "".
std::string ProgramFilesDir();

}  // namespace uninstall
