// The nine C exports of a transport plug-in, as the service library's
// transport loader finds them by name. Each plug-in defines all of them;
// its tests, linked to the plug-in's static twin, call them directly.
#pragma once

#include "platform/base/base.h"

class ConnectionManager;
class Discoverer;
class VisitorManager;

extern "C" {
[[nodiscard]] DWORD TransportInitialize();
[[nodiscard]] DWORD TransportUninitialize();
// The plug-in's name and its description: 0, or ERROR_INSUFFICIENT_BUFFER
// with the size needed.
[[nodiscard]] DWORD TransportGetName(char* buffer, DWORD size, DWORD* needed);
[[nodiscard]] DWORD TransportGetInfo(char* buffer, DWORD size, DWORD* needed);
[[nodiscard]] DWORD TransportInstall();
[[nodiscard]] DWORD TransportUninstall();
ConnectionManager* TransportGetConnectionManager();
VisitorManager* TransportGetVisitorManager();
Discoverer* TransportGetDiscoverer();
}
