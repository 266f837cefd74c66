// The print spooler of the platform layer: printers, port monitors, their
// ports and the print jobs, kept in the registry of the root so that every
// process of the root sees one state, and the spooler process "spoolsv",
// which loads each port monitor by name and drives it through its routine
// table.
//
// Registry layout (HKEY_LOCAL_MACHINE, under
// "SYSTEM\CurrentControlSet\Control\Print\"):
// - "Printers\" + printer name: the values "Name", "Share Name", "Port",
//   "Printer Driver", "Description", "Location", "Separator File", "Print
//   Processor", "Datatype", "Parameters" (strings) and "Attributes",
//   "Priority", "Default Priority", "StartTime", "UntilTime", "Status"
//   (DWORDs); its "PrinterDriverData" subkey holds the printer data.
// - "Monitors\" + monitor name: the values "Driver" (the monitor library)
//   and "Environment"; its "Ports\" + port name subkeys are the ports the
//   monitor listed at its last enumeration ("Description", "Type").
// - "Jobs\" + the job id in eight digits: "Printer", "Document",
//   "Machine", "User", "Datatype", "Spool File" (strings), "Status",
//   "Size", "Controls" (DWORDs; bit n set when SetJob command n arrived),
//   "Error" (the Win32 number that failed the job), "Despool Stage" (1
//   while the spooler process writes the job to its port's monitor, 2
//   while it ends the document there, 0 otherwise).
//   The value "NextJobId" of the Print key numbers them.
//
// Every call answers FALSE (or null) with the thread's last error set, as
// the system's spooler calls do. Only the local spooler exists: a server
// name other than none, "" or "\\" + this computer's name fails with
// RPC_S_SERVER_UNAVAILABLE. The calls that need a monitor (XcvDataW,
// EnumPorts with a refresh, AddPortA, a despooled job) reach the spooler
// process over a socket of the root, starting it when none runs.
#pragma once

#include "platform/base/base.h"
#include "platform/registry/registry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The narrow device mode record of the printing calls (GetPrinterA levels
// 2, 8 and 9, SetPrinterA, DocumentPropertiesA, OpenPrinterA's defaults,
// CreateDCA, DeviceCapabilitiesA), followed by the driver's private part
// (dmDriverExtra bytes). Drivers keep the wide record (the names in wide
// characters, dmSize 220); the calls convert at their edge, so the spooler
// keeps the printer's own settings in the driver's form. A record that
// states a smaller dmSize (an older program's) is read up to it, the rest
// zero; one too small to state its sizes and fields (dmSize under 44) is
// refused with ERROR_INVALID_PARAMETER.
struct DEVMODEA {
  BYTE dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  SHORT dmOrientation;
  SHORT dmPaperSize;
  SHORT dmPaperLength;
  SHORT dmPaperWidth;
  SHORT dmScale;
  SHORT dmCopies;
  SHORT dmDefaultSource;
  SHORT dmPrintQuality;
  SHORT dmColor;
  SHORT dmDuplex;
  SHORT dmYResolution;
  SHORT dmTTOption;
  SHORT dmCollate;
  BYTE dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmNup;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156);
using PDEVMODEA = DEVMODEA*;
using LPDEVMODEA = DEVMODEA*;

// A printer's driver, device and port names as printing programs hand them
// on: this header, then the three zero-ended texts at the byte offsets it
// gives from the record's start.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;  // 1: the user's default printer
};
static_assert(sizeof(DEVNAMES) == 8);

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
// without regard to case; connections are none. PRINTER_ENUM_DEFAULT alone
// lists the user's default printer (none when there is none), with
// PRINTER_ATTRIBUTE_DEFAULT, as the 9x spoolers do. The records come first in
// the buffer, their texts after them. A buffer smaller than needed (also
// none) fails with ERROR_INSUFFICIENT_BUFFER, *needed the size and
// *returned 0; no printers: TRUE, both 0. Missing needed or returned:
// ERROR_INVALID_PARAMETER.
BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE printerEnum, DWORD bufferSize, LPDWORD needed,
                   LPDWORD returned);

