// The server program's installation and control commands. Each runs in a
// process of its own and answers the program's exit code: 0, or the code
// of the first step that failed (every failure is also written to the
// service log, and the later steps still run). The NT line registers the
// server as a service; the 9x line as a local server that COM starts, and
// lists the peer-to-peer loader among the programs started at logon. On
// any other platform the commands log "unknown Windows version" and answer
// ERROR_NOT_SUPPORTED.
#pragma once

#include "platform/base/base.h"

#include <string>

// Answered when a command needs an installed system and finds none.
inline constexpr DWORD kNotInstalled = ERROR_NOT_READY;

DWORD Install();
DWORD Uninstall();
DWORD Resume();
DWORD Suspend();
// Only a plain module file name (no folder, drive or control character)
// reaches the service library; any other: ERROR_INVALID_PARAMETER.
DWORD AddTransport(const std::string& name);
DWORD AddMonitor();
DWORD UninstallPrintMonitor();

// The spooler's removal of a port monitor, behind a narrow interface so
// that a unit test can answer for the spooler. The default is the spooler's
// DeleteMonitorA, which also has the spooler process unload the monitor.
class MonitorRemoval {
 public:
  virtual ~MonitorRemoval() = default;
  // 0 or the spooler's error; an empty environment is the spooler's own.
  virtual DWORD deleteMonitor(const std::string& environment, const std::string& name) = 0;
};
// Tests put a double in place (null: the spooler again).
void setMonitorRemoval(MonitorRemoval* removal);
