// How the post-install wizard starts programs: the installers of the
// additional applications, the center application and the launch pad. A
// program is started by its explicit path with an argument vector, never
// through a search of the command line's blanks, and only from the
// product's folder or the installation media. A wait for a program keeps
// the thread's windows alive, ends at a bound and can be cancelled from a
// window.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/ProductProgram.h"

#include <string>
#include <vector>

namespace postinstall {

// The value "ProgramFilesDir" of the system's version key; empty when it
// cannot be read.
CString ProgramFilesFolder();

// The folders a program may be started from: the program-files folder
// and, once found, the installation media's root.
std::vector<std::string> AllowedProgramFolders();
// Whether `path` is an absolute path below one of `folders` (compared
// without case; "." and ".." parts are refused).
bool LiesBelow(const std::string& path, const std::vector<std::string>& folders);

// `program` with the arguments of `argumentText`.
util::ProductProgram CommandOf(const std::string& program, const std::string& argumentText);

// Splits a command line that comes as text (a recorded command) into the
// program and its arguments: a quoted first part is the program; an
// unquoted one is the longest run of words that names an existing file in
// an allowed folder. False when no such program is there. Where the
// program's path is known, the caller builds the command instead.
bool SplitProgramLine(const std::string& line, util::ProductProgram& command);

// Starts the program (the caller's environment and folder). Without `wait`:
// -1 once it runs. With `wait`: nonzero once it ended, 0 when the wait was
// cancelled or outlived its bound (the program keeps running). -1 when it
// is not there, lies outside the allowed folders or cannot be started.
int Launch(const util::ProductProgram& command, bool wait);

// Starts the product's `program` (a full path) with the arguments of
// `argumentText`, split as the program would split them, as Launch does.
int StartProgram(const CString& program, const CString& argumentText, BOOL wait);

// The longest a wait lasts (milliseconds).
DWORD ProgramWaitBound();
void SetProgramWaitBound(DWORD milliseconds);
// Ends the current wait of the wizard's thread (a window's Cancel).
void CancelProgramWait();

}  // namespace postinstall
