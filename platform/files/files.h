// Files of the platform layer: Windows paths mapped into the sandbox root,
// the file calls (CreateFileA, ReadFile, WriteFile ...), finding, copying,
// moving and deleting files, directories, temporary names, the system
// folders, and INI profile files.
//
// Paths. "X:\a\b" (drive letters a to z, '/' accepted as separator too,
// "\\?\" long-path prefix allowed) lies at <root>/drive_x/a/b. Components
// that exist are found without regard to case; new components keep the case
// given. Relative paths are taken against the process's current directory,
// which starts at "C:\" (inside the root, so that nothing a program writes
// relatively ever lands outside it). A path that would leave the root
// (".." above a drive root, a Linux path such as "/etc/passwd", a drive whose
// folder does not exist, "\\server\share") fails with ERROR_PATH_NOT_FOUND.
// Names with characters the system forbids (< > " | ? * ':' after the drive,
// control characters) fail with ERROR_INVALID_NAME; a path without the
// "\\?\" prefix of MAX_PATH characters or more fails with
// ERROR_FILENAME_EXCED_RANGE.
//
// The program folder. Every binary of the system (programs, deliverable
// libraries, the layer itself) lies in one host folder, the one that holds
// this library. It is shown to the system as "C:\Program Files\PNQT" and is
// read-only through the layer: reading and listing work, creating, writing,
// deleting or moving anything in it fails with ERROR_ACCESS_DENIED. Files keep
// their real names there ("PNQTserv.so"), so that a module's file name still
// starts with its four-letter prefix and its folder finds its companions.
//
// Device paths ("\\.\name", "\\?\usb#..." interface paths) are not files:
// CreateFileA offers them to the openers that other modules register
// (registerPathOpener); a path no opener claims fails with
// ERROR_FILE_NOT_FOUND.
//
// Sharing (FILE_SHARE_*) is enforced between the handles of one process,
// not between processes. Attributes: FILE_ATTRIBUTE_READONLY is kept in a
// file's mode bits and in an extended attribute of a folder's host entry
// ("user.pnqt.readonly": it only marks the folder, whose contents stay
// writable and which is still renamed and moved),
// FILE_ATTRIBUTE_HIDDEN (of a file or a folder) in another one
// ("user.pnqt.hidden"; where the host file system keeps none, setting either
// fails with ERROR_NOT_SUPPORTED); every other attribute is accepted and not
// kept (a file reports FILE_ATTRIBUTE_NORMAL, or READONLY and HIDDEN, a
// folder DIRECTORY, READONLY and HIDDEN). Finding files reports the same
// attributes.
//
// A host symbolic link below the root is what the system calls a symbolic
// link, a reparse point: queried and listed with its own attributes,
// FILE_ATTRIBUTE_REPARSE_POINT, with DIRECTORY when it leads to a folder,
// and none of its target's (a link leading nowhere is still there).
// RemoveDirectoryA removes a link to a folder, DeleteFileA a link to a file
// or to nothing, SetFileAttributesA keeps nothing on a link: none of them
// touches what the link leads to, which may lie outside the root. Opening a
// file and walking a path go through links.
#pragma once

#include "platform/base/base.h"
#include "platform/base/handles.h"
#include "platform/kernel/kernel.h"

#include <atomic>
#include <string>
#include <vector>

// ------------------------------------------------------------- constants

inline constexpr DWORD FILE_READ_DATA = 0x0001;
inline constexpr DWORD FILE_WRITE_DATA = 0x0002;
inline constexpr DWORD FILE_APPEND_DATA = 0x0004;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;
inline constexpr DWORD FILE_FLAG_NO_BUFFERING = 0x20000000u;
inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
inline constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000u;
inline constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000u;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
inline constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x4;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// -------------------------------------------------------------- records

// The state of one overlapped operation. Internal holds the operation's
// status (STATUS_PENDING while it runs, 0 when it succeeded, an NT status
// otherwise), InternalHigh the bytes transferred. Offset/OffsetHigh give the
// file position of a file operation; hEvent, when set, is signalled when the
// operation completes. Lives in the caller's process only.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

inline constexpr DWORD STATUS_PENDING = 0x00000103;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;
static_assert(sizeof(WIN32_FIND_DATAA) == 320);

// ------------------------------------------------------------ file calls

// GENERIC_READ/GENERIC_WRITE (or the FILE_*_DATA rights), FILE_SHARE_*, the five dispositions, append-only
// access (FILE_APPEND_DATA alone: each write lands at the file's end as it then is, whoever else writes),
// FILE_FLAG_OVERLAPPED and FILE_FLAG_DELETE_ON_CLOSE are honoured; other flags and attributes are accepted. Last
// error on success: ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS found the file, else 0. CREATE_NEW on
// an existing file fails with ERROR_FILE_EXISTS; a folder fails with ERROR_ACCESS_DENIED, as does writing a
// read-only file.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// On a handle opened with FILE_FLAG_OVERLAPPED an OVERLAPPED is required
// (else ERROR_INVALID_PARAMETER). A file operation completes at once: it
// answers TRUE, fills Internal/InternalHigh and signals hEvent. An overlapped
// read at or past the end fails with ERROR_HANDLE_EOF; a plain one answers
// TRUE with 0 bytes. On a plain handle an OVERLAPPED gives the position and
// the file pointer moves past the bytes transferred.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer, DWORD outSize,
                     LPDWORD bytesReturned, LPOVERLAPPED overlapped);
