/*
 * Deletes the driver's files, INFs, folders and shortcuts. InitFileListReg must run while the
 * driver's registry key still exists: it builds `fileList`, marks what other drivers also use and
 * sets `hasFileList`, which DeleteDriverFiles checks later. DeleteFiles then tries each name in
 * each driver folder and keeps shared files, lowering only their count. What DeleteFiles and
 * DeleteDirectory cannot delete now goes to DeleteOnRestart. Names read from the registry must
 * pass IsBareFileName before they are joined to a folder, so they cannot lead out of it.
 */
#include "driver/uninstall/FileRemoval.h"

#include "driver/uninstall/Checks.h"
#include "driver/uninstall/Model.h"
#include "driver/uninstall/ProgramRunner.h"
#include "driver/uninstall/UnstLog.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"

#include <algorithm>
#include <iterator>

namespace uninstall {
namespace {

// Ends in a backslash because callers append the version key directly.
constexpr const char* kDriversKey =
    "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\";
// Names that count as shared from the start, whether or not another driver lists them. They are
// separated by blanks, as the IsNameInList call expects.
constexpr const char* kSharedNames =
    "QZSUPMON.EXE QZSUPMON.HLP QZSMUNIN.EXE QZSUPMON.DLL QZSMUNIN.DLL YVQBCE.DLL YVQBCES.EXE YVQLMPM.DLL YVQPPS.EXE "
    "YVQP2P32.DLL YVQ2KUSB.DLL MSVCRT.DLL ";
// Added to the list only when the driver lists a sound archive. The capital ".WAV" matters:
// InitFileListReg later finds these entries by a search that respects case.
constexpr const char* kSounds[] = {"QZV_BLLO.WAV", "QZV_BLPR.WAV", "QZV_CLLO.WAV", "QZV_CMPB.WAV", "QZV_CRMG.WAV",
                                   "QZV_IVCB.WAV", "QZV_LPAF.WAV", "QZV_LPMF.WAV", "QZV_NTMG.WAV", "QZV_PAJM.WAV",
                                   "QZV_PHLO.WAV", "QZV_PRCP.WAV", "QZV_PRPB.WAV", "QZV_PRST.WAV", "QZV_TKYU.WAV",
                                   "QZV_CANC.WAV", "QZV_COVR.WAV", "QZV_CRM1.WAV"};

// The names of a REG_MULTI_SZ value, or none.
std::vector<std::string> readMultiString(HKEY key, const char* name) {
  // The first query only asks for type and size, the second reads the data. A value of another
  // type counts as none.
  DWORD size = 0;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ) return {};
  // Two extra zero bytes end the list even when the stored value lacks its own terminators.
  std::vector<char> data(size + 2, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) != ERROR_SUCCESS)
    return {};
  std::vector<std::string> names;
  // Steps from name to name over the closing null. "A.DLL", "B.DLL" are read at 0 and 6; at 12 the
  // empty string ends the loop.
  for (std::size_t at = 0; at < size && data[at]; at += names.back().size() + 1) names.emplace_back(&data[at]);
  return names;
}

std::string readValue(HKEY key, const char* name) {
  DWORD size = 0;
  DWORD type = 0;
  // A size of 1 or less is an empty text with at most its terminator, and is treated like a
  // missing value.
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size <= 1) return {};
  std::vector<char> data(size + 1, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) != ERROR_SUCCESS)
    return {};
  return data.data();
}

bool isSoundArchive(const std::string& name) {
  return platform::equalsIgnoreCase(name, "WAVS.EXE") || platform::equalsIgnoreCase(name, "WAVS.ZIP");
}

// Refuses a name such as "..\x.dll" but lets the rest of the list go on. Since an empty name is
// refused too, DeleteFiles can look at the last character of an entry without a test.
void addEntry(std::vector<FileListEntry>& list, const std::string& name, bool shared) {
  if (!IsBareFileName(name)) {
    UnstLog("InitFileListReg: file name <%.200s> refused: not a bare name\n", name.c_str());
    return;
  }
  list.push_back({name.substr(0, 255), shared});
}