// Level 2: installs a printer; it needs a name (no '\' or ',', at most 220
// characters: ERROR_INVALID_PRINTER_NAME), a port and a driver
// (ERROR_INVALID_PARAMETER when missing). A name taken already:
// ERROR_PRINTER_ALREADY_EXISTS. Then the driver's interface library (its
// "Config File") gets DrvPrinterEvent(PRINTER_EVENT_INITIALIZE) in the
// calling process; a printer it refuses (FALSE) is removed again and the
// call fails with the driver's last error. The answer is a printer handle
// for ClosePrinter.
HANDLE AddPrinterA(LPSTR serverName, DWORD level, LPBYTE printer);
// A handle that AddPrinterA did not give, or given back already:
// ERROR_INVALID_HANDLE.
BOOL ClosePrinter(HANDLE printer);

// Level 2: records a port monitor under its name. Name and library are
// required (ERROR_INVALID_PARAMETER); a monitor of that name exists already:
// ERROR_PRINT_MONITOR_ALREADY_INSTALLED, nothing changed.
BOOL AddMonitorA(LPSTR serverName, DWORD level, LPBYTE monitors);

// Removes a monitor that no printer's port belongs to (ERROR_PRINT_MONITOR_IN_USE
// otherwise); unknown: ERROR_UNKNOWN_PRINT_MONITOR. The spooler process
// unloads it.
BOOL DeleteMonitorA(LPSTR serverName, LPSTR environment, LPSTR monitorName);
// Level 2 (MONITOR_INFO_2A), as EnumPrintersA fills its buffer.
BOOL EnumMonitorsA(LPSTR serverName, DWORD level, LPBYTE monitors, DWORD bufferSize, LPDWORD needed, LPDWORD returned);

// ------------------------------------------------------------- printers

struct HWND__;
using HWND = HWND__*;

// Access rights of a printer or server handle.
inline constexpr DWORD SERVER_ACCESS_ADMINISTER = 0x00000001;
inline constexpr DWORD SERVER_ACCESS_ENUMERATE = 0x00000002;
inline constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
inline constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
// Every right of a printer handle, DELETE among them (AddPrinterA's handle
// has them).
inline constexpr DWORD PRINTER_ALL_ACCESS = 0x000F0000 | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE;

// A printer's Status bit while DeletePrinter waits for its jobs.
inline constexpr DWORD PRINTER_STATUS_PENDING_DELETION = 0x00000004;

struct PRINTER_DEFAULTSA {
  LPSTR pDatatype;
  DEVMODEA* pDevMode;
  DWORD DesiredAccess;
};
struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  void* pDevMode;
  DWORD DesiredAccess;
};

// Opens a printer by name; ",XcvMonitor " + monitor name or ",XcvPort " +
// port name (after an optional "\\server\") opens the transceive channel of
// a monitor for XcvDataW, the access asked in the defaults (none: 0) going
// to the monitor as its granted access. An unknown printer:
// ERROR_INVALID_PRINTER_NAME; an unknown monitor: ERROR_UNKNOWN_PRINT_MONITOR;
// an unknown port: ERROR_UNKNOWN_PORT.
BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, PRINTER_DEFAULTSA* defaults);
BOOL OpenPrinterW(LPWSTR printerName, LPHANDLE printer, PRINTER_DEFAULTSW* defaults);

// Removes the handle's printer with its printer data, after its driver's
// DrvPrinterEvent(PRINTER_EVENT_DELETE). The handle needs
// DELETE access (OpenPrinter with PRINTER_ALL_ACCESS, or AddPrinterA's
// handle): ERROR_ACCESS_DENIED otherwise. A handle that names no printer
// (none given, a transceive channel, the spooler itself):
// ERROR_INVALID_HANDLE; a printer deleted already: ERROR_INVALID_PRINTER_NAME.
// While jobs of the printer have not ended, it is only marked
// PRINTER_STATUS_PENDING_DELETION: it takes no new document (StartDocPrinterA:
// ERROR_PRINTER_DELETED) and goes when its last job ends. The handle is
// closed with ClosePrinter as ever.
BOOL DeletePrinter(HANDLE printer);

