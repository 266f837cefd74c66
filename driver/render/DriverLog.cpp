// The driver log. The file is opened, appended and closed for every line,
// shared for writing, so that the processes that load the library (the
// application's and the spooler's) can write to it together.
#include "driver/render/DriverLog.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace driver {
namespace {

// Both values are atomic, so a log call on one thread can read them while another thread sets
// them.
std::atomic<HMODULE> driverModule{nullptr};
std::atomic<DWORD> logLevel{0};

// Looks up the module that contains this very function's address. The unchanged reference count
// means that nobody has to release the handle.
HMODULE thisModule() {
  HMODULE found = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&thisModule), &found);
  return found;
}

}  // namespace

void SetDriverModule(HMODULE module) { driverModule = module; }

HMODULE DriverModule() {
  HMODULE module = driverModule;
  return module ? module : thisModule();
}

std::string ModulePrefix() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(DriverModule(), path, sizeof path);
  // Only the part after the last backslash counts: "C:\x\ABCDEF.DLL" gives "ABCD". A shorter name
  // is returned whole, and a failed lookup leaves the zeroed buffer and so an empty prefix.
  const char* name = std::strrchr(path, '\\');
  name = name ? name + 1 : path;
  return std::string(name).substr(0, 4);
}

void ReadDriverLogLevel() {
  DWORD level = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvexa", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD type = 0;
    DWORD size = sizeof level;
    // A value of another type may still have filled the four bytes, so the type is checked too and
    // the level goes back to 0.
    if (RegQueryValueExA(key, "DriverLog", nullptr, &type, reinterpret_cast<LPBYTE>(&level), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
      level = 0;
    RegCloseKey(key);
  }
  logLevel = level;
}

DWORD DriverLogLevel() { return logLevel; }

std::string DriverLogPath() {
  char directory[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, const_cast<LPSTR>("Windows NT x86"), 1, reinterpret_cast<LPBYTE>(directory),
                                  sizeof directory, &needed))
    return std::string();
  return std::string(directory) + "\\3\\Log\\" + ModulePrefix() + "print.log";
}

void DriverLog(int tag, DWORD level, const std::string& text) {
  // The level is a threshold, not a mask: 16 lets failures (1) and steps (16) through but not
  // entries (256).
  if (logLevel < level) return;
  const char* tagText = tag == 1 ? "dr" : tag == 2 ? "pp" : tag == 3 ? "ui" : nullptr;
  if (!tagText) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char line[260];
  // Text beyond the buffer is cut, and the result stays terminated for the strlen below.
  // Milliseconds are padded to two digits only: 7 prints as "07", 123 as "123".
  std::snprintf(line, sizeof line, "%s - %02d:%02d:%02d:%02d - %s%s", tagText, now.wHour, now.wMinute, now.wSecond,
                now.wMilliseconds, text.c_str(), "\n");
  const std::string path = DriverLogPath();
  // No path means that the driver directory could not be found. The folder search below starts at
  // index 3, past a drive root such as "C:\", and ignores the failures for folders that already
  // exist.
  if (path.empty()) return;
  // The folders down to the log's are made as needed.
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // OPEN_ALWAYS leaves the position at the start of an existing file, so without this move each
  // line would overwrite the oldest ones.
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  CloseHandle(file);
}

}  // namespace driver
