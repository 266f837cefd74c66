// What the uninstaller finds out before it removes anything: the user's
// rights, queued jobs, the model's printers, its printer INF and whether a
// program of the product runs.
#pragma once

#include "driver/uninstall/UninstallState.h"

#include <string>
#include <vector>

namespace uninstall {

// Whether the user may administer the machine: an access check of the
// user's own token against a descriptor that only Administrators may read.
// Any failure counts as no.
bool IsUserAdmin();
// Whether a job waits on any local or connected printer of the model.
bool HasPendingJobs();
// Fills the printer table with the model's local printers (driver name
// equal to the model name, case-sensitive) and counts all local printers.
void FindModelPrinters(UninstallState& state);
// The INF folder's INF files (INF_STYLE_WIN4); none when it cannot be read.
std::vector<std::string> ReadInfList();
// The model's printer INF: the one its driver's record names (the INF the
// installation used), when it is of class "Printer" and its [Strings]
// "Printer" is the model; else "".
std::string FindPrinterINF(const UninstallState& state);
// Whether `name` is one of the `separators`-separated names of `list`,
// without regard to case or the blanks around them. Any length.
bool IsNameInList(const std::string& list, const std::string& name, const std::string& separators);
// Whether a program named in the comma-separated list runs (its file name,
// without its folder).
bool IsProgramRunning(const std::string& programs);

}  // namespace uninstall