// Level 2: replaces the printer's settings (share, port, driver, comment,
// location, separator, print processor, datatype, parameters, attributes,
// priorities and times; the name stays; port and driver required:
// ERROR_INVALID_PARAMETER; a devmode given is kept as the printer's own
// settings, none keeps them, one too small to state its size:
// ERROR_INVALID_PARAMETER). Levels 8 and 9 replace the devmode alone (none:
// ERROR_INVALID_PARAMETER). Level 7 (directory publishing) is accepted and
// changes nothing. The handle needs PRINTER_ACCESS_ADMINISTER
// (ERROR_ACCESS_DENIED); a command other than 0: ERROR_INVALID_PARAMETER.
BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE info, DWORD command);

// The user's default printer, kept as the system keeps it: "name,winspool,
// port" in the value "Device" of HKCU "Software\Microsoft\Windows
// NT\CurrentVersion\Windows". Setting an unknown printer:
// ERROR_INVALID_PRINTER_NAME. Getting: none, or one deleted since:
// ERROR_FILE_NOT_FOUND; a short buffer (or none): ERROR_INSUFFICIENT_BUFFER
// with *size the length with its NUL.
BOOL SetDefaultPrinterA(LPCSTR printerName);
BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size);

// Printer data: values of the printer's "PrinterDriverData" key.
DWORD GetPrinterDataA(HANDLE printer, LPSTR valueName, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed);
DWORD SetPrinterDataA(HANDLE printer, LPSTR valueName, DWORD type, LPBYTE data, DWORD size);
// The same in a named key of the printer's data (one name, no '\':
// ERROR_INVALID_PARAMETER); a missing key reads as ERROR_FILE_NOT_FOUND.
DWORD GetPrinterDataExA(HANDLE printer, LPCSTR keyName, LPCSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                        LPDWORD needed);
DWORD SetPrinterDataExA(HANDLE printer, LPCSTR keyName, LPCSTR valueName, DWORD type, LPBYTE data, DWORD size);

// ---------------------------------------------------------------- jobs

struct DOC_INFO_1A {
  LPSTR pDocName;
  LPSTR pOutputFile;
  LPSTR pDatatype;
};
struct DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
};

// Level 1: starts a job on an opened printer and answers its id (0 and the
// last error on failure: ERROR_INVALID_HANDLE, ERROR_INVALID_LEVEL, or
// ERROR_INVALID_PARAMETER while a document is open on the handle).
DWORD StartDocPrinterA(HANDLE printer, DWORD level, LPBYTE docInfo);
// Appends to the job's spool file; *written is the whole size.
BOOL WritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written);
// A page of the document open on the handle begins and ends (none open:
// ERROR_SPL_NO_STARTDOC). The end is recorded where the data written so
// far ends: the job's TotalPages counts the pages ended, and the spooler
// process counts a page printed once the port has taken all of its data.
BOOL StartPagePrinter(HANDLE printer);
BOOL EndPagePrinter(HANDLE printer);
// Queues the spooled job for the spooler process.
BOOL EndDocPrinter(HANDLE printer);

// Job states (the Status of JOB_INFO_1A / 2A).
inline constexpr DWORD JOB_STATUS_PAUSED = 0x00000001;
inline constexpr DWORD JOB_STATUS_ERROR = 0x00000002;
inline constexpr DWORD JOB_STATUS_DELETING = 0x00000004;
inline constexpr DWORD JOB_STATUS_SPOOLING = 0x00000008;
inline constexpr DWORD JOB_STATUS_PRINTING = 0x00000010;
inline constexpr DWORD JOB_STATUS_PRINTED = 0x00000080;
inline constexpr DWORD JOB_STATUS_DELETED = 0x00000100;
inline constexpr DWORD JOB_STATUS_COMPLETE = 0x00001000;

// SetJob commands.
inline constexpr DWORD JOB_CONTROL_PAUSE = 1;
inline constexpr DWORD JOB_CONTROL_RESUME = 2;
inline constexpr DWORD JOB_CONTROL_CANCEL = 3;
inline constexpr DWORD JOB_CONTROL_RESTART = 4;
inline constexpr DWORD JOB_CONTROL_DELETE = 5;
inline constexpr DWORD JOB_CONTROL_SENT_TO_PRINTER = 6;
inline constexpr DWORD JOB_CONTROL_LAST_PAGE_EJECTED = 7;