// Every entry that another driver also lists becomes shared.
void MarkSharedFiles(std::vector<FileListEntry>& list) {
  // A file may be shared with a driver under either version key. A missing key is passed over.
  for (const char* version : {"Version-3", "Version-2"}) {
    HKEY drivers = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kDriversKey) + version).c_str(), 0, KEY_READ, &drivers) !=
        ERROR_SUCCESS)
      continue;
    char name[MAX_PATH];
    for (DWORD index = 0; RegEnumKeyA(drivers, index, name, sizeof name) == ERROR_SUCCESS; ++index) {
      // The model's own key must be skipped, or each of its files would match itself and be kept
      // as shared.
      if (platform::equalsIgnoreCase(name, kModelName)) continue;
      HKEY driver = nullptr;
      if (RegOpenKeyExA(drivers, name, 0, KEY_READ, &driver) != ERROR_SUCCESS) continue;
      for (const std::string& other : readMultiString(driver, "Dependent Files"))
        for (FileListEntry& entry : list)
          if (platform::equalsIgnoreCase(entry.name, other)) entry.shared = true;
      RegCloseKey(driver);
    }
    RegCloseKey(drivers);
  }
}

// The 9x way of deleting at restart: "NUL=<path>" under [Rename] of
// WinInit.Ini, right after the section's header line.
bool recordInWinInit(const std::string& path) {
  // The leading line break matters when the file ends right after "[Rename]" with no line end:
  // without it the entry would be glued to the header.
  const std::string line = "\r\nNUL=" + path + "\r\n";
  const std::string file = WindowsFolder() + "\\WinInit.Ini";
  // Creates the file when there is none, and opens it without sharing so that no other program
  // writes to it during the rewrite.
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  std::string text;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(handle, chunk, sizeof chunk, &read, nullptr) && read > 0) text.append(chunk, read);
  // The copy in capitals is used only for searching. It has the same length, so a position found
  // in it also holds in `text`.
  std::string upper = platform::toUpperAscii(text);
  const std::size_t header = upper.find("[RENAME]");
  if (header == std::string::npos) {
    text += "\r\n[Rename]\r\n" + line;
  } else {
    const std::size_t lineEnd = text.find('\n', header);
    text.insert(lineEnd == std::string::npos ? text.size() : lineEnd + 1, line);
  }
  DWORD written = 0;
  // The whole text is written back from the start. It has only grown, so it covers the old
  // content, and true needs every step to succeed and every byte to be written.
  const bool ok = SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == 0 &&
                  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size() && SetEndOfFile(handle);
  CloseHandle(handle);
  return ok;
}

}  // namespace

std::string WindowsFolder() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return folder;
}

// True for files and folders alike. A path whose attributes cannot be read counts as missing.
bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The colon rules out drive letters. ".." is refused anywhere in the name, so "a..b" fails too.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// The result is true on every path; whether a list was built shows in `hasFileList`. That is reset
// first, so an early exit leaves no list from an earlier call.
bool InitFileListReg(UninstallState& state) {
  state.fileList.clear();
  state.hasFileList = false;
  // A printer-only run keeps the driver's files. The flag must be final by now, so the printer
  // selection has to come first.
  if (!state.fullUninstall) return true;
  const std::string path = std::string(kDriversKey) + "Version-3\\" + kModelName;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    UnstLog("Cannot open registry key <%s> to take DepFileList\n", path.c_str());
    return true;
  }
  const std::vector<std::string> dependents = readMultiString(key, "Dependent Files");
  UnstLog(dependents.empty() ? "InitFileListReg: Failed to read dependency file list\n"
                             : "InitFileListReg: Read dependency file list OK\n");
  if (dependents.empty()) {
    UnstLog("Cannot find any files in the DepFileList\n");
    RegCloseKey(key);
    return true;
  }
  std::vector<FileListEntry> list;
  // The fixed list gives the first verdict on sharing. MarkSharedFiles can add to it but does not
  // take it back.
  for (const std::string& name : dependents) addEntry(list, name, IsNameInList(kSharedNames, name, " "));
  for (const char* value : {"Data File", "Help File", "Driver"}) {
    const std::string name = readValue(key, value);
    if (!name.empty()) addEntry(list, name, false);
  }
  RegCloseKey(key);
  const auto archive = std::find_if(dependents.begin(), dependents.end(), isSoundArchive);
  if (archive != dependents.end()) {
    for (const char* sound : kSounds) {
      list.push_back({sound, false});
      UnstLog("AddWavs: (%zu) Add new file <%s>\n", list.size() - 1, sound);
    }
  }
  UnstLog("UpdateFileList: Start with <%zu> total files:\n", list.size());
  // Two names that are added without being read from the registry.
  for (const char* extra : {"pnqtw2k.inf", "pnqtuser.chm"}) {
    list.push_back({extra, false});
    UnstLog("UpdateFileList: Add new file <%s> to the list\n", extra);
  }
  UnstLog("InitFileListReg: Total %zu files to process\n", list.size());
  // Runs after the last name is added, so that the sounds and the extra names are checked against
  // other drivers too.
  MarkSharedFiles(list);
  // Another driver may list only the archive and not the sounds. If the archive turned out to be
  // shared, its sounds must be kept with it.
  if (archive != dependents.end()) {
    const auto entry = std::find_if(
        list.begin(), list.end(), [&](const FileListEntry& e) { return platform::equalsIgnoreCase(e.name, *archive); });
    if (entry != list.end() && entry->shared)
      for (FileListEntry& e : list)
        if (e.name.find(".WAV") != std::string::npos) e.shared = true;
  }
  // The list is handed over only when complete, so `hasFileList` never stands for a half-built
  // one.
  state.fileList = std::move(list);
  state.hasFileList = true;
  return true;
}

