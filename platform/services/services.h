// The service control manager of the platform layer and a service
// program's side of it, as the system calls them through "advapi32".
//
// Services are kept in the registry of the root, as the system keeps them:
// HKLM "SYSTEM\CurrentControlSet\Services\<name>" with "Type", "Start",
// "ErrorControl" (DWORDs), "ImagePath" (REG_EXPAND_SZ, the command line),
// "DisplayName", "ObjectName" (strings) and "DeleteFlag" (DWORD 1) once
// the service is marked for deletion. Names compare without case.
//
// There is no manager process: what runs is kept in the root's folder
// "services" (mode 0700), one status file per started service (written by
// StartServiceA and by the program's SetServiceStatus, with the program's
// process id) and one control socket per running program (mode 0600, the
// peer checked to be the same user or root). A service with a restart
// among its failure actions is watched, while it runs, by the layer's
// program "servicewatch", which takes those actions.
//
// - StartServiceA starts the program with CreateProcessA on the command
//   line "ImagePath" (split by the Windows rules), reports
//   SERVICE_START_PENDING, and returns once the program's
//   StartServiceCtrlDispatcherA serves the controls and the service has
//   reported its state once. A program that ends first (or reports
//   SERVICE_STOPPED first): ERROR_PROCESS_ABORTED (or its exit code); one that never calls the dispatcher
//   within the root setting "ServiceStartTimeoutMs" (default 30000):
//   ERROR_SERVICE_REQUEST_TIMEOUT. Running already: ERROR_SERVICE_ALREADY_RUNNING;
//   "Start" 4 (disabled): ERROR_SERVICE_DISABLED.
// - ControlService sends the control to the program's handler, on the
//   dispatcher's thread, and returns when the handler has returned (bounded
//   by "ServiceControlTimeoutMs", default 30000: ERROR_SERVICE_REQUEST_TIMEOUT),
//   with the status the program reported last. Not running:
//   ERROR_SERVICE_NOT_ACTIVE; a control that the reported status does not
//   accept: ERROR_INVALID_SERVICE_CONTROL; a start or stop pending:
//   ERROR_SERVICE_CANNOT_ACCEPT_CTRL (interrogation is always sent).
// - A program that has died is SERVICE_STOPPED, whatever it reported last.
// - DeleteService marks the service; it goes (key and run-time files) as
//   soon as it is seen stopped. A marked service cannot be started, marked
//   again or created anew: ERROR_SERVICE_MARKED_FOR_DELETE. Open handles do
//   not keep it (the system waits for the last handle too).
// - StartServiceCtrlDispatcherA works only in a program that StartServiceA
//   started for a service of the table (otherwise
//   ERROR_FAILED_SERVICE_CONTROLLER_CONNECT); it runs the service's main
//   function on a thread of its own, serves controls on the calling thread,
//   and returns once the service has reported SERVICE_STOPPED.
// - Failure actions (ChangeServiceConfig2A): a program that ends without
//   having reported SERVICE_STOPPED has failed. The first failure takes
//   the first action, the second the second, every later one the last;
//   the count starts again once dwResetPeriod seconds passed without a
//   failure (INFINITE: never). SC_ACTION_RESTART starts the program again
//   after the action's Delay in milliseconds, without the arguments of the
//   first start; SC_ACTION_NONE leaves the service stopped. A failure
//   while a restarted program starts counts as one more. Kept as the
//   binary value "FailureActions".
// - Only the local manager and the "ServicesActive" database exist: another
//   machine: RPC_S_SERVER_UNAVAILABLE; another database:
//   ERROR_DATABASE_DOES_NOT_EXIST. Access masks and accounts are recorded,
//   not enforced; the program runs as the caller's user.
//
// Every call answers FALSE or null with the thread's last error set.
#pragma once

#include "platform/base/base.h"

struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;
struct SERVICE_STATUS_HANDLE__;
using SERVICE_STATUS_HANDLE = SERVICE_STATUS_HANDLE__*;

inline constexpr DWORD SC_MANAGER_CONNECT = 0x0001;
inline constexpr DWORD SC_MANAGER_CREATE_SERVICE = 0x0002;
inline constexpr DWORD SC_MANAGER_ALL_ACCESS = 0xF003F;
inline constexpr DWORD SERVICE_QUERY_STATUS = 0x0004;
inline constexpr DWORD SERVICE_START = 0x0010;
inline constexpr DWORD SERVICE_STOP = 0x0020;
inline constexpr DWORD SERVICE_ALL_ACCESS = 0xF01FF;