struct SYSTEMTIME_SPOOLER {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

struct JOB_INFO_1A {
  DWORD JobId;
  LPSTR pPrinterName;
  LPSTR pMachineName;
  LPSTR pUserName;
  LPSTR pDocument;
  LPSTR pDatatype;
  LPSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME_SPOOLER Submitted;
};
struct JOB_INFO_2A {
  DWORD JobId;
  LPSTR pPrinterName;
  LPSTR pMachineName;
  LPSTR pUserName;
  LPSTR pDocument;
  LPSTR pNotifyName;
  LPSTR pDatatype;
  LPSTR pPrintProcessor;
  LPSTR pParameters;
  LPSTR pDriverName;
  DEVMODEA* pDevMode;
  LPSTR pStatus;
  void* pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  SYSTEMTIME_SPOOLER Submitted;
  DWORD Time;
  DWORD PagesPrinted;
};

// TotalPages: the pages ended while the job was spooled (0 when its writer
// marked none); PagesPrinted: as the spooler process counted them or a
// monitor or print processor reported them.
// Levels 1 and 2 of a job of the handle's printer (a job of another
// printer, or none: ERROR_INVALID_PARAMETER); a short buffer:
// ERROR_INSUFFICIENT_BUFFER with *needed set.
BOOL GetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD bufferSize, LPDWORD needed);
// Levels 1 and 2 take the record's PagesPrinted, as a monitor or print
// processor reports the pages the device has printed (its other members
// are not kept), and then the command when one is given.
// Level 0 with a command: CANCEL and DELETE end the job (a job being
// despooled stops at its next write; one whose data went and that waits
// for its last page ends at once), PAUSE and RESUME hold and free a
// queued job, RESTART prints a queued, paused or failed job again from its
// first byte (a job being spooled, printed or cancelled: ERROR_BUSY; a
// printed or deleted one: ERROR_INVALID_PARAMETER), SENT_TO_PRINTER and
// LAST_PAGE_EJECTED are the monitor's reports; LAST_PAGE_EJECTED makes a
// job "printed" that did not fail, once its document has ended at the
// port without a failure.
BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command);
// Levels 1 and 2, the printer's jobs in id order from the firstJob-th,
// ended ones too.
BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE jobs, DWORD bufferSize, LPDWORD needed,
               LPDWORD returned);

// --------------------------------------------------------------- ports

struct PORT_INFO_1A {
  LPSTR pName;
};
struct PORT_INFO_2A {
  LPSTR pPortName;
  LPSTR pMonitorName;
  LPSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};
struct PORT_INFO_1W {
  LPWSTR pName;
};
struct PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};
inline constexpr DWORD PORT_TYPE_WRITE = 0x0001;
inline constexpr DWORD PORT_TYPE_READ = 0x0002;

// Levels 1 and 2: the ports of every monitor, as the monitors listed them.
// Outside the spooler process the spooler first asks each monitor again.
BOOL EnumPortsA(LPSTR serverName, DWORD level, LPBYTE ports, DWORD bufferSize, LPDWORD needed, LPDWORD returned);
BOOL EnumPortsW(LPWSTR serverName, DWORD level, LPBYTE ports, DWORD bufferSize, LPDWORD needed, LPDWORD returned);
// Has the monitor's AddPort routine add a port (its own dialog, or none).
// A monitor without that routine: ERROR_NOT_SUPPORTED.
BOOL AddPortA(LPSTR serverName, HWND window, LPSTR monitorName);

// The port's monitor shows its own dialog for the port, as the NT spooler
// has it: the user-interface library that the monitor names ("MonitorUI"
// on ",XcvPort <port>") is loaded into the calling process, and the
// function of its InitializePrintMonitorUI table is called with the window
// (configure: pfnConfigurePortUI, delete: pfnDeletePortUI). Errors: the
// port's (ERROR_UNKNOWN_PORT), ERROR_NOT_SUPPORTED for a monitor without a
// user-interface library, the library's load error, or FALSE with the last
// error that the library's function left.
BOOL ConfigurePortA(LPSTR serverName, HWND window, LPSTR portName);
BOOL DeletePortA(LPSTR serverName, HWND window, LPSTR portName);

