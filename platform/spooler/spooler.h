// The print spooler of the platform layer, as far as the system calls it so
// far: the printers installed on this computer and the port monitors, kept in
// the registry of the root so that every process of the root sees one state.
//
// Registry layout (HKEY_LOCAL_MACHINE):
// - "SYSTEM\CurrentControlSet\Control\Print\Printers\" + printer name: the
//   values "Name", "Share Name", "Port", "Printer Driver", "Description",
//   "Location", "Separator File", "Print Processor", "Datatype",
//   "Parameters" (strings) and "Attributes", "Priority", "Default
//   Priority", "StartTime", "UntilTime", "Status" (DWORDs).
// - "SYSTEM\CurrentControlSet\Control\Print\Monitors\" + monitor name: the
//   values "Driver" (the monitor library) and "Environment".
//
// Every call answers FALSE (or null) with the thread's last error set, as
// the system's spooler calls do. Only the local spooler exists: a server
// name other than none, "" or "\\" + this computer's name fails with
// RPC_S_SERVER_UNAVAILABLE. Ports and drivers are not checked yet, and a
// monitor library is recorded, not loaded.
#pragma once

#include "platform/base/base.h"

// The device mode record of a printer; the spooler does not keep one yet.
struct DEVMODEA;

// EnumPrintersA flags.
inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
inline constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
inline constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;

// Printer attributes.
inline constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001;
inline constexpr DWORD PRINTER_ATTRIBUTE_DIRECT = 0x00000002;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
inline constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
inline constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
inline constexpr DWORD PRINTER_ATTRIBUTE_HIDDEN = 0x00000020;
inline constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

// A printer as level 2 describes it. The texts point into the caller's
// buffer (EnumPrintersA) or the caller's own texts (AddPrinterA).
struct PRINTER_INFO_2A {
  LPSTR pServerName;
  LPSTR pPrinterName;
  LPSTR pShareName;
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  LPSTR pLocation;
  DEVMODEA* pDevMode;
  LPSTR pSepFile;
  LPSTR pPrintProcessor;
  LPSTR pDatatype;
  LPSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
using PPRINTER_INFO_2A = PRINTER_INFO_2A*;
using LPPRINTER_INFO_2A = PRINTER_INFO_2A*;

// A port monitor as level 2 describes it; pEnvironment null is the
// spooler's own environment.
struct MONITOR_INFO_2A {
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDLLName;
};
using PMONITOR_INFO_2A = MONITOR_INFO_2A*;
using LPMONITOR_INFO_2A = MONITOR_INFO_2A*;

// Level 2 only (another level: ERROR_INVALID_LEVEL). PRINTER_ENUM_LOCAL, or
// PRINTER_ENUM_NAME without a name, lists every printer, sorted by name
// without regard to case; connections are none. The records come first in
// the buffer, their texts after them. A buffer smaller than needed (also
// none) fails with ERROR_INSUFFICIENT_BUFFER, *needed the size and
// *returned 0; no printers: TRUE, both 0. Missing needed or returned:
// ERROR_INVALID_PARAMETER.
BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE printerEnum, DWORD bufferSize, LPDWORD needed,
                   LPDWORD returned);

// Level 2: installs a printer; it needs a name (no '\' or ',', at most 220
// characters: ERROR_INVALID_PRINTER_NAME), a port and a driver
// (ERROR_INVALID_PARAMETER when missing). A name taken already:
// ERROR_PRINTER_ALREADY_EXISTS. The answer is a printer handle for
// ClosePrinter.
HANDLE AddPrinterA(LPSTR serverName, DWORD level, LPBYTE printer);
// A handle that AddPrinterA did not give, or given back already:
// ERROR_INVALID_HANDLE.
BOOL ClosePrinter(HANDLE printer);

// Level 2: records a port monitor under its name. Name and library are
// required (ERROR_INVALID_PARAMETER); a monitor of that name exists already:
// ERROR_PRINT_MONITOR_ALREADY_INSTALLED, nothing changed.
BOOL AddMonitorA(LPSTR serverName, DWORD level, LPBYTE monitors);
