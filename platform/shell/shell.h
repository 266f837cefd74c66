// The shell's document opener (ShellExecuteA). Nothing here runs a browser
// or another program: the layer has no desktop of its own, so each request
// is recorded for the process, and tests (or a person, through the log)
// see what would have been opened: a help page, a device's web page.
#pragma once

#include "platform/base/base.h"

struct HWND__;
using HWND = HWND__*;

#include <string>
#include <vector>

// Answers above 32 mean success, as the shell's do; the failures are the
// shell's small error numbers.
inline constexpr INT_PTR SE_ERR_FNF = 2;  // no file named
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;  // a verb other than "open" or none

// Records the request and answers 42. A null or empty file is refused with
// SE_ERR_FNF (last error ERROR_FILE_NOT_FOUND); a verb other than "open"
// (without case; null means "open") with SE_ERR_NOASSOC (last error
// ERROR_NO_ASSOCIATION). The window is only its owner and is not kept.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);

inline constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

namespace platform::shell {

struct ShellRequest {
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int show = 0;
  bool operator==(const ShellRequest&) const = default;
};

// What this process asked to open, oldest first (at most the last 256).
std::vector<ShellRequest> requests();
void clearRequests();

}  // namespace platform::shell

// File information of the shell: only the type name (SHGFI_TYPENAME) is
// answered here, from the file's extension as the classes record it: the
// text of the class that HKEY_CLASSES_ROOT\.ext names, else "EXT File" (the
// extension in upper case), "File" without an extension, "File Folder" for a
// folder. The path must exist (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND)
// unless SHGFI_USEFILEATTRIBUTES takes `attributes` instead. Answers nonzero
// on success, 0 on failure or for flags other than these two.
struct HICON__;
using HICON = HICON__*;
struct SHFILEINFOA {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  CHAR szDisplayName[MAX_PATH];
  CHAR szTypeName[80];
};
inline constexpr UINT SHGFI_TYPENAME = 0x000000400;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000000010;
DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT infoSize, UINT flags);