// The suffix has to bring its own backslashes at both ends, since the system folder comes before
// it and DeleteFiles adds the file name directly after it.
std::string GetDriverFilesDir(const std::string& suffix) {
  UnstLog("GetDriverFilesDir: Start with <%s>\n", suffix.c_str());
  UnstLog("GetDriverFilesDir: Read from string\n");
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  const std::string folder = std::string(system) + suffix;
  UnstLog("GetDriverFilesDir: return <%s>\n", folder.c_str());
  return folder;
}

// Mode 1 removes the value whatever it holds, and ERROR_MORE_DATA counts there because it shows
// that a larger value exists. Other modes lower a proper DWORD count by one and leave anything
// else alone. A missing key or value is no error.
void DecrementSharedCount(const char* subKey, const std::string& valueName, int mode) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  DWORD type = 0;
  DWORD count = 0;
  DWORD size = sizeof count;
  const LONG found = RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&count), &size);
  if (mode == 1) {
    if (found == ERROR_SUCCESS || found == ERROR_MORE_DATA) RegDeleteValueA(key, valueName.c_str());
  } else if (found == ERROR_SUCCESS && type == REG_DWORD && size == sizeof count) {
    // A count of 3 becomes 2. A count of 1 or 0 has no user left, so the value goes and no zero is
    // stored.
    if (count > 1) {
      --count;
      RegSetValueExA(key, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
    } else {
      RegDeleteValueA(key, valueName.c_str());
    }
  }
  RegCloseKey(key);
}

// Windows 9x does not support MoveFileExA, so the call fails there and the entry goes into
// WinInit.Ini.
bool DeleteOnRestart(const std::string& path) {
  if (MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return true;
  // The layer has no short names: the full path stands for the short one.
  return recordInWinInit(path);
}

// Null means that no list could be built. The call then returns at once and leaves the model's
// folders alone as well.
void DeleteFiles(const std::vector<FileListEntry>* list) {
  if (!list) {
    UnstLog("DeleteFiles: Invalid pointer\n");
    return;
  }
  // The list does not say which folder holds a file, so each name is tried in each of them, and
  // most misses are expected.
  for (const char* suffix : kDriverFolders) {
    const std::string folder = GetDriverFilesDir(suffix);
    UnstLog("[DeleteFiles] Total %zu files in process ... \n", list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const FileListEntry& entry = (*list)[i];
      // The file stays for its other users, but this driver's use of it ends, so the count still
      // goes down.
      if (entry.shared) {
        const std::string path = folder + entry.name;
        UnstLog("DeleteFiles: File <%s> is shared skip it.\n", path.c_str());
        DecrementSharedCount(kSharedDllsKey, path, 0);
        continue;
      }
      // The name, then its compressed form from installation media (last
      // character "_"); a name without a dot or already compressed has one
      // form only, and its shared count is decremented once.
      std::vector<std::string> names{entry.name};
      // "pnqtINST.DLL" is also tried as "pnqtINST.DL_".
      if (entry.name.find('.') != std::string::npos && entry.name.back() != '_')
        names.push_back(entry.name.substr(0, entry.name.size() - 1) + "_");
      for (const std::string& name : names) {
        const std::string path = folder + name;
        // DeleteFileA fails on a read-only file, so the attributes are cleared first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        UnstLog("DeleteFiles: delete file (%zu) <%s>\n", i, path.c_str());
        DecrementSharedCount(kSharedDllsKey, path, 0);
        // The two "not found" errors mean there is nothing to delete. Any other error is treated
        // as a file in use and left to the restart.
        if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
            GetLastError() != ERROR_PATH_NOT_FOUND) {
          UnstLog("DeleteFiles: File <%s> locked - deleteOnReboot\n", path.c_str());
          DeleteOnRestart(path);
        }
      }
    }
  }
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // True for versions 5.1 and 5.2 (Windows XP and Server 2003), but not for Windows 2000, which is
  // 5.0, or for 6.0 and later.
  if (GetVersionExA(&version) && version.dwMajorVersion == 5 && version.dwMinorVersion > 0) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    DeleteDirectory(std::string(system) + "\\spool\\drivers\\w32x86\\" + kModelDriverFolder + "\\");
  }
  const std::string programFiles = ProgramFilesDir();
  // With an empty folder name the paths below would start at the root of the current drive.
  if (!programFiles.empty()) {
    DeleteDirectory(programFiles + "\\" + kModelName);
    DeleteDirectory(programFiles + "\\" + kMakerName + " " + kModelNumber);
  }
}

