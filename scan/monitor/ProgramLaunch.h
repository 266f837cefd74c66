// How the device monitor starts programs: an explicit application path, an
// argument vector and a current folder, never a command line for the
// system to search or split. Every start is detached, at normal priority,
// shown without activation; both handles are closed at once.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

struct ProgramStart {
  std::string application;  // full Windows path; empty: nothing is started
  std::vector<std::string> arguments;
  std::string folder;  // current folder of the program; empty: the caller's
};

// The command line handed with the application: the path, then each
// argument, quoted by the system's rules where they need it.
std::string commandLineOf(const ProgramStart& program);

// TRUE when the program started; FALSE with the last error otherwise.
BOOL LaunchProgram(const ProgramStart& program);

// The folder of a Windows path (up to its last backslash, without it).
std::string folderOfPath(const std::string& path);
// The running program's own path and folder; empty when unreadable.
std::string ownProgramPath();
// The system folder, and the printer driver folder; empty when unreadable.
std::string systemFolder();
std::string printerDriverFolder();