// The transceive call on a handle of OpenPrinter(",XcvMonitor ..." or
// ",XcvPort ..."): the monitor's answer goes to *status, TRUE when it was
// reached.
BOOL XcvDataW(HANDLE xcv, LPCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize, PDWORD needed,
              PDWORD status);

// ------------------------------------------------- port monitor tables

// What the spooler hands a monitor's InitializePrintMonitor2.
struct MONITORINIT {
  DWORD cbSize;
  HANDLE hSpooler;
  HKEY hckRegistryRoot;
  void* pMonitorReg;
  BOOL bLocal;
  LPCWSTR pszServerName;
};

// The routines of a monitor with the transceive channel, as
// InitializePrintMonitor2 answers them; cbSize is this build's size of the
// record (the monitor may give a smaller one: routines past it are absent).
struct MONITOR2 {
  DWORD cbSize;
  BOOL(*pfnEnumPorts)
  (HANDLE monitor, LPWSTR name, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned);
  BOOL (*pfnOpenPort)(HANDLE monitor, LPWSTR name, PHANDLE port);
  BOOL(*pfnOpenPortEx)
  (HANDLE monitor, HANDLE otherMonitor, LPWSTR portName, LPWSTR printerName, PHANDLE port, MONITOR2* otherTable);
  BOOL (*pfnStartDocPort)(HANDLE port, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);
  BOOL (*pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written);
  BOOL (*pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD read);
  BOOL (*pfnEndDocPort)(HANDLE port);
  BOOL (*pfnClosePort)(HANDLE port);
  BOOL (*pfnAddPort)(HANDLE monitor, LPWSTR name, HWND window, LPWSTR monitorName);
  BOOL (*pfnAddPortEx)(HANDLE monitor, LPWSTR name, DWORD level, LPBYTE buffer, LPWSTR monitorName);
  BOOL (*pfnConfigurePort)(HANDLE monitor, LPWSTR name, HWND window, LPWSTR portName);
  BOOL (*pfnDeletePort)(HANDLE monitor, LPWSTR name, HWND window, LPWSTR portName);
  BOOL(*pfnGetPrinterDataFromPort)
  (HANDLE port, DWORD controlId, LPWSTR valueName, LPWSTR inBuffer, DWORD inSize, LPWSTR outBuffer, DWORD outSize,
   LPDWORD returned);
  BOOL (*pfnSetPortTimeOuts)(HANDLE port, void* timeouts, DWORD reserved);
  BOOL (*pfnXcvOpenPort)(HANDLE monitor, LPCWSTR object, DWORD grantedAccess, PHANDLE xcv);
  DWORD(*pfnXcvDataPort)
  (HANDLE xcv, LPCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize, PDWORD needed);
  BOOL (*pfnXcvClosePort)(HANDLE xcv);
  void (*pfnShutdown)(HANDLE monitor);
  DWORD (*pfnSendRecvBidiDataFromPort)(HANDLE port, DWORD access, LPCWSTR action, void* request, void** response);
};
using PMONITOR2 = MONITOR2*;
using LPMONITOR2 = MONITOR2*;

// The monitor's entry, looked up by this name in its library.
using InitializePrintMonitor2Function = LPMONITOR2 (*)(MONITORINIT* init, PHANDLE monitor);

// The routines of a monitor for the NT spooler without the transceive
// channel: wide texts, no monitor handle.
struct MONITOR {
  BOOL (*pfnEnumPorts)(LPWSTR name, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned);
  BOOL (*pfnOpenPort)(LPWSTR name, PHANDLE port);
  BOOL (*pfnOpenPortEx)(LPWSTR portName, LPWSTR printerName, PHANDLE port, MONITOR* otherTable);
  BOOL (*pfnStartDocPort)(HANDLE port, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);
  BOOL (*pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written);
  BOOL (*pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD read);
  BOOL (*pfnEndDocPort)(HANDLE port);
  BOOL (*pfnClosePort)(HANDLE port);
  BOOL (*pfnAddPort)(LPWSTR name, HWND window, LPWSTR monitorName);
  BOOL (*pfnAddPortEx)(LPWSTR name, DWORD level, LPBYTE buffer, LPWSTR monitorName);
  BOOL (*pfnConfigurePort)(LPWSTR name, HWND window, LPWSTR portName);
  BOOL (*pfnDeletePort)(LPWSTR name, HWND window, LPWSTR portName);
  BOOL(*pfnGetPrinterDataFromPort)
  (HANDLE port, DWORD controlId, LPWSTR valueName, LPWSTR inBuffer, DWORD inSize, LPWSTR outBuffer, DWORD outSize,
   LPDWORD returned);
  BOOL (*pfnSetPortTimeOuts)(HANDLE port, void* timeouts, DWORD reserved);
};
// What InitializePrintMonitor answers: the size of the routines, then them.
struct MONITOREX {
  DWORD dwMonitorSize;
  MONITOR Monitor;
};
using InitializePrintMonitorFunction = MONITOREX* (*)(LPWSTR registryRoot);

