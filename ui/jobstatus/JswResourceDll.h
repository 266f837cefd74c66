// Brackets around loads from a companion resource library of the job status
// library (its resource library or a skin): the library is loaded by full
// path, for its resources only, and made the module's current resource
// handle for the loads that follow, then released. One handle is held at a
// time, so brackets do not nest: code that needs a second library inside a
// bracket releases the first, uses the second and takes the first again.
// Used on the host's user-interface thread only.
#pragma once

#include "platform/classlib/classlib.h"

// The library last loaded by JswUseResourceDll; null when none is held.
extern HMODULE g_hUsedResDll;

// Loads `path` (a full path) as data and makes it the current resource
// handle. When it cannot be loaded the user is told (the path, captioned
// "JSWRESDLL not loaded") and the resource handle stays as it was.
void JswUseResourceDll(CString path);
// Frees the library of the last JswUseResourceDll once. The resource handle
// is left to the caller; a library the process holds elsewhere stays loaded.
void JswReleaseResourceDll(CString unused = CString());
