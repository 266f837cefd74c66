// Kernel objects of the platform layer: threads, events, mutexes, semaphores,
// waits, named shared memory (file mappings), processes, and the security
// descriptors that the create calls accept.
//
// Every kernel object, named or not, lives in the object table of the
// sandbox root (a file under rootPath()/kernel/, mapped shared), so named
// objects are shared by every process of one root and any mix of objects can
// be waited on together. An object lives while any process holds a handle to
// it (or a view of it, for a mapping); handles are closed with CloseHandle
// (platform/base/handles.h). A full table (8192 objects per root) fails
// creation with ERROR_NO_SYSTEM_RESOURCES. A mutex whose owner thread or
// process ended while holding it is handed to the next waiter with
// WAIT_ABANDONED: at once when the owner thread ends, within 50 ms when its
// whole process is killed.
//
// Used by the foundation library (Thread, Event, Mutex, Semaphore, Security,
// Application) and by the modules of the layer that signal events from their
// own code (files, devices).
#pragma once

#include "platform/base/base.h"
#include "platform/base/handles.h"

#include <memory>
#include <string>
#include <vector>

// ------------------------------------------------------------ constants

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Access rights. They are recorded where the calls take them, never enforced.
// The generic rights and DELETE are the base's, shared with the file calls.
using ACCESS_MASK = DWORD;
inline constexpr ACCESS_MASK READ_CONTROL = 0x00020000;
inline constexpr ACCESS_MASK WRITE_DAC = 0x00040000;
inline constexpr ACCESS_MASK WRITE_OWNER = 0x00080000;
inline constexpr ACCESS_MASK SYNCHRONIZE = 0x00100000;
inline constexpr ACCESS_MASK STANDARD_RIGHTS_REQUIRED = 0x000F0000;
inline constexpr ACCESS_MASK EVENT_MODIFY_STATE = 0x0002;
inline constexpr ACCESS_MASK EVENT_ALL_ACCESS = 0x001F0003;
inline constexpr ACCESS_MASK MUTEX_MODIFY_STATE = 0x0001;
inline constexpr ACCESS_MASK MUTEX_ALL_ACCESS = 0x001F0001;
inline constexpr ACCESS_MASK SEMAPHORE_MODIFY_STATE = 0x0002;
inline constexpr ACCESS_MASK SEMAPHORE_ALL_ACCESS = 0x001F0003;
inline constexpr ACCESS_MASK THREAD_ALL_ACCESS = 0x001FFFFF;
inline constexpr ACCESS_MASK PROCESS_ALL_ACCESS = 0x001FFFFF;

// ------------------------------------------------------------- security
//
// Descriptors, access lists and identifiers keep the system's byte layout so
// that code which sizes them by hand ("8 + sid length + 8") works. They are
// accepted and recorded, never enforced: every account of the machine may
// open every object of the root.

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
};
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;
static_assert(sizeof(SID_IDENTIFIER_AUTHORITY) == 6);

inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NULL_SID_AUTHORITY = {{0, 0, 0, 0, 0, 0}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_WORLD_SID_AUTHORITY = {{0, 0, 0, 0, 0, 1}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NT_AUTHORITY = {{0, 0, 0, 0, 0, 5}};
inline constexpr DWORD SECURITY_WORLD_RID = 0x00000000;
inline constexpr DWORD SECURITY_LOCAL_SYSTEM_RID = 0x00000012;
inline constexpr DWORD SECURITY_BUILTIN_DOMAIN_RID = 0x00000020;
inline constexpr DWORD DOMAIN_ALIAS_RID_ADMINS = 0x00000220;

// A security identifier: revision 1, count of sub-authorities, authority,
// then that many 32-bit sub-authorities (8 + 4 * count bytes).
struct SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[1];
};
static_assert(sizeof(SID) == 12);
using PSID = void*;
inline constexpr BYTE SID_REVISION = 1;
inline constexpr BYTE SID_MAX_SUB_AUTHORITIES = 15;

// An access list: this 8-byte header followed by AceCount entries.
struct ACL {
  BYTE AclRevision;
  BYTE Sbz1;
  WORD AclSize;
  WORD AceCount;
  WORD Sbz2;
};
using PACL = ACL*;
static_assert(sizeof(ACL) == 8);
inline constexpr DWORD ACL_REVISION = 2;
inline constexpr DWORD ACL_REVISION_DS = 4;

struct ACE_HEADER {
  BYTE AceType;
  BYTE AceFlags;
  WORD AceSize;
};
static_assert(sizeof(ACE_HEADER) == 4);

// An access-allowed entry: header, mask, then the identifier in place from
// SidStart on (its size is 8 + the identifier's length).
struct ACCESS_ALLOWED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
};
using PACCESS_ALLOWED_ACE = ACCESS_ALLOWED_ACE*;
static_assert(sizeof(ACCESS_ALLOWED_ACE) == 12);