// The routines of a monitor for the 9x spooler, which InitializeMonitorEx
// writes into the spooler's record: ANSI texts, no monitor handle.
struct MONITOR9X {
  BOOL (*pfnEnumPorts)(LPSTR name, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned);
  BOOL (*pfnOpenPort)(LPSTR name, PHANDLE port);
  BOOL (*pfnOpenPortEx)(LPSTR portName, LPSTR printerName, PHANDLE port, MONITOR9X* otherTable);
  BOOL (*pfnStartDocPort)(HANDLE port, LPSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);
  BOOL (*pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written);
  BOOL (*pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD read);
  BOOL (*pfnEndDocPort)(HANDLE port);
  BOOL (*pfnClosePort)(HANDLE port);
  BOOL (*pfnAddPort)(LPSTR name, HWND window, LPSTR monitorName);
  BOOL (*pfnConfigurePort)(LPSTR name, HWND window, LPSTR portName);
  BOOL (*pfnDeletePort)(LPSTR name, HWND window, LPSTR portName);
  BOOL(*pfnGetPrinterDataFromPort)
  (HANDLE port, DWORD controlId, LPSTR valueName, LPSTR inBuffer, DWORD inSize, LPSTR outBuffer, DWORD outSize,
   LPDWORD returned);
  BOOL (*pfnSetPortTimeOuts)(HANDLE port, void* timeouts, DWORD reserved);
};
using InitializeMonitorExFunction = BOOL (*)(LPSTR registryRoot, MONITOR9X* table);

// -------------------------------------------------------------- drivers
// Printer drivers are kept under the Print key's
// "Environments\Windows NT x86\Drivers\Version-3" + "\" + driver name ("Driver", "Data File", "Config File", "Help
// File" as file names of the driver directory's "\3\" folder). The driver
// directory is "C:\WINDOWS\system32\spool\drivers\w32x86" of the root;
// the installer (or a test) copies the driver's files into its "\3\"
// folder, from which the graphics engine loads them.

struct DRIVER_INFO_2A {
  DWORD cVersion;
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDriverPath;
  LPSTR pDataFile;
  LPSTR pConfigFile;
};
struct DRIVER_INFO_3A {
  DWORD cVersion;
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDriverPath;
  LPSTR pDataFile;
  LPSTR pConfigFile;
  LPSTR pHelpFile;
  LPSTR pDependentFiles;
  LPSTR pMonitorName;
  LPSTR pDefaultDataType;
};
struct PRINTER_INFO_4A {
  LPSTR pPrinterName;
  LPSTR pServerName;
  DWORD Attributes;
};
// The printer's settings alone: level 8 the global ones, level 9 the
// user's (this spooler keeps one set for all users: both are the printer's
// own). Null when the printer has none.
struct PRINTER_INFO_8A {
  DEVMODEA* pDevMode;
};
struct PRINTER_INFO_9A {
  DEVMODEA* pDevMode;
};

// Level 1 only; the environment none, "" or "Windows NT x86". A short
// buffer: ERROR_INSUFFICIENT_BUFFER with *needed (the length with its NUL).
BOOL GetPrinterDriverDirectoryA(LPSTR serverName, LPSTR environment, DWORD level, LPBYTE driverDirectory,
                                DWORD bufferSize, LPDWORD needed);