inline constexpr DWORD SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr DWORD SERVICE_WIN32_SHARE_PROCESS = 0x20;
inline constexpr DWORD SERVICE_AUTO_START = 2;
inline constexpr DWORD SERVICE_DEMAND_START = 3;
inline constexpr DWORD SERVICE_DISABLED = 4;
inline constexpr DWORD SERVICE_ERROR_IGNORE = 0;
inline constexpr DWORD SERVICE_ERROR_NORMAL = 1;
inline constexpr DWORD SERVICE_NO_CHANGE = 0xFFFFFFFF;

inline constexpr DWORD SERVICE_STOPPED = 1;
inline constexpr DWORD SERVICE_START_PENDING = 2;
inline constexpr DWORD SERVICE_STOP_PENDING = 3;
inline constexpr DWORD SERVICE_RUNNING = 4;
inline constexpr DWORD SERVICE_CONTINUE_PENDING = 5;
inline constexpr DWORD SERVICE_PAUSE_PENDING = 6;
inline constexpr DWORD SERVICE_PAUSED = 7;

inline constexpr DWORD SERVICE_CONTROL_STOP = 1;
inline constexpr DWORD SERVICE_CONTROL_PAUSE = 2;
inline constexpr DWORD SERVICE_CONTROL_CONTINUE = 3;
inline constexpr DWORD SERVICE_CONTROL_INTERROGATE = 4;

inline constexpr DWORD SERVICE_ACCEPT_STOP = 0x1;
inline constexpr DWORD SERVICE_ACCEPT_PAUSE_CONTINUE = 0x2;

struct SERVICE_STATUS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
};
using LPSERVICE_STATUS = SERVICE_STATUS*;

inline constexpr int SC_STATUS_PROCESS_INFO = 0;
struct SERVICE_STATUS_PROCESS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
  DWORD dwProcessId;  // 0 unless running
  DWORD dwServiceFlags;
};

// NotifyServiceStatusChangeA: the record the caller keeps until its
// callback has run, and the states it may wait for (one bit per state).
using PFN_SC_NOTIFY_CALLBACK = void (*)(PVOID notify);  // the SERVICE_NOTIFYA
struct SERVICE_NOTIFYA {
  DWORD dwVersion;  // SERVICE_NOTIFY_STATUS_CHANGE
  PFN_SC_NOTIFY_CALLBACK pfnNotifyCallback;
  PVOID pContext;
  DWORD dwNotificationStatus;  // set before the callback runs
  SERVICE_STATUS_PROCESS ServiceStatus;
  DWORD dwNotificationTriggered;  // the state's bit
  LPSTR pszServiceNames;          // unused: no service is created or deleted by notification here
};
using PSERVICE_NOTIFYA = SERVICE_NOTIFYA*;
inline constexpr DWORD SERVICE_NOTIFY_STATUS_CHANGE = 2;
inline constexpr DWORD SERVICE_NOTIFY_STOPPED = 0x01;
inline constexpr DWORD SERVICE_NOTIFY_START_PENDING = 0x02;
inline constexpr DWORD SERVICE_NOTIFY_STOP_PENDING = 0x04;
inline constexpr DWORD SERVICE_NOTIFY_RUNNING = 0x08;
inline constexpr DWORD SERVICE_NOTIFY_CONTINUE_PENDING = 0x10;
inline constexpr DWORD SERVICE_NOTIFY_PAUSE_PENDING = 0x20;
inline constexpr DWORD SERVICE_NOTIFY_PAUSED = 0x40;

// ChangeServiceConfig2A.
inline constexpr DWORD SERVICE_CONFIG_FAILURE_ACTIONS = 2;
enum SC_ACTION_TYPE : DWORD {
  SC_ACTION_NONE = 0,
  SC_ACTION_RESTART = 1,
  SC_ACTION_REBOOT = 2,
  SC_ACTION_RUN_COMMAND = 3
};
struct SC_ACTION {
  SC_ACTION_TYPE Type;
  DWORD Delay;  // milliseconds before the action
};
struct SERVICE_FAILURE_ACTIONSA {
  DWORD dwResetPeriod;  // seconds without a failure that reset the count; INFINITE: never
  LPSTR lpRebootMsg;    // null or empty: no reboots are taken
  LPSTR lpCommand;      // null or empty: no commands are run
  DWORD cActions;
  SC_ACTION* lpsaActions;
};