inline constexpr BYTE ACCESS_ALLOWED_ACE_TYPE = 0x0;
inline constexpr BYTE ACCESS_DENIED_ACE_TYPE = 0x1;
inline constexpr BYTE OBJECT_INHERIT_ACE = 0x1;
inline constexpr BYTE CONTAINER_INHERIT_ACE = 0x2;
inline constexpr BYTE NO_PROPAGATE_INHERIT_ACE = 0x4;
inline constexpr BYTE INHERIT_ONLY_ACE = 0x8;

// A descriptor in absolute form. Held in process memory only.
using SECURITY_DESCRIPTOR_CONTROL = WORD;
struct SECURITY_DESCRIPTOR {
  BYTE Revision;
  BYTE Sbz1;
  SECURITY_DESCRIPTOR_CONTROL Control;
  PSID Owner;
  PSID Group;
  PACL Sacl;
  PACL Dacl;
};
using PSECURITY_DESCRIPTOR = void*;
inline constexpr DWORD SECURITY_DESCRIPTOR_REVISION = 1;
inline constexpr DWORD SECURITY_DESCRIPTOR_MIN_LENGTH = sizeof(SECURITY_DESCRIPTOR);
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_PRESENT = 0x0004;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_DEFAULTED = 0x0008;

using SECURITY_INFORMATION = DWORD;
inline constexpr SECURITY_INFORMATION OWNER_SECURITY_INFORMATION = 0x00000001;
inline constexpr SECURITY_INFORMATION GROUP_SECURITY_INFORMATION = 0x00000002;
inline constexpr SECURITY_INFORMATION DACL_SECURITY_INFORMATION = 0x00000004;
inline constexpr SECURITY_INFORMATION SACL_SECURITY_INFORMATION = 0x00000008;

// nLength holds this build's sizeof(SECURITY_ATTRIBUTES).
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

enum SE_OBJECT_TYPE {
  SE_UNKNOWN_OBJECT_TYPE = 0,
  SE_FILE_OBJECT,
  SE_SERVICE,
  SE_PRINTER,
  SE_REGISTRY_KEY,
  SE_LMSHARE,
  SE_KERNEL_OBJECT,
  SE_WINDOW_OBJECT,
};

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision);
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL daclPresent, PACL dacl, BOOL daclDefaulted);
BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL daclPresent, PACL* dacl,
                               LPBOOL daclDefaulted);
BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor);

// Allocates an identifier with `count` (1..8) sub-authorities; free it with FreeSid.
BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD subAuthority0,
                              DWORD subAuthority1, DWORD subAuthority2, DWORD subAuthority3, DWORD subAuthority4,
                              DWORD subAuthority5, DWORD subAuthority6, DWORD subAuthority7, PSID* sid);
PVOID FreeSid(PSID sid);
BOOL IsValidSid(PSID sid);
DWORD GetLengthSid(PSID sid);
BOOL EqualSid(PSID first, PSID second);

BOOL InitializeAcl(PACL acl, DWORD length, DWORD revision);
BOOL IsValidAcl(PACL acl);
BOOL AddAccessAllowedAce(PACL acl, DWORD revision, ACCESS_MASK mask, PSID sid);
BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD aceFlags, ACCESS_MASK mask, PSID sid);
BOOL GetAce(PACL acl, DWORD index, LPVOID* ace);

// Records the descriptor's access list on a kernel object of this layer;
// any other open handle is accepted as is. ERROR_INVALID_HANDLE when the
// handle is not open.
BOOL SetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);

// Answers the error number itself. Kernel objects record the access list;
// registry keys (SE_REGISTRY_KEY, pass the HKEY cast to HANDLE) and every
// other kind are accepted with ERROR_SUCCESS.
DWORD SetSecurityInfo(HANDLE handle, SE_OBJECT_TYPE type, SECURITY_INFORMATION information, PSID owner,
                      PSID group, PACL dacl, PACL sacl);

