// The server process's reference count (COM's): one per live CoQmx and per
// LockServer(TRUE). Releasing the last sets the shutdown event on which the
// server's main thread waits.
#pragma once

#include "platform/base/base.h"

void addServerReference();
ULONG releaseServerReference();
// The event set at the last release: made by the server's start, manual
// reset; null until then (releases then only count).
void setShutdownEvent(HANDLE event);
