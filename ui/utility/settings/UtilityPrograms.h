// How the settings pages and dialogs start the outside programs an
// edition names (web update, network configuration, install helper): by
// the program's full path in a folder of the system and an argument
// vector, never a command line that would be searched or split; a wait for
// one keeps the thread's windows painting and ends with the window.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/ProductProgram.h"

#include <functional>
#include <string>

namespace utility {

// The program `fileName` (an option's value: a bare file name, else
// refused) in `folder`, with the arguments of `argumentText`.
util::ProductProgram NamedProgram(const std::string& folder, const CString& fileName, const CString& argumentText);

// Starts the program detached and waits for its end; between waits up to
// 20 of the thread's window messages are dispatched. The exit code, or -1
// when it did not start or `stillWanted` answered false after a round of
// messages (the program then runs on unwatched).
int RunAndWait(const util::ProductProgram& program, const std::function<bool()>& stillWanted);

}  // namespace utility