// ------------------------------------------------------- tokens and access
//
// The account that runs the programs of a root is one user, a member of
// Everyone (S-1-1-0) and Users (S-1-5-32-545), and of Administrators
// (S-1-5-32-544) unless the root's setting "administrator" says no
// (platform::rootAccountIsAdministrator). Tokens name that account;
// AccessCheck evaluates a descriptor's access list against its groups.
// Nothing else is enforced (see the top of this file).

struct GENERIC_MAPPING {
  ACCESS_MASK GenericRead;
  ACCESS_MASK GenericWrite;
  ACCESS_MASK GenericExecute;
  ACCESS_MASK GenericAll;
};
using PGENERIC_MAPPING = GENERIC_MAPPING*;

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
using PLUID = LUID*;
struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};
struct PRIVILEGE_SET {
  DWORD PrivilegeCount;
  DWORD Control;
  LUID_AND_ATTRIBUTES Privilege[1];
};
using PPRIVILEGE_SET = PRIVILEGE_SET*;
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};
using PTOKEN_PRIVILEGES = TOKEN_PRIVILEGES*;

enum SECURITY_IMPERSONATION_LEVEL {
  SecurityAnonymous,
  SecurityIdentification,
  SecurityImpersonation,
  SecurityDelegation,
};

inline constexpr DWORD TOKEN_ASSIGN_PRIMARY = 0x0001;
inline constexpr DWORD TOKEN_DUPLICATE = 0x0002;
inline constexpr DWORD TOKEN_IMPERSONATE = 0x0004;
inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
inline constexpr DWORD DOMAIN_ALIAS_RID_USERS = 0x00000221;
inline constexpr const char* SE_SHUTDOWN_NAME = "SeShutdownPrivilege";

inline constexpr DWORD ERROR_NO_TOKEN = 1008;
inline constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;
inline constexpr DWORD ERROR_NO_IMPERSONATION_TOKEN = 1309;
inline constexpr DWORD ERROR_NO_SUCH_PRIVILEGE = 1313;
inline constexpr DWORD ERROR_GENERIC_NOT_MAPPED = 1360;

// Owner and group of a descriptor (kept by reference, as the system does).
BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner, BOOL ownerDefaulted);
BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group, BOOL groupDefaulted);

// The process's primary token (only the current process: ERROR_INVALID_HANDLE
// for any other handle).
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// The impersonation token of the calling thread (GetCurrentThread() only);
// ERROR_NO_TOKEN when the thread does not impersonate.
BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL openAsSelf, PHANDLE token);
// The calling thread impersonates its own process's account until
// RevertToSelf.
BOOL ImpersonateSelf(SECURITY_IMPERSONATION_LEVEL level);
BOOL RevertToSelf();

// Replaces the generic bits of `accessMask` with the mapping's rights.
void MapGenericMask(PDWORD accessMask, PGENERIC_MAPPING mapping);
// Evaluates the descriptor's access list for the token's groups: entries in
// order, an allowed entry grants its bits, a denied entry refuses its bits
// not yet granted; no list grants everything, an empty list nothing. TRUE
// when the check ran: *accessStatus then tells whether every desired bit
// was granted (*grantedAccess those bits; on refusal 0 and the last error
// ERROR_ACCESS_DENIED). Fails with ERROR_NO_IMPERSONATION_TOKEN for a
// primary token, ERROR_GENERIC_NOT_MAPPED for generic bits left in the
// desired access, ERROR_INVALID_SECURITY_DESCR for a descriptor without an
// owner or a group, ERROR_INSUFFICIENT_BUFFER for a privilege set shorter
// than its header.
BOOL AccessCheck(PSECURITY_DESCRIPTOR descriptor, HANDLE clientToken, DWORD desiredAccess,
                 PGENERIC_MAPPING mapping, PPRIVILEGE_SET privilegeSet, LPDWORD privilegeSetLength,
                 LPDWORD grantedAccess, LPBOOL accessStatus);