bool DeleteDirectory(const std::string& given) {
  // Trailing backslashes are cut so that "\*.*" can be added. A root such as "C:\" is 3 characters
  // long and keeps its own.
  std::string path = given;
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  UnstLog("DeleteDirectory: Start with lpszDirectory=<%s>\n", path.c_str());
  // A link (a reparse point) goes as a link: what it leads to, perhaps
  // outside the tree, is not the model's and is never entered.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  if (link) UnstLog("DeleteDirectory: <%s> is a link, removed without entering it\n", path.c_str());
  WIN32_FIND_DATAA found{};
  // A link gets no search, so control falls through to RemoveDirectoryA, which removes the link
  // and not its target.
  HANDLE search = link ? INVALID_HANDLE_VALUE : FindFirstFileA((path + "\\*.*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name[0] == '.') continue;  // "." and "..", and names kept on purpose
      const std::string entry = path + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Goes down first, because a folder can be removed only when empty. The call makes its own
        // link test, so links deeper in the tree are not entered either. Its result is not needed:
        // if something stays, removing this folder fails as well.
        DeleteDirectory(entry);
        continue;
      }
      SetFileAttributesA(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (DeleteFileA(entry.c_str())) {
        UnstLog("DeleteDirectory: File <%s> removed successfully\n", entry.c_str());
      } else {
        UnstLog("DeleteDirectory: Could not remove file <%s>\n", entry.c_str());
        DeleteOnRestart(entry);
      }
    } while (FindNextFileA(search, &found));
    // An open search keeps the folder in use, so it must be closed before the folder is removed.
    FindClose(search);
  }
  if (RemoveDirectoryA(path.c_str())) {
    UnstLog("DeleteDirectory: Directory <%s> removed successfully\n", path.c_str());
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
    UnstLog("DeleteDirectory: Could not remove <%s> directory with error \n", path.c_str());
    // MoveFileExA's entries are carried out in the order they were made. The files inside were
    // recorded in the loop, so they go before their folder.
    DeleteOnRestart(path);
  }
  // Decided by looking again, so a folder that never existed gives true, and one left for the
  // restart gives false.
  const bool gone = !PathExists(path);
  if (gone) UnstLog("DeleteDirectory: Function returns TRUE for  <%s>\n", path.c_str());
  else UnstLog("DeleteDirectory: Couldn not delete directory <%s>\n", path.c_str());
  return gone;
}

