// Help requests, sounds and the end of the session: recorded under the
// root, since nothing here shows help, plays sounds or ends a session; the
// system's power and session broadcasts, delivered when a test stands in
// for the system.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/user/RootRecords.h"
#include "platform/user/user.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Turns calls that would act on the desktop into tab-separated lines, appended to logs in the
// root's user folder where a test can read them back. The wallpaper is also kept as state: a small
// file holds the current path, with the registry as fallback for reading and as an optional second
// copy on setting. Sounds are looked up on disk before they are logged, so the record names the
// file that would play. The broadcast is the exception: it sends real messages to windows and logs
// nothing.
void platform::user::appendRootRecord(const char* name, const std::string& line) {
  const std::string folder = platform::rootPath() + "/user";
  ::mkdir(folder.c_str(), 0700);
  // Append mode creates the log on first use, and the stream closes on return, so a reader that
  // opens the log after the call finds the line.
  std::ofstream log(folder + "/" + name, std::ios::app);
  log << line << '\n';
}

using platform::user::appendRootRecord;

namespace {

std::string wallpaperFile() { return platform::rootPath() + "/user/wallpaper"; }

constexpr const char* kDesktopKey = "Control Panel\\Desktop";

// A missing key and a missing value both come back as the empty string, which callers read as no
// wallpaper.
std::string registryWallpaper() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[MAX_PATH] = {};
  // One byte is held back, so the zeroed last byte ends the text even when the stored value has no
  // terminator.
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, "Wallpaper", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : std::string();
}

}  // namespace

namespace platform::user {

// Any action other than SPI_GETDESKWALLPAPER is handled as a set.
BOOL deskWallpaper(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
  if (action == SPI_GETDESKWALLPAPER) {
    std::string current;
    std::ifstream kept(wallpaperFile());
    // The kept file wins over the registry. A file holding just a newline still reads successfully
    // as an empty path, so a wallpaper set to none does not fall back to the registry's picture.
    if (!kept || !std::getline(kept, current)) current = registryWallpaper();
    // Equality is refused because the terminator needs a byte too: an 18-character path needs
    // uiParam of at least 19.
    if (!pvParam || uiParam <= current.size()) {
      SetLastError(pvParam ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::memcpy(pvParam, current.c_str(), current.size() + 1);
    return TRUE;
  }
  const char* given = static_cast<const char*>(pvParam);
  // A null pointer becomes the empty path, which skips the file check and is stored as none.
  std::string path = given ? std::string(given, strnlen(given, MAX_PATH)) : std::string();
  if (!path.empty()) {
    std::string full;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Checked before anything is written, so a refused picture leaves the current one in place.
    // The full path is what gets stored, since a relative one would change meaning with the
    // current directory.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        platform::fullWindowsPath(path, full) != ERROR_SUCCESS) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    path = full;
  }
  // Replaced whole: a reader sees the old path or the new one.
  ::mkdir((platform::rootPath() + "/user").c_str(), 0700);
  const std::string temporary = wallpaperFile() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << path << '\n';
    // Flushing here brings a write error to light before the rename, while the old file is still
    // intact.
    if (!out.flush()) {
      SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
  }
  if (std::rename(temporary.c_str(), wallpaperFile().c_str()) != 0) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  char flags[16];
  std::snprintf(flags, sizeof flags, "\t0x%08X", winIni);
  // Logged only after the rename, so the log lists just the changes that took effect.
  appendRootRecord("wallpaper.log", path + flags);
  if (winIni & SPIF_UPDATEINIFILE) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExA(key, "Wallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>(path.size() + 1));
      RegCloseKey(key);
    }
  }
  return TRUE;
}

}  // namespace platform::user

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  // A value small enough to be a resource number is not an address and must not be read as text;
  // it is logged as an empty file name.
  std::string file = helpFile && !IS_INTRESOURCE(helpFile) ? helpFile : "";
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "\t%u\t%llu", command, static_cast<unsigned long long>(data));
  // A text of HELP_KEY travels as the text itself.
  std::string tail = numbers;
  // Here data is a pointer, whose number would mean nothing to a reader of the log. The key
  // "Print" gives a tab, 257, a tab and Print.
  if (command == HELP_KEY && data) tail = "\t" + std::to_string(command) + "\t" + reinterpret_cast<const char*>(data);
  appendRootRecord("help.log", file + tail);
  return TRUE;
}