// The privileges the system names; others fail with ERROR_NO_SUCH_PRIVILEGE.
BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, PLUID luid);
// Privileges are held by administrators only: TRUE with the last error
// ERROR_SUCCESS when every privilege asked could be set, else TRUE with
// ERROR_NOT_ALL_ASSIGNED, as the system answers. The token must have been
// opened with TOKEN_ADJUST_PRIVILEGES (else ERROR_ACCESS_DENIED).
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges, PTOKEN_PRIVILEGES newState, DWORD bufferLength,
                           PTOKEN_PRIVILEGES previousState, PDWORD returnLength);

// ------------------------------------------------------------------ waits

// Events, mutexes, semaphores, threads and processes can be waited on, in
// any mix. Returns WAIT_OBJECT_0 (+ index), WAIT_ABANDONED_0 (+ index) for a
// mutex whose owner ended while holding it (the caller now owns it),
// WAIT_TIMEOUT, or WAIT_FAILED with the last error (6 for a handle that is
// not open or cannot be waited on, 87 for a bad count or null array). With
// waitAll, every object is taken at one instant or none is.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
// The alertable forms exist for the callers that pass TRUE; nothing queues
// asynchronous calls here, so they wait like the plain forms.
DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                               BOOL alertable);
// Signals (sets an event, releases a mutex or a semaphore once) and starts
// waiting as one step: no other waiter can see the signal before this wait
// has begun.
DWORD SignalObjectAndWait(HANDLE toSignal, HANDLE toWaitOn, DWORD milliseconds, BOOL alertable);

// ----------------------------------------------------------------- events

// A name may carry "Global\\" or "Local\\" (one namespace here); names are
// case-sensitive, at most MAX_PATH characters (else 206), with no further
// backslash (else ERROR_PATH_NOT_FOUND); NULL or "" makes an unnamed object.
// An existing name opens that object and sets the last error to
// ERROR_ALREADY_EXISTS (the other arguments are then ignored); a name of an
// object of another kind fails with ERROR_INVALID_HANDLE. Events, mutexes,
// semaphores and mappings share one namespace. Failure answers NULL.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// NULL with ERROR_FILE_NOT_FOUND when no such object exists.
HANDLE OpenEventA(DWORD access, BOOL inheritHandle, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// ---------------------------------------------------------------- mutexes

// initialOwner is ignored when the name already exists.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutexA(DWORD access, BOOL inheritHandle, LPCSTR name);
// Releases one acquisition of the calling thread; ERROR_NOT_OWNER when the
// calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// ------------------------------------------------------------- semaphores

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
HANDLE OpenSemaphoreA(DWORD access, BOOL inheritHandle, LPCSTR name);
// ERROR_TOO_MANY_POSTS (count unchanged) when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// ---------------------------------------------------------------- threads

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
using PTHREAD_START_ROUTINE = LPTHREAD_START_ROUTINE;

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD STACK_SIZE_PARAM_IS_A_RESERVATION = 0x00010000;

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// The stack size is a minimum: small sizes get the default stack. The thread
// id is written before the call returns. A thread's handle is signalled when
// it ends; its exit code is the routine's result or ExitThread's argument.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// The C runtime's form: 0 on failure, else the thread handle (close it with
// CloseHandle).
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* argument,
                              unsigned initFlag, unsigned* threadId);
// Ends the calling thread (its C++ destructors run) with that exit code.
[[noreturn]] void ExitThread(DWORD exitCode);
// STILL_ACTIVE (259) while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Priorities are recorded and answered, not applied to the scheduler.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Starts a thread made with CREATE_SUSPENDED; answers the previous suspend
// count (1 then 0), or (DWORD)-1 on failure. SuspendThread only raises the
// count of a thread that has not started yet; a running thread cannot be
// suspended here (ERROR_NOT_SUPPORTED).
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
DWORD GetThreadId(HANDLE thread);

// -------------------------------------------------------------- processes

inline constexpr DWORD DEBUG_PROCESS = 0x00000001;
inline constexpr DWORD DEBUG_ONLY_THIS_PROCESS = 0x00000002;
inline constexpr DWORD DETACHED_PROCESS = 0x00000008;
inline constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
inline constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
inline constexpr DWORD REALTIME_PRIORITY_CLASS = 0x00000100;
inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
inline constexpr DWORD CREATE_UNICODE_ENVIRONMENT = 0x00000400;
inline constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
inline constexpr DWORD ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000;
inline constexpr DWORD CREATE_DEFAULT_ERROR_MODE = 0x04000000;
inline constexpr DWORD CREATE_NO_WINDOW = 0x08000000;

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
inline constexpr DWORD STARTF_USESIZE = 0x00000002;
inline constexpr DWORD STARTF_USEPOSITION = 0x00000004;
inline constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;

