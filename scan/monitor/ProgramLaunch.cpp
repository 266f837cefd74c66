#include "scan/monitor/ProgramLaunch.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

std::string commandLineOf(const ProgramStart& program) {
  std::string line = platform::quoteArgument(program.application);
  for (const std::string& argument : program.arguments) line.append(" ").append(platform::quoteArgument(argument));
  return line;
}

BOOL LaunchProgram(const ProgramStart& program) {
  if (program.application.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::string line = commandLineOf(program);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNA;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.application.c_str(), line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr,
                      program.folder.empty() ? nullptr : program.folder.c_str(), &startup, &process))
    return FALSE;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return TRUE;
}

std::string folderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ownProgramPath() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(path, length);
}

std::string systemFolder() {
  char folder[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder, length);
}

std::string printerDriverFolder() {
  char folder[MAX_PATH + 1] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), MAX_PATH, &needed))
    return {};
  std::string text = folder;
  while (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}
