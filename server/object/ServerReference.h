// The server process's reference count (COM's): one per live CoQmx, per
// LockServer(TRUE), and the service's own in service mode. Releasing the
// last sets the shutdown event on which ServerMain waits.
#pragma once

#include "platform/base/base.h"

void addServerReference();
ULONG releaseServerReference();
// The process's shutdown event: manual reset, made unsignalled at first use
// and never reset, so that a release that comes before ServerMain waits
// (a service stopped at once) is not lost.
HANDLE serverShutdownEvent();
