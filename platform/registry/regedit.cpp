// "regedit": imports registry files into the registry of the root, as the
// system's installer runs it ("regedit /s /i file"). Options are one letter
// after '/' or '-': /s works silently (only failures are written, to the
// error stream); other options are accepted and have no effect here. Every
// other argument is a file, imported in order. Exit status 0 when every file
// was imported, 1 otherwise.
#include "platform/registry/registry.h"

#include "platform/files/files.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool isOption(const std::string& argument) {
  return argument.size() == 2 && (argument[0] == '/' || argument[0] == '-') &&
         ((argument[1] >= 'a' && argument[1] <= 'z') || (argument[1] >= 'A' && argument[1] <= 'Z'));
}

// A Windows path as the system gives it ("C:\WINDOWS\system32\pnqt.loc",
// or one from the root of the current drive) is found under the root by the
// files module. Every other argument is a host path, a relative one naming a
// file of the current folder, as a person running the program expects.
bool isWindowsPath(const std::string& argument) {
  const bool drive = argument.size() >= 2 && argument[1] == ':' &&
                     ((argument[0] >= 'a' && argument[0] <= 'z') || (argument[0] >= 'A' && argument[0] <= 'Z'));
  return drive || (!argument.empty() && argument[0] == '\\');
}

DWORD hostPathOf(const std::string& argument, std::string& hostPath) {
  if (!isWindowsPath(argument)) {
    hostPath = argument;
    return ERROR_SUCCESS;
  }
  return platform::toHostPath(argument, hostPath);
}

}  // namespace

int main(int argc, char** argv) {
  bool silent = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (isOption(argument))
      silent = silent || argument[1] == 's' || argument[1] == 'S';
    else
      files.push_back(argument);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: regedit [/s] file...\n");
    return 1;
  }
  int status = 0;
  for (const auto& file : files) {
    std::string hostPath;
    std::string message;
    DWORD error = hostPathOf(file, hostPath);
    if (error == ERROR_SUCCESS) error = platform::importRegistryFile(hostPath, &message);
    else message = "cannot find " + file + ": error " + std::to_string(error);
    if (error != ERROR_SUCCESS) {
      std::fprintf(stderr, "regedit: cannot import %s: %s\n", file.c_str(), message.c_str());
      status = 1;
    } else if (!silent) {
      std::printf("Information in %s was successfully entered into the registry.\n", file.c_str());
    }
  }
  return status;
}
