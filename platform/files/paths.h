// The mapping of Windows paths to host paths inside the root, the current
// directory and the system folders. Internal to the files module.
#pragma once

#include "platform/files/files.h"

#include <string>
#include <vector>

namespace platform::files {

// A Windows path taken apart: drive letter (upper case) and components
// without "." and "..".
struct WindowsPath {
  char drive = 'C';
  std::vector<std::string> components;
  bool trailingSeparator = false;
  std::string text() const;  // "C:\a\b" ("C:\" for the drive root)
};

// Parses and normalises a path against the current directory. With
// `wildcards` the last component may hold '*' and '?'.
DWORD parsePath(const std::string& path, WindowsPath& parsed, bool wildcards = false);

struct HostPath {
  std::string host;            // where the file lies
  std::string windows;         // its full Windows path, as given
  bool inProgramFolder = false;  // read-only for the system
  bool isDriveRoot = false;
};

// Whether the root's setting "ejected" ("e,f") names the drive (upper
// case): its medium is out, so nothing on it can be reached.
bool mediumTakenOut(char drive);
// ERROR_NOT_READY for a path on a drive whose medium is out.
DWORD mapParsed(const WindowsPath& parsed, HostPath& mapped);
DWORD mapPath(const std::string& path, HostPath& mapped, bool wildcards = false);
// The same, for a call that changes something there: the program folder is
// read-only (ERROR_ACCESS_DENIED).
DWORD mapPathForChange(const std::string& path, HostPath& mapped);

// ERROR_FILE_NOT_FOUND when the folder of a missing host path exists,
// else ERROR_PATH_NOT_FOUND.
DWORD missingError(const std::string& host);

std::string currentDirectory();
// Kept without a trailing backslash, but for a drive's root.
void setCurrentDirectory(const std::string& windowsPath);
// Whether a folder's Windows path names the current directory, with or
// without a trailing backslash.
bool isCurrentDirectory(const std::string& windowsPath);

inline constexpr const char* kWindowsDirectory = "C:\\WINDOWS";
inline constexpr const char* kSystemDirectory = "C:\\WINDOWS\\system32";
inline constexpr const char* kTempDirectory = "C:\\WINDOWS\\Temp";

// Makes drive C and its system folders in the current root (once per root).
void ensureSystemFolders();

// The host folder of the layer's libraries.
std::string hostProgramFolder();

// Copies a text into a caller's buffer the way the name calls do: the length
// without NUL, or the size needed with NUL when it does not fit.
DWORD copyOut(const std::string& text, LPSTR buffer, DWORD size);

}  // namespace platform::files