// Cancels the pending operations the calling thread started on the handle.
BOOL CancelIo(HANDLE file);
// Pending and not waiting: ERROR_IO_INCOMPLETE.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait);
// Whether the operation of the OVERLAPPED has ended: then Internal and
// InternalHigh hold its status and count. Its end may be seen from another
// thread than the one that ended it.
inline BOOL HasOverlappedIoCompleted(const OVERLAPPED* overlapped) {
  return std::atomic_ref<ULONG_PTR>(const_cast<OVERLAPPED*>(overlapped)->Internal).load(std::memory_order_acquire) !=
         STATUS_PENDING;
}

// Last error is 0 on success, so that a low part of 0xFFFFFFFF can be told
// from a failure; a position before the start fails with ERROR_NEGATIVE_SEEK.
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, LARGE_INTEGER* newFilePointer, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* fileSize);
BOOL FlushFileBuffers(HANDLE file);

DWORD GetFileAttributesA(LPCSTR fileName);
BOOL SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes);

// Patterns with '*' and '?' in the last component, compared without case
// ("*.*" matches names without a dot too). Entries come sorted without
// regard to case, "." and ".." first in a folder other than a drive root.
// No match: ERROR_FILE_NOT_FOUND; a missing folder: ERROR_PATH_NOT_FOUND;
// FindNextFileA at the end: ERROR_NO_MORE_FILES.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);

// A target that exists with failIfExists set: ERROR_FILE_EXISTS. Copying a
// file onto itself fails with ERROR_SHARING_VIOLATION and leaves it intact.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
// An existing target: ERROR_ALREADY_EXISTS unless MOVEFILE_REPLACE_EXISTING.
// MOVEFILE_DELAY_UNTIL_REBOOT moves nothing now: it records the move (or,
// with a null new name, the deletion) in the root's list of moves at restart
// (platform::pendingFileMoves). The Windows 9x line has no such list (its
// programs write [Rename] of WinInit.Ini instead): there the flag fails with
// ERROR_CALL_NOT_IMPLEMENTED.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
// A folder, or a link to one, or a read-only file: ERROR_ACCESS_DENIED.
BOOL DeleteFileA(LPCSTR fileName);
// An existing name: ERROR_ALREADY_EXISTS; a missing parent: ERROR_PATH_NOT_FOUND.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
// Not empty: ERROR_DIR_NOT_EMPTY; a file: ERROR_DIRECTORY.
BOOL RemoveDirectoryA(LPCSTR pathName);

// ------------------------------------------------------ names and folders

// The calls below that fill a buffer answer the length without the NUL, or,
// when the buffer is too small, the size needed with the NUL (buffer untouched).

// "C:\WINDOWS\Temp\" (made on first use).
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// path + "\" + the first three characters of prefix + the low 16 bits of
// unique in upper-case hexadecimal + ".TMP". With unique 0 a number not yet
// used is chosen and the empty file is created; otherwise nothing is created.
// Answers the number used, 0 on failure. `tempFileName` holds MAX_PATH.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);
// The full Windows path of a name (against the current directory); no
// component is looked up. filePart, when given, points at the last component
// in the buffer (null when the path ends with a backslash).
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
// The short (8.3) form of an existing path: the root's drives keep no
// short names, so it is the path as given (relative stays relative).
// A missing file or folder: ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
// The folder must exist (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND / ERROR_DIRECTORY).
BOOL SetCurrentDirectoryA(LPCSTR pathName);
// "C:\WINDOWS" and "C:\WINDOWS\system32" (both made on first use).
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
// GetModuleFileNameA lives with the modules (platform/modules/modules.h).

// ----------------------------------------------------------------- drives
//
// The drives are the root's folders "drive_<letter>" (C always exists); the
// root's setting "drivetypes" ("d=cdrom,e=removable") gives the kinds of
// drives that are no fixed disk. A drive that the setting "ejected"
// ("e,f") names has had its medium taken out: it is still a drive of its
// kind, but every file call on a path of it fails with ERROR_NOT_READY.

// Bit 0 for A: ... bit 25 for Z:.
DWORD GetLogicalDrives();
// "C:\<NUL>D:\<NUL><NUL>": the length without the last NUL, or the size
// needed when the buffer is too small.
DWORD GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer);
// Of "X:\" (or "X:"; null: the current directory's drive).
UINT GetDriveTypeA(LPCSTR rootPathName);
inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

