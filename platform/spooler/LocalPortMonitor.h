// The spooler's standard local port monitor, "Local Port": the monitor
// every spooler has without an installation. Programs add and remove its
// ports through its transceive channel (OpenPrinter on ",XcvMonitor Local
// Port", then XcvDataW with "AddPort", "DeletePort" or "PortExists", the
// port name as a NUL-terminated UTF-16 text). Its ports are the values of
// the key kLocalPortsKey (SpoolerState.h), so that EnumPorts lists them
// beside the ports of the installed monitors. It delivers no jobs here:
// the stand-in has nothing behind a local port (a share, a file, LPT1).
#pragma once

#include "platform/spooler/spooler.h"

namespace platform::spooler {

inline constexpr const char* kLocalPortMonitorName = "Local Port";

// The monitor's routine table (only the transceive routines are present).
const MONITOR2& localPortMonitorTable();

}  // namespace platform::spooler