void DeleteModelInfFiles(const UninstallState& state) {
  const std::string folder = WindowsFolder() + "\\inf\\";
  for (const std::string& name : state.infList) {
    // The position 0 makes this a test of the beginning: "oem12.inf" passes, "input.inf" does not.
    // Only copies under OEM names are candidates.
    if (platform::toUpperAscii(name).rfind("OEM", 0) != 0 || !IsBareFileName(name)) continue;
    const std::string path = folder + name;
    // The class name acts as a filter: an INF of another class does not open and is passed over.
    HINF inf = SetupOpenInfFileA(path.c_str(), "Printer", INF_STYLE_WIN4, nullptr);
    if (inf == INVALID_HANDLE_VALUE) continue;
    // The model's INF names it as one whole string; another model whose
    // name merely contains this one ("Nuvela K4700") keeps its INF.
    bool model = false;
    INFCONTEXT line{};
    // Goes through the [Strings] section line by line and stops at the first match. Field 1 is the
    // text to the right of the equals sign.
    for (BOOL more = SetupFindFirstLineA(inf, "Strings", nullptr, &line); more && !model;
         more = SetupFindNextLine(&line, &line)) {
      char text[4096] = {};
      if (!SetupGetStringFieldA(&line, 1, text, sizeof text, nullptr)) {
        ShowError(GetLastError());
        break;
      }
      model = std::string(text) == kModelName;
    }
    // Closed here for every way out of the loop, and before the file is deleted.
    SetupCloseInfFile(inf);
    if (!model) continue;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    std::string twin = platform::toUpperAscii(path);
    // Searched from the end and in capitals, so "...\INF\OEM12.INF" becomes "...\INF\OEM12.PNF".
    // The folder "\INF" has no dot and cannot match.
    const auto dot = twin.rfind(".INF");
    if (dot != std::string::npos) {
      twin.replace(dot, 4, ".PNF");
      SetFileAttributesA(twin.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(twin.c_str());
    }
  }
}

void DeleteDriverFiles(const UninstallState& state) {
  UnstLog("Delete Driver Files: Start\n");
  UnstLog("Delete files from the dependancy file list \n");
  // Without a list from the registry this call does nothing. The second DeleteFiles call has a
  // list of its own, so it still clears the model's folders.
  DeleteFiles(state.hasFileList ? &state.fileList : nullptr);
  DeleteModelInfFiles(state);
  const std::vector<FileListEntry> secondary{{"pnqtINST.DLL", false}, {"pnqtINST.DRV", false}};
  UnstLog("Delete files from the secondary file list \n");
  DeleteFiles(&secondary);
}

void DeleteShortcuts(const UninstallState& state) {
  UnstLog("Delete Shortcuts: OS specific start\n");
  char programs[MAX_PATH] = {};
  // The last argument, FALSE, keeps the call from creating a missing folder.
  if (SHGetSpecialFolderPathA(nullptr, programs, CSIDL_COMMON_PROGRAMS, FALSE)) {
    const std::string group = std::string(programs) + "\\" + kModelName;
    UnstLog("Delete Shortcuts: Clean up <%s> directory\n", (group + "\\*.*").c_str());
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((group + "\\*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        // Skips exactly these two names; unlike in DeleteDirectory, other names that begin with a
        // dot are deleted.
        if (name == "." || name == "..") continue;
        const std::string entry = group + "\\" + name;
        // A link to a folder goes as a folder link, never entered.
        const DWORD folderLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        // Both bits must be set. A link to a file takes the other branch, where DeleteFileA
        // removes the link itself.
        if ((found.dwFileAttributes & folderLink) == folderLink) {
          RemoveDirectoryA(entry.c_str());
        } else {
          SetFileAttributesA(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(entry.c_str());
        }
        UnstLog("Delete Shortcuts: delete <%s>\n", entry.c_str());
      } while (FindNextFileA(search, &found));
      // Must come before the removal of the group folder, which the open search would keep in use.
      FindClose(search);
      if (!RemoveDirectoryA(group.c_str()))
        UnstLog("Delete Shortcuts: Could not delete <%s> directory\n", group.c_str());
      // The common programs folder itself goes only when nothing else is in it.
      const std::string parent = std::string(programs) + "\\";
      if (!RemoveDirectoryA(parent.c_str()))
        UnstLog("Delete Shortcuts: Could not delete <%s> directory\n", parent.c_str());
    }
  }
  char desktop[MAX_PATH] = {};
  if (SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_COMMON_DESKTOPDIRECTORY, FALSE)) {
    // The icon's file name is a resource text with the model's name filled in. It must be a bare
    // name before anything is deleted, or the path could lead out of the desktop folder.
    const std::string name = state.texts().format(1259, {kModelName});
    const std::string icon = std::string(desktop) + "\\" + name;
    if (IsBareFileName(name) && DeleteFileA(icon.c_str()))
      UnstLog("Desktop icon <%s> succesfully deleted\n", icon.c_str());
    else UnstLog("Could not delete desktop icon <%s>\n", icon.c_str());
  }
}

}  // namespace uninstall
