// Starting the programs of a printer installation. Every program is started
// by its full path in the folder it is installed to, never by a bare name
// that a search path could resolve elsewhere.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace driver::ui {

// How long an installation waits for one program before it goes on without
// it (the program is left running).
inline constexpr DWORD kProgramWaitMilliseconds = 600000;

struct ProgramRun {
  bool started = false;
  bool ended = false;           // waited for and ended within the bound
  DWORD error = ERROR_SUCCESS;  // why it did not start
};

// Starts `path` with the command line `path arguments` (the path quoted when
// it has a blank), detached, normal priority, shown without activation (or
// hidden). With `wait`, dispatches the calling thread's messages until the
// program ends, at most kProgramWaitMilliseconds. The exit code is not read.
ProgramRun RunProgram(const std::string& path, const std::string& arguments, bool wait, bool hidden = false);

}  // namespace driver::ui
