#include "ui/util/ProductProgram.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "ui/util/CompanionLibrary.h"

namespace util {

namespace {

std::string directory(UINT (*read)(LPSTR, UINT)) {
  char buffer[MAX_PATH + 1] = {};
  const UINT length = read(buffer, sizeof buffer);
  if (length == 0 || length > MAX_PATH) return {};
  return buffer;
}

}  // namespace

std::string productProgramPath(const std::string& folder, const std::string& fileName) {
  if (folder.empty() || !isBareFileName(fileName.c_str()) || hasParentStep(folder)) return {};
  std::string path = folder;
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  return path + fileName;
}

std::vector<std::string> argumentsOf(const std::string& text) {
  // Split as the tail of a command line: the first word is the program's.
  std::vector<std::string> words = platform::splitCommandLine("x " + text);
  if (!words.empty()) words.erase(words.begin());
  return words;
}

std::string commandLineOf(const ProductProgram& program) {
  std::string line = platform::quoteArgument(program.application);
  for (const std::string& argument : program.arguments) line.append(" ").append(platform::quoteArgument(argument));
  return line;
}

bool startProductProgram(const ProductProgram& program, HANDLE* process) {
  if (process) *process = nullptr;
  if (program.application.empty()) {
    ::SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  std::string line = commandLineOf(program);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessA(program.application.c_str(), line.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &started))
    return false;
  ::CloseHandle(started.hThread);
  if (process) *process = started.hProcess;
  else ::CloseHandle(started.hProcess);
  return true;
}

ProductProgram helpProgram(const std::string& windowsFolder, LPCSTR helpFile, DWORD topic) {
  return {windowsFolder + "\\winhlp32.exe", {"-n" + std::to_string(topic), "-wmain2", helpFile ? helpFile : ""}};
}

std::string systemDirectory() { return directory(::GetSystemDirectoryA); }

std::string windowsDirectory() { return directory(::GetWindowsDirectoryA); }

}  // namespace util
