// The server as a service of its own process: the service started by the
// manager with "-service" runs ServerMain on a thread of its own and holds
// one server reference until it is stopped; and the creation and removal
// of that service for the installation commands. The manager's functions
// are bound from "advapi32" by name, at each call.
#pragma once

#include "platform/base/base.h"

#include <string>

// The module prefix followed by "_device".
std::string comServiceName();

// 0, or the manager's refusal to serve this process (1063 when the program
// was not started as the service). Ends the process itself when the server
// thread outlives the service (clients still held references).
DWORD ComServiceStart();

// 0 or the error; an existing service answers ERROR_SERVICE_EXISTS without
// a log line. The command line quotes the program's path.
DWORD InstallCOMService();
// Stops (bounded) and deletes the service: 0 or the error. A service that
// does not stop in time is deleted anyway and answers ERROR_TIMEOUT.
DWORD UninstallCOMService();