using LPSERVICE_MAIN_FUNCTIONA = void (*)(DWORD argc, LPSTR* argv);
using LPHANDLER_FUNCTION = void (*)(DWORD control);
struct SERVICE_TABLE_ENTRYA {
  LPSTR lpServiceName;
  LPSERVICE_MAIN_FUNCTIONA lpServiceProc;
};

// The manager and its services. The functions are this layer's; programs
// of the system bind them from "advapi32" by name.
namespace platform::services {

SC_HANDLE OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD desiredAccess);
// Name: 1..256 characters, no '/' or '\' (ERROR_INVALID_NAME); a command
// line is required (ERROR_INVALID_PARAMETER). Taken: ERROR_SERVICE_EXISTS.
SC_HANDLE CreateServiceA(SC_HANDLE manager, LPCSTR serviceName, LPCSTR displayName, DWORD desiredAccess,
                         DWORD serviceType, DWORD startType, DWORD errorControl, LPCSTR binaryPathName,
                         LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies, LPCSTR serviceStartName,
                         LPCSTR password);
// Unknown: ERROR_SERVICE_DOES_NOT_EXIST.
SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD desiredAccess);
BOOL CloseServiceHandle(SC_HANDLE handle);
BOOL DeleteService(SC_HANDLE service);
// The arguments reach the service's main function after its name.
BOOL StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv);
BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status);
BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status);
// Level SC_STATUS_PROCESS_INFO only (else ERROR_INVALID_LEVEL); a buffer
// below sizeof(SERVICE_STATUS_PROCESS): ERROR_INSUFFICIENT_BUFFER.
BOOL QueryServiceStatusEx(SC_HANDLE service, int infoLevel, LPBYTE buffer, DWORD bufferSize, LPDWORD bytesNeeded);
// SERVICE_NO_CHANGE and null keep a setting.
BOOL ChangeServiceConfigA(SC_HANDLE service, DWORD serviceType, DWORD startType, DWORD errorControl,
                          LPCSTR binaryPathName, LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies,
                          LPCSTR serviceStartName, LPCSTR password, LPCSTR displayName);

// SERVICE_CONFIG_FAILURE_ACTIONS only (else ERROR_INVALID_LEVEL); a null
// record: ERROR_INVALID_PARAMETER. cActions 0 removes the actions; at most
// 32 (ERROR_INVALID_PARAMETER); SC_ACTION_REBOOT, SC_ACTION_RUN_COMMAND, a
// reboot message or a command are not taken: ERROR_NOT_SUPPORTED.
BOOL ChangeServiceConfig2A(SC_HANDLE service, DWORD infoLevel, LPVOID info);

// Runs notify->pfnNotifyCallback(notify) once, when the service is in one
// of the mask's states (at once when it is already), with
// dwNotificationStatus ERROR_SUCCESS, the status and the state's bit; a
// service that is deleted meanwhile: ERROR_SERVICE_MARKED_FOR_DELETE. The
// layer has no asynchronous procedure calls: the callback runs on a
// thread of the layer, not in an alertable wait of the caller (a caller
// that waits sets an event from it). Answers ERROR_SUCCESS or the error
// (not the last error): a null record or callback, another version, a
// mask without a known state: ERROR_INVALID_PARAMETER; a notification of
// the handle still waiting: ERROR_BUSY. Closing the handle cancels a
// waiting notification and waits for a callback that runs (unless the
// callback itself closes it); the record must live until then.
DWORD NotifyServiceStatusChangeA(SC_HANDLE service, DWORD notifyMask, PSERVICE_NOTIFYA notify);

BOOL StartServiceCtrlDispatcherA(const SERVICE_TABLE_ENTRYA* table);
// A name that this program does not serve: ERROR_SERVICE_NOT_IN_EXE.
SERVICE_STATUS_HANDLE RegisterServiceCtrlHandlerA(LPCSTR serviceName, LPHANDLER_FUNCTION handler);
BOOL SetServiceStatus(SERVICE_STATUS_HANDLE handle, LPSERVICE_STATUS status);

}  // namespace platform::services
