// Where the utility library finds the libraries it loads by name (the
// edition's option library, its configuration library, the usage-data
// libraries): only in its own folder, and only by a bare file name, so that
// a name taken from an option can never reach a library elsewhere.
#pragma once

#include "platform/classlib/classlib.h"

#include <string>

namespace util {

// The module whose code holds `function`: a library passes a function of
// its own to find itself. Null when no module holds it.
HMODULE moduleOf(void (*function)());
// A module's folder: its file name up to and with the last backslash; empty
// for a null module or a name without folder.
std::string moduleFolder(HMODULE module);

// The utility library's own module and its folder (its file name up to the
// last backslash, without it).
HMODULE utilityModule();
CString utilityFolder();

// A name without folder, drive or "..": what an option may name.
bool isBareFileName(LPCSTR name);
// Whether a path has a ".." step (between separators, or at an end), which
// would lead out of the folder it starts in.
bool hasParentStep(const std::string& path);
// A folder below another one: not empty, no drive, no root, no "..". What
// an option may name as a folder of the product.
bool isRelativeFolder(LPCSTR folder);

// The full path of a companion beside the utility library, or an empty
// text for a name that is not bare.
CString companionPath(LPCSTR name);

// Loads a companion by bare name from the utility library's folder; null
// with ERROR_INVALID_NAME for any other name, else the loader's error.
HMODULE loadCompanion(LPCSTR name);

}  // namespace util
