// The drives of the root: each folder "drive_<letter>" of the root is a
// drive (drive C always is). What kind of drive a letter is comes from the
// root's setting "drivetypes" ("d=cdrom,e=removable,f=remote"); a drive
// not named there is a fixed disk. A CD drive holds a disc while the
// setting "volumes" names its volume ("d=PNQT_CD1"); tests put the disc's
// files into the folder with it and take them out again when it goes.
#include "platform/files/files.h"
#include "platform/files/paths.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Whether the root holds the folder of the drive of `letter` (lower case).
bool driveFolderExists(const std::string& root, char letter) {
  struct stat info {};
  const std::string folder = root + "/drive_" + letter;
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DWORD GetLogicalDrives() {
  platform::files::ensureSystemFolders();
  DWORD mask = 0;
  const std::string root = platform::rootPath();
  for (char letter = 'a'; letter <= 'z'; ++letter)
    if (driveFolderExists(root, letter)) mask |= 1u << (letter - 'a');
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
  // Only this drive's folder is looked at: the type is asked for every item
  // a folder view lists.
  platform::files::ensureSystemFolders();
  if (!driveFolderExists(platform::rootPath(), letter)) return DRIVE_NO_ROOT_DIR;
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

namespace {

// The name the root's setting "volumes" gives the drive of `letter` (lower
// case), empty when it names none.
std::string volumeName(char letter) {
  std::istringstream volumes(platform::rootSetting("volumes"));
  for (std::string each; std::getline(volumes, each, ',');)
    if (each.size() >= 2 && std::tolower(static_cast<unsigned char>(each[0])) == letter && each[1] == '=')
      return each.substr(2);
  return {};
}

// Copies `text` with its NUL into a buffer of `size`; false when it does
// not fit. A null buffer asks for nothing.
bool copyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer) return true;
  if (size < text.size() + 1) return false;
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  return true;
}

std::atomic<UINT> g_errorMode{0};

}  // namespace

BOOL GetVolumeInformationA(LPCSTR rootPathName, LPSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                           LPSTR fileSystemNameBuffer, DWORD fileSystemNameSize) {
  if (!rootPathName || std::strlen(rootPathName) != 3 || rootPathName[1] != ':' || rootPathName[2] != '\\' ||
      !std::isalpha(static_cast<unsigned char>(rootPathName[0]))) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  const UINT type = GetDriveTypeA(rootPathName);
  if (type == DRIVE_NO_ROOT_DIR) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(rootPathName[0])));
  const std::string name = volumeName(letter);
  if (type == DRIVE_CDROM && name.empty()) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  const std::string fileSystem = type == DRIVE_CDROM ? "CDFS" : "NTFS";
  if (!copyOut(name, volumeNameBuffer, volumeNameSize) ||
      !copyOut(fileSystem, fileSystemNameBuffer, fileSystemNameSize)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  if (volumeSerialNumber) {
    // FNV-1a of the letter and the name: a new disc in the drive gives a
    // new number, the same disc the same one.
    DWORD hash = 2166136261u;
    for (char c : std::string(1, letter) + name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    *volumeSerialNumber = hash;
  }
  if (maximumComponentLength) *maximumComponentLength = 255;
  if (fileSystemFlags) *fileSystemFlags = type == DRIVE_CDROM ? 0x00080000u /* read-only volume */ : 0x00000003u;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }
