/*
 * Turns log calls into lines for the debugger or a file, as one registry value directs. The first
 * UnstLog call reads that value into the shared `mode` and, for the file, starts a fresh one;
 * later calls go by `mode` alone until RestartLog clears it. ShowError builds on UnstLog and so
 * follows the same choice.
 */
#include "driver/uninstall/UnstLog.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace uninstall {
namespace {

enum class LogMode { Undecided, Off, DebugOutput, File };

constexpr const char* kLogFile = "c:\\uninst.log";
constexpr std::size_t kLineSize = 500;

LogMode mode = LogMode::Undecided;

// A missing key, a missing value or a type other than REG_SZ all mean no log. The key is opened
// with full access, so an account that is not granted it gets no log either.
LogMode readSwitch() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nuvela", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return LogMode::Off;
  char value[260] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, "UninstallLog", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return LogMode::Off;
  // Just the first character counts, so "2x" selects the file like "2".
  if (value[0] == '1') return LogMode::DebugOutput;
  if (value[0] == '2') return LogMode::File;
  return LogMode::Off;
}

void writeAll(HANDLE file, const std::string& text) {
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// CREATE_ALWAYS empties the log of an earlier run. If this fails, `mode` stays File and appendLine
// tries again for each line, then without the heading.
void startFile() {
  HANDLE file = CreateFileA(kLogFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  const std::string rule = "+------------------------------+\n";
  writeAll(file, rule + "|  Corvexa Uninstall Log File  |\n" + rule);
  CloseHandle(file);
}

void appendLine(const char* text) {
  HANDLE file = CreateFileA(kLogFile, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u - ", static_cast<unsigned>(now.wHour),
                static_cast<unsigned>(now.wMinute), static_cast<unsigned>(now.wSecond));
  // OPEN_ALWAYS keeps the content but starts at offset 0, so without this move each line would
  // overwrite the heading.
  SetFilePointer(file, 0, nullptr, FILE_END);
  writeAll(file, std::string(stamp) + text);
  CloseHandle(file);
}

}  // namespace

int UnstLog(const char* format, ...) {
  if (mode == LogMode::Undecided) {
    mode = readSwitch();
    if (mode == LogMode::File) startFile();
  }
  if (mode == LogMode::Off) return 0;
  char line[kLineSize];
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 499 characters, yet `length` is the uncut length.
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (mode == LogMode::DebugOutput) OutputDebugStringA(line);
  else appendLine(line);
  return length;
}

void RestartLog() { mode = LogMode::Undecided; }

void ShowError(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length == 0 || !text) {
    // No system text for the number: its value stands in.
    UnstLog("[UNSTFUNC] ShowError: <Unknown error %lu>\n", static_cast<unsigned long>(error));
    return;
  }
  // The limit keeps the closing bracket and line end: 23 characters before the text, 440 of it and
  // 2 after make 465, under the 499 that fit.
  UnstLog("[UNSTFUNC] ShowError: <%.440s>\n", text);
  LocalFree(text);
}

}  // namespace uninstall
