// Help requests and the end of the session: recorded under the root, since
// nothing here shows help or ends a session.
#include "platform/user/user.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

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

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  char line[64];
  std::snprintf(line, sizeof line, "0x%08X\t0x%08X", flags, reason);
  append("session.log", line);
  return TRUE;
}