// cb holds this build's sizeof(STARTUPINFOA). Window placement is recorded
// only; standard handles are not passed on.
struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts one of the project's programs. The program is applicationName, or
// else the first token of commandLine; its folder and extension are ignored
// and it is looked up, without case, with or without ".exe", among the
// programs of the program folder (where the layer's libraries lie), then
// among the test doubles registered in the root (platform::registerProgram).
// Anything else fails with ERROR_FILE_NOT_FOUND. The command line is split
// by the Windows rules into the program's arguments and handed whole to the
// program's GetCommandLineA. The child runs in the same root. environment
// is an ANSI block ("A=1\0B=2\0\0") or NULL for the caller's;
// currentDirectory a Windows path, mapped by the files module when it is
// loaded, else taken as a host path (ERROR_DIRECTORY, 267, when it is no
// folder).
// The creation flags of console, window and priority class are recorded;
// a DETACHED_PROCESS child has no console: its standard streams are the null
// device, none of the caller's. CREATE_SUSPENDED and the debug flags fail
// with ERROR_NOT_SUPPORTED.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE (259) while the process runs. A process ended by a signal
// answers 128 + the signal number, as a shell reports it.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
DWORD GetProcessId(HANDLE process);
// Ends the calling process at once with that exit code (no static
// destructors run, like the system's process end for other threads).
[[noreturn]] void ExitProcess(UINT exitCode);
// The command line the process was started with: the one given to
// CreateProcessA, else its arguments quoted by the Windows rules.
LPSTR GetCommandLineA();
// Recorded for the process and answered; the scheduler is not changed.
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
DWORD GetPriorityClass(HANDLE process);

// ---------------------------------------------------- process snapshots
//
// The running processes of the root: every live process whose environment
// names this root (each program CreateProcessA starts, and any program run
// with PNQT_ROOT set to it), readable by this account. szExeFile is the
// program's file name as it was started (the last component of its first
// argument), with ".exe" added when it has no extension, as the system
// shows image names. Only TH32CS_SNAPPROCESS is supported
// (ERROR_NOT_SUPPORTED otherwise); close the snapshot with CloseHandle.

inline constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;

// dwSize holds this build's sizeof(PROCESSENTRY32) (else ERROR_INVALID_PARAMETER).
struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
};
using LPPROCESSENTRY32 = PROCESSENTRY32*;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// ERROR_NO_MORE_FILES past the last process.
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);

// ---------------------------------------------------- sessions
//
// Terminal sessions, for tests of fast user switching (two users, one
// console). A process is in the session its environment's PNQT_SESSION
// names (children inherit it; CreateProcessA's environment block sets it),
// else in the root's setting "session", else in session 0. The session at
// the console is the root's setting "consolesession" (0 when not set;
// "none": 0xFFFFFFFF, as while the console is being switched).

DWORD WTSGetActiveConsoleSessionId();
// A process of this root (else ERROR_INVALID_PARAMETER, as for an id
// that names no process).
BOOL ProcessIdToSessionId(DWORD processId, DWORD* sessionId);

// ---------------------------------------------------- file mappings

inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD PAGE_WRITECOPY = 0x08;
inline constexpr DWORD SEC_COMMIT = 0x08000000;
inline constexpr DWORD SEC_RESERVE = 0x04000000;