namespace {

// Where a bare sound file's name is looked for, as the system looks.
std::string findSoundFile(const std::string& name) {
  // A name with a separator or a colon already says where it is, so it is checked as given and the
  // folders are not searched.
  if (name.find_first_of("\\/:") != std::string::npos) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? name : std::string();
  }
  char folder[MAX_PATH];
  std::vector<std::string> folders;
  // The order of the folders is the order of preference, as the first match is returned. A call
  // that yields 0 just leaves its folder out.
  if (GetCurrentDirectoryA(sizeof folder, folder)) folders.emplace_back(folder);
  if (GetWindowsDirectoryA(folder, sizeof folder)) {
    folders.emplace_back(folder);
    folders.emplace_back(std::string(folder) + "\\Media");
  }
  if (GetSystemDirectoryA(folder, sizeof folder)) folders.emplace_back(folder);
  for (std::string each : folders) {
    // A drive's root already ends in a backslash: "C:\" stays as it is, while "C:\WINDOWS" gains
    // one.
    if (each.empty() || each.back() != '\\') each += '\\';
    const std::string path = each + name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
  }
  return {};
}

}  // namespace

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  if (!sound || (flags & SND_PURGE)) return TRUE;
  std::string kind = "alias";
  std::string name;
  std::string found;
  // SND_RESOURCE includes the SND_MEMORY bit, so the whole mask is compared, and before SND_MEMORY
  // is tested; otherwise resources would be logged as memory.
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    kind = "resource";
    name = IS_INTRESOURCE(sound) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(sound)) : sound;
  } else if (flags & SND_MEMORY) {
    // The pointer leads to sound data, not text, so the name stays empty.
    kind = "memory";
  } else if (flags & SND_FILENAME) {
    kind = "file";
    name = sound;
    found = findSoundFile(name);
  } else {
    name = sound;
  }
  // Only file sounds can fail; the other kinds are logged with an empty third column, whether or
  // not the sound exists.
  if (kind == "file" && found.empty()) {
    if (flags & SND_NODEFAULT) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    found = "default";
  }
  char tail[32];
  std::snprintf(tail, sizeof tail, "\t0x%08X", flags);
  appendRootRecord("sounds.log", kind + "\t" + name + "\t" + found + tail);
  return TRUE;
}

// Reports success after logging; no window is asked or told about the end of the session from
// here.
BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  char line[64];
  std::snprintf(line, sizeof line, "0x%08X\t0x%08X", flags, reason);
  appendRootRecord("session.log", line);
  return TRUE;
}

// Returns how many windows answered in time; a processId of 0 reaches the top-level windows of
// every process.
int platform::user::sendSystemBroadcast(DWORD processId, UINT message, WPARAM wParam, LPARAM lParam,
                                        DWORD milliseconds) {
  if (message != WM_POWERBROADCAST && message != WM_QUERYENDSESSION && message != WM_ENDSESSION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The windows are collected first: a procedure may make or destroy
  // windows while it handles the broadcast.
  std::vector<HWND> targets;
  // The callback is a plain function pointer and cannot capture, so its state travels through the
  // LPARAM. EnumWindows finishes before walk goes out of scope.
  struct Walk {
    DWORD processId;
    std::vector<HWND>* targets;
  } walk{processId, &targets};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* w = reinterpret_cast<Walk*>(parameter);
        DWORD owner = 0;
        if (w->processId == 0 || (GetWindowThreadProcessId(window, &owner) != 0 && owner == w->processId))
          w->targets->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  int handled = 0;
  for (HWND window : targets) {
    DWORD_PTR result = 0;
    // Counts delivery, not consent: a window answering 0 to WM_QUERYENDSESSION still counts.
    // Windows are asked in turn, each with its own time limit.
    if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &result)) ++handled;
  }
  // Tells no matching window apart from windows that did not answer, as both return 0.
  if (targets.empty()) SetLastError(ERROR_NOT_FOUND);
  return handled;
}
