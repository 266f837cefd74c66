// The task framework's own module: its folder, where the libraries it loads
// by name lie (the scan core, the task dialogs), and the hidden window that
// addresses a process without a main window. The folder comes from the
// module handle, never from the current folder.
#pragma once

#include "center/util/HiddenWnd.h"
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

namespace center::tasks {

HMODULE ownModule();
// With its last backslash; empty when the file name cannot be read.
CString ownFolder();
// The full path of a companion: the own folder, the fixed prefix, `suffix`;
// empty when the folder is unknown.
CString companionPath(const char* suffix);
// The framework-wide hidden window's object, living as long as the library.
CHiddenWnd& hiddenWindow();

// A library's entry as the function type it is called through; null when
// the library has none of that name.
template <class Function>
Function entryOf(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace center::tasks