// The volume of a drive root ("X:\\"): its name from the root's setting
// "volumes" ("d=PNQT_CD1,c=SYSTEM"), a serial number made from the letter
// and the name, 255 as the longest name part, and "CDFS" on a CD drive,
// "NTFS" elsewhere. A CD drive whose volume has no name holds no disc:
// ERROR_NOT_READY. A letter that is no drive: ERROR_PATH_NOT_FOUND; a
// root that is not "X:\\": ERROR_INVALID_NAME; a buffer too small for its
// text: ERROR_BAD_LENGTH. Null outputs are skipped.
BOOL GetVolumeInformationA(LPCSTR rootPathName, LPSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                           LPSTR fileSystemNameBuffer, DWORD fileSystemNameSize);

// The process's error mode (which system error boxes are not shown); the
// layer shows none either way, the value is kept for callers that read it
// back. Answers the mode before.
UINT SetErrorMode(UINT mode);
inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

// --------------------------------------------------------- INI profiles

// Windows semantics: sections and keys compared without case; values with
// the blanks around them trimmed and one pair of surrounding quotes (" or ')
// removed; lines starting with ';' are comments. A file name without a
// folder lies in the Windows folder. A missing file, section or key gives the
// default (trailing blanks trimmed; null means ""). A null section lists the
// section names, a null key the key names of the section, each NUL-ended,
// with one more NUL at the end. Too small a buffer: the value is cut and the
// answer is size - 1; a list is cut and the answer is size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName);
// The leading decimal number of the value (a sign allowed), else the default
// when the key is missing, else 0.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// Creates the file and the section as needed; a null value deletes the key,
// a null key deletes the section. The file is replaced whole, so a failure
// never leaves it half written.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The "key=value" lines of the section as a NUL-separated list.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR returned, DWORD size, LPCSTR fileName);
// Replaces the section's lines with the NUL-separated "key=value" list; a
// null list deletes the section.
BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR keysAndValues, LPCSTR fileName);
// The same on "win.ini" in the Windows folder.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

// ----------------------------------------------- services for the layer

namespace platform {

// Maps a Windows path (absolute or relative) to its host path. Existing
// components are found without case, the others kept as given. Answers 0 or
// the Win32 error the file calls would report (ERROR_PATH_NOT_FOUND,
// ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE). An empty path and device
// paths are not mapped (ERROR_PATH_NOT_FOUND).
DWORD toHostPath(const std::string& windowsPath, std::string& hostPath);

// The same for a call that must not be led out of the root by a link (the
// shell's file operations, attachments): the folders on the way, and with
// `throughLast` the named entry too, must resolve to the root's drives or
// the program folder; ERROR_ACCESS_DENIED when a link leads elsewhere.
// Without `throughLast` a link named last is the link itself, which may
// lead anywhere.
DWORD toHostPathInsideRoot(const std::string& windowsPath, std::string& hostPath, bool throughLast);

// The reverse: a host path inside the root's drives or the program folder
// as the system shows it; ERROR_PATH_NOT_FOUND for any other host path.
DWORD toWindowsPath(const std::string& hostPath, std::string& windowsPath);

// The full Windows form of a path ("c:/a/./B" -> "C:\a\B") without looking
// anything up; 0 or the error of toHostPath.
DWORD fullWindowsPath(const std::string& windowsPath, std::string& fullPath);

// The name the system sees for the program folder (platform::programFolder(),
// the host folder of the layer's libraries and of every other binary).
inline constexpr const char* kProgramFolderWindowsPath = "C:\\Program Files\\PNQT";

// True for "\\.\..." and "\\?\..." paths that do not name a drive.
bool isDevicePath(const std::string& path);

// Lets a module (devices) serve paths that are not files. `claims` says
// whether a device path is its; `open` then makes the handle (an IoObject,
// platform/files/io.h) or answers INVALID_HANDLE_VALUE with the last error
// set. Openers are asked in the order of registration.
using PathClaim = bool (*)(const std::string& path);
using PathOpen = HANDLE (*)(const std::string& path, DWORD access, DWORD shareMode, DWORD creationDisposition,
                            DWORD flagsAndAttributes);
void registerPathOpener(PathClaim claims, PathOpen open);
void unregisterPathOpener(PathClaim claims);

// One MoveFileExA(..., MOVEFILE_DELAY_UNTIL_REBOOT) record: full Windows
// paths; an empty destination means "delete at restart".
struct PendingFileMove {
  std::string source;
  std::string destination;
  bool replaceExisting = false;
};
// The records of the root, oldest first.
std::vector<PendingFileMove> pendingFileMoves();

// What a restart of the machine does to files before any program runs:
// the moves recorded above, oldest first (a deletion removes a file, or a
// folder when it is empty by then; a move replaces its destination only
// when recorded with MOVEFILE_REPLACE_EXISTING), then the [Rename] lines of
// the Windows folder's "WinInit.Ini" ("NUL=path" deletes, "new=old"
// moves), which the older systems read; the record and that section go.
// A step that fails (the file is gone, the folder is not empty) is passed
// over, as at a real start. Answers the number of steps that took effect.
// Tests call it as the restart that a program asked for.
int replayRestartFileOperations();

}  // namespace platform