inline constexpr DWORD FILE_MAP_COPY = 0x0001;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Named shared memory: `file` must be INVALID_HANDLE_VALUE (memory of the
// page file, zero-filled; a size is required). Mapping a file handle fails
// with ERROR_NOT_SUPPORTED. Existing names behave as with CreateEventA (the
// existing mapping keeps its size).
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
HANDLE OpenFileMappingA(DWORD access, BOOL inheritHandle, LPCSTR name);
// offset must be a multiple of 65536 (ERROR_MAPPED_ALIGNMENT); 0 bytes maps
// to the end. A view keeps its mapping alive after its handles are closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
// ERROR_INVALID_ADDRESS unless address is the start of a view.
BOOL UnmapViewOfFile(LPCVOID address);
BOOL FlushViewOfFile(LPCVOID address, SIZE_T bytes);

// -------------------------------------------------------------- memory

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;
// The machine's memory. The root's settings "availablememory",
// "availablepagefile" and "availablevirtual" (bytes), when set, stand for
// the free physical memory, page file and address space, so that tests can
// make each scarce; otherwise the host's figures (the page file's free
// bytes those of the physical memory, the address space 2^47 bytes).
void GlobalMemoryStatus(LPMEMORYSTATUS buffer);

// Global memory blocks (what the spooler's and printing calls hand over).
// GMEM_FIXED answers the block's address as its handle; GMEM_MOVEABLE a
// handle that GlobalLock turns into the address (blocks never move here;
// the lock count is kept). A handle that names no block: ERROR_INVALID_HANDLE
// (GlobalFree then answers the handle, else null). GlobalUnlock answers TRUE
// while the block stays locked, FALSE with ERROR_SUCCESS once unlocked, and
// FALSE with ERROR_NOT_LOCKED for a block that was not locked.
using HGLOBAL = HANDLE;
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);

// The process heap (GetProcessHeap; no other heap is made). HeapAlloc
// answers null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had
// (more than kMaxHeapBlock bytes never can); HEAP_GENERATE_EXCEPTIONS
// raises nothing, the answer is null all the same. An address that is no
// block of the heap is refused (ERROR_INVALID_PARAMETER: HeapFree FALSE,
// HeapReAlloc null, HeapSize (SIZE_T)-1) and never freed; another heap
// handle: ERROR_INVALID_HANDLE. HeapFree of null succeeds. HeapReAlloc with
// HEAP_ZERO_MEMORY zeroes what it adds; with HEAP_REALLOC_IN_PLACE_ONLY it
// only shrinks (growing fails, the block kept).
inline constexpr DWORD HEAP_NO_SERIALIZE = 0x00000001;
inline constexpr DWORD HEAP_GENERATE_EXCEPTIONS = 0x00000004;
inline constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;
inline constexpr DWORD HEAP_REALLOC_IN_PLACE_ONLY = 0x00000010;
inline constexpr SIZE_T kMaxHeapBlock = static_cast<SIZE_T>(1) << 40;
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID memory);
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID memory);

// ------------------------------------------------- the layer's own calls

namespace platform {

// Splits a command line by the rules of the system's C runtime: arguments
// are separated by spaces and tabs; double quotes group; 2n backslashes
// before a quote give n backslashes and the quote groups, 2n+1 give n and a
// literal quote; other backslashes are literal; a doubled quote inside a
// quoted part is a literal quote. The first token (the program) takes quotes
// only, no backslash rules.
std::vector<std::string> splitCommandLine(const std::string& commandLine);
// Quotes one argument so that splitCommandLine gives it back unchanged.
std::string quoteArgument(const std::string& argument);

// Registers a test double: CreateProcessA then starts `hostPath` for the
// program `name` (compared without case, with or without ".exe"). Kept in
// the root, so it holds for every process of the root. Answers false when
// the root cannot be written.
bool registerProgram(const std::string& name, const std::string& hostPath);

// The folder that holds the layer's libraries and the project's programs.
std::string programFolder();

// The files module installs the mapping of Windows paths to host paths that
// CreateProcessA uses for the current directory of a child.
using WindowsPathMapper = std::string (*)(const std::string& windowsPath);
void setWindowsPathMapper(WindowsPathMapper mapper);

// Waitable objects for the modules of the layer (files, devices): an event
// that is reached without a handle. Give it a handle with insertHandle when
// the caller needs one.
std::shared_ptr<HandleObject> createEventObject(bool manualReset, bool initialState);
bool setEventObject(const std::shared_ptr<HandleObject>& event);
bool resetEventObject(const std::shared_ptr<HandleObject>& event);

// A handle object of another module (a file, a device) that the wait calls
// accept: waiting on it waits on the event object it names, as a file handle
// is signalled when its overlapped operation completes.
class WaitableThroughEvent {
 public:
  virtual ~WaitableThroughEvent() = default;
  virtual std::shared_ptr<HandleObject> waitEvent() const = 0;
};

// The access list last recorded on a kernel object (by its create call or by
// SetKernelObjectSecurity / SetSecurityInfo): false when none was recorded;
// `nullDacl` tells a present but null list ("everyone may open").
bool recordedDacl(HANDLE handle, std::vector<BYTE>& dacl, bool& nullDacl);

}  // namespace platform
