// Removal of the model's driver files (keeping every file another driver
// or another product of the maker uses), its folders, its OEM INF files,
// its program group and its desktop shortcut. A file in use is deleted at
// the next restart. Full uninstall only.
#pragma once

#include "driver/uninstall/UninstallState.h"

#include <string>
#include <vector>

namespace uninstall {

// Builds the driver's file list from its spooler record (before the driver
// goes). False only when memory runs out; nothing in a printer-only run.
bool InitFileListReg(UninstallState& state);
void DeleteDriverFiles(const UninstallState& state);
void DeleteShortcuts(const UninstallState& state);

// The pieces of the steps above.
void DeleteFiles(const std::vector<FileListEntry>* list);
std::string GetDriverFilesDir(const std::string& suffix);
bool DeleteDirectory(const std::string& path);
bool DeleteOnRestart(const std::string& path);
// Mode 1 deletes the value; mode 0 decrements a REG_DWORD count, deleting
// it at 1 or below.
void DecrementSharedCount(const char* subKey, const std::string& valueName, int mode);
void DeleteModelInfFiles(const UninstallState& state);
// A file name from the registry is used only when it is a bare name: no
// separator, no drive, no "..".
bool IsBareFileName(const std::string& name);
// The Windows folder, without a closing backslash; "" when it cannot be told.
std::string WindowsFolder();
// Whether a file or folder is at `path`.
bool PathExists(const std::string& path);

inline constexpr const char* kSharedDllsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

}  // namespace uninstall
