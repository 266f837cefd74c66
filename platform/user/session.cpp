// Help requests, sounds and the end of the session: recorded under the
// root, since nothing here shows help, plays sounds or ends a session; the
// system's power and session broadcasts, delivered when a test stands in
// for the system.
#include "platform/files/files.h"
#include "platform/user/user.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void append(const char* name, const std::string& line) {
  const std::string folder = platform::rootPath() + "/user";
  ::mkdir(folder.c_str(), 0700);
  std::ofstream log(folder + "/" + name, std::ios::app);
  log << line << '\n';
}

}  // namespace

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  std::string file = helpFile && !IS_INTRESOURCE(helpFile) ? helpFile : "";
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "\t%u\t%llu", command, static_cast<unsigned long long>(data));
  // A text of HELP_KEY travels as the text itself.
  std::string tail = numbers;
  if (command == HELP_KEY && data) tail = "\t" + std::to_string(command) + "\t" + reinterpret_cast<const char*>(data);
  append("help.log", file + tail);
  return TRUE;
}

namespace {

// Where a bare sound file's name is looked for, as the system looks.
std::string findSoundFile(const std::string& name) {
  if (name.find_first_of("\\/:") != std::string::npos) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? name : std::string();
  }
  char folder[MAX_PATH];
  std::vector<std::string> folders;
  if (GetCurrentDirectoryA(sizeof folder, folder)) folders.emplace_back(folder);
  if (GetWindowsDirectoryA(folder, sizeof folder)) {
    folders.emplace_back(folder);
    folders.emplace_back(std::string(folder) + "\\Media");
  }
  if (GetSystemDirectoryA(folder, sizeof folder)) folders.emplace_back(folder);
  for (std::string each : folders) {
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
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    kind = "resource";
    name = IS_INTRESOURCE(sound) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(sound)) : sound;
  } else if (flags & SND_MEMORY) {
    kind = "memory";
  } else if (flags & SND_FILENAME) {
    kind = "file";
    name = sound;
    found = findSoundFile(name);
  } else {
    name = sound;
  }
  if (kind == "file" && found.empty()) {
    if (flags & SND_NODEFAULT) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    found = "default";
  }
  char tail[32];
  std::snprintf(tail, sizeof tail, "\t0x%08X", flags);
  append("sounds.log", kind + "\t" + name + "\t" + found + tail);
  return TRUE;
}

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  char line[64];
  std::snprintf(line, sizeof line, "0x%08X\t0x%08X", flags, reason);
  append("session.log", line);
  return TRUE;
}

int platform::user::sendSystemBroadcast(DWORD processId, UINT message, WPARAM wParam, LPARAM lParam,
                                        DWORD milliseconds) {
  if (message != WM_POWERBROADCAST && message != WM_QUERYENDSESSION && message != WM_ENDSESSION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The windows are collected first: a procedure may make or destroy
  // windows while it handles the broadcast.
  std::vector<HWND> targets;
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
    if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &result)) ++handled;
  }
  if (targets.empty()) SetLastError(ERROR_NOT_FOUND);
  return handled;
}