// Levels 2 and 3: records a driver (name, environment and driver file
// required: ERROR_INVALID_PARAMETER; level 3 also its help file and its
// "Dependent Files", a list of names each ended by a NUL, with one more NUL). Files in the driver folder's "\3\" (or
// given by bare names) are kept by their names, files elsewhere by their
// full paths, so that a driver can run from the program folder. A driver of
// that name is replaced. Then the driver's interface library (its "Config
// File") gets DrvDriverEvent(DRIVER_EVENT_INITIALIZE) with a wide level-2
// record, in the calling process.
BOOL AddPrinterDriverA(LPSTR serverName, DWORD level, LPBYTE driverInfo);
// Forgets a driver's record (its files stay, as on the system). No driver of
// that name: ERROR_UNKNOWN_PRINTER_DRIVER; a printer that still uses it:
// ERROR_PRINTER_DRIVER_IN_USE, nothing changed.
inline constexpr DWORD ERROR_PRINTER_DRIVER_IN_USE = 3001;
BOOL DeletePrinterDriverA(LPSTR serverName, LPSTR environment, LPSTR driverName);
// Level 2 of the printer's driver, with the file names as full paths of the
// driver directory's "\3\" folder. A printer whose driver is not recorded:
// ERROR_UNKNOWN_PRINTER_DRIVER.
BOOL GetPrinterDriverA(HANDLE printer, LPSTR environment, DWORD level, LPBYTE driverInfo, DWORD bufferSize,
                       LPDWORD needed);
// Levels 2 (names, port, driver, processor, datatype, attributes, status and
// the printer's own devmode, none when it has none), 4, 8 and 9 (the
// devmode alone). Texts and the narrow devmode follow the record in the
// buffer; a short buffer: ERROR_INSUFFICIENT_BUFFER with *needed.
BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE info, DWORD bufferSize, LPDWORD needed);

// ------------------------------------------------------ print processors
// Print processors are kept under the Print key's "Environments\Windows NT
// x86\Print Processors\" + name ("Driver": the library's file name in the
// print processor directory "C:\WINDOWS\system32\spool\prtprocs\w32x86" of
// the root, or its full path when it lies elsewhere). At despooling, a job
// whose datatype is not raw ("RAW", "RAW [FF appended]", "RAW [FF auto]")
// goes to a print processor that lists the datatype: the printer's own
// ("Print Processor") when it does, else the first recorded one that does.
// The spooler process loads it and calls, in this order, OpenPrintProcessor,
// PrintDocumentOnPrintProcessor and ClosePrintProcessor. The processor's
// own printing makes new jobs of the printer, which the port prints after
// it; the processed job ends printed, or failed with the processor's error
// (ERROR_UNKNOWN_PRINTPROCESSOR when no processor takes its datatype).

struct PRINTPROCESSOR_INFO_1A {
  LPSTR pName;
};
struct DATATYPES_INFO_1A {
  LPSTR pName;
};
struct DATATYPES_INFO_1W {
  LPWSTR pName;
};

// What the spooler hands OpenPrintProcessor. This spooler has no
// ReadPrinter: pSpoolFile is the job's spool file, which the processor
// reads itself.
struct PRINTPROCESSOROPENDATA {
  void* pDevMode;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  LPWSTR pDocumentName;
  DWORD JobId;
  LPWSTR pOutputFile;
  LPWSTR pPrinterName;
  LPCSTR pSpoolFile;
};

// The exports of a print processor library, found by these names.
using EnumPrintProcessorDatatypesWFunction = BOOL (*)(LPWSTR serverName, LPWSTR processorName, DWORD level,
                                                      LPBYTE datatypes, DWORD bufferSize, LPDWORD needed,
                                                      LPDWORD returned);
using OpenPrintProcessorFunction = HANDLE (*)(LPWSTR printerName, PRINTPROCESSOROPENDATA* data);
using PrintDocumentOnPrintProcessorFunction = BOOL (*)(HANDLE processor, LPWSTR documentName);
using ClosePrintProcessorFunction = BOOL (*)(HANDLE processor);

