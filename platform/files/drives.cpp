// The drives of the root: each folder "drive_<letter>" of the root is a
// drive (drive C always is). What kind of drive a letter is comes from the
// root's setting "drivetypes" ("d=cdrom,e=removable,f=remote"); a drive
// not named there is a fixed disk.
#include "platform/files/files.h"
#include "platform/files/paths.h"

#include <sys/stat.h>

#include <cctype>
#include <sstream>
#include <string>

DWORD GetLogicalDrives() {
  platform::files::ensureSystemFolders();
  DWORD mask = 0;
  const std::string root = platform::rootPath();
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    struct stat info {};
    const std::string folder = root + "/drive_" + letter;
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) mask |= 1u << (letter - 'a');
  }
  return mask;
}

DWORD GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer) {
  std::string list;
  const DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) list += std::string(1, static_cast<char>('A' + i)) + ":\\" + '\0';
  // The size needed (without the closing NUL) when it does not fit.
  if (!buffer || bufferLength < list.size() + 1) return static_cast<DWORD>(list.size() + 1);
  list.copy(buffer, list.size());
  buffer[list.size()] = '\0';
  return static_cast<DWORD>(list.size());
}

UINT GetDriveTypeA(LPCSTR rootPathName) {
  std::string current;
  if (!rootPathName) {
    current = platform::files::currentDirectory();
    rootPathName = current.c_str();
  }
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(rootPathName[0])));
  if (letter < 'a' || letter > 'z' || rootPathName[1] != ':') return DRIVE_NO_ROOT_DIR;
  if (!(GetLogicalDrives() & (1u << (letter - 'a')))) return DRIVE_NO_ROOT_DIR;
  std::istringstream types(platform::toLowerAscii(platform::rootSetting("drivetypes")));
  for (std::string each; std::getline(types, each, ',');) {
    if (each.size() < 3 || each[0] != letter || each[1] != '=') continue;
    const std::string kind = each.substr(2);
    if (kind == "removable") return DRIVE_REMOVABLE;
    if (kind == "cdrom") return DRIVE_CDROM;
    if (kind == "remote") return DRIVE_REMOTE;
    if (kind == "ramdisk") return DRIVE_RAMDISK;
  }
  return DRIVE_FIXED;
}