// Records a print processor (name and library required:
// ERROR_INVALID_PARAMETER; environment none, "" or "Windows NT x86":
// ERROR_INVALID_ENVIRONMENT otherwise); a processor of that name:
// ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED, nothing changed.
BOOL AddPrintProcessorA(LPSTR serverName, LPSTR environment, LPSTR pathName, LPSTR printProcessorName);
// Forgets a print processor's record (its library stays); an unknown one:
// ERROR_UNKNOWN_PRINTPROCESSOR.
BOOL DeletePrintProcessorA(LPSTR serverName, LPSTR environment, LPSTR printProcessorName);
// Level 1, the recorded processors by name, as EnumPrintersA fills its
// buffer.
BOOL EnumPrintProcessorsA(LPSTR serverName, LPSTR environment, DWORD level, LPBYTE processors, DWORD bufferSize,
                          LPDWORD needed, LPDWORD returned);
// Level 1, the datatypes the processor's library lists (it is loaded for
// the question); an unknown processor: ERROR_UNKNOWN_PRINTPROCESSOR; a
// library that cannot be loaded: its load error.
BOOL EnumPrintProcessorDatatypesA(LPSTR serverName, LPSTR printProcessorName, DWORD level, LPBYTE datatypes,
                                  DWORD bufferSize, LPDWORD needed, LPDWORD returned);
// Level 1: the print processor directory (as GetPrinterDriverDirectoryA).
BOOL GetPrintProcessorDirectoryA(LPSTR serverName, LPSTR environment, DWORD level, LPBYTE directory, DWORD bufferSize,
                                 LPDWORD needed);

// ------------------------------------------------------ layer extensions

namespace platform::spooler {

// Waits, at most the given time, for a job to reach its end: printed,
// failed or deleted. True with the final status; false on time-out (the
// last status read) or for an unknown job.
bool waitForJobEnd(DWORD jobId, DWORD milliseconds, DWORD& status);
// The same through restarts of the spooler process: when the process ends
// (it died, or was stopped) while the job has not, `spoolerEnded` is told,
// a spooler process is made to run again (the service manager starts again
// one that died; this call starts one otherwise) and `spoolerRunning` is
// told its process id, 0 when none answers (the wait then ends, false).
bool waitForJobEnd(DWORD jobId, DWORD milliseconds, DWORD& status, const std::function<void()>& spoolerEnded,
                   const std::function<void(DWORD)>& spoolerRunning);
// Waits, at most the given time, until every bit of `bits` is set in the
// job's status; true with that status, false on time-out or for an unknown
// job (the last status read).
bool waitForJobStatus(DWORD jobId, DWORD bits, DWORD milliseconds, DWORD& status);
// Waits, at most the given time, until the job has printed at least
// `pages` pages; true with the pages printed, false on time-out, once the
// job ended short of them, or for an unknown job (the last count read).
bool waitForJobPages(DWORD jobId, DWORD pages, DWORD milliseconds, DWORD& printed);
// The status of a job; false when there is no such job.
bool jobStatus(DWORD jobId, DWORD& status);
// The Win32 number that failed a job (0 when none did).
DWORD jobError(DWORD jobId);
// Whether a failed job failed at its port before the port took any of its
// data: its device did not answer.
bool jobUnanswered(DWORD jobId);
// The SetJob commands that reached a job: bit n for command n (0 when
// there is no such job).
DWORD jobControls(DWORD jobId);
// Asks a running spooler process to stop and waits, bounded, for its end;
// true when none runs any more.
bool stopSpooler(DWORD milliseconds);
// The process id of the running spooler process, 0 when none runs.
DWORD spoolerProcessId();
// The library path of the print processor that takes `datatype` for the
// printer (see above); false when none does.
bool printProcessorFor(const std::string& printer, const std::string& datatype, std::string& library);

// The size of the wide record drivers keep (DEVMODEW without its private
// part).
inline constexpr WORD kWideDevmodeSize = 220;
// The wide record (dmSize 220, the names widened) with the narrow one's
// private part after it; empty when the narrow record is refused (none, or
// dmSize under 44). Fields past the narrow record's dmSize are zero.
std::vector<BYTE> wideDevmode(const DEVMODEA* narrow);
// The narrow record (dmSize 156; a character past 0xFF of a name becomes
// '?') with the wide one's private part after it; empty when the wide record
// is none or too small to state its sizes and fields (dmSize under 76).
std::vector<BYTE> narrowDevmode(const void* wide);
// The bytes a narrow record states it fills (dmSize + dmDriverExtra).
std::size_t narrowDevmodeBytes(const DEVMODEA* narrow);

}  // namespace platform::spooler
