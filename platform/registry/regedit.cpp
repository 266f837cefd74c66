// "regedit": imports registry files into the registry of the root, as the
// system's installer runs it ("regedit /s /i file"). Options are one letter
// after '/' or '-': /s works silently (only failures are written, to the
// error stream); other options are accepted and have no effect here. Every
// other argument is a file, imported in order. Exit status 0 when every file
// was imported, 1 otherwise, 2 for a usage error (no file, or an unknown
// option of more than one letter); "--help" prints the usage.
#include "platform/files/files.h"
#include "platform/registry/registry.h"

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

constexpr const char* kUsage =
    "usage: regedit [/s] file...\n"
    "imports registry files (REGEDIT4) into the registry of the root ($PNQT_ROOT);\n"
    "/s: silently (only failures are written); a path with a drive letter is under the root\n";

int usageError(const char* why, const std::string& argument) {
  std::fprintf(stderr, "regedit: %s%s\n%s", why, argument.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool silent = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (isOption(argument)) silent = silent || argument[1] == 's' || argument[1] == 'S';
    else if (argument.size() > 1 && argument[0] == '-') return usageError("unknown option ", argument);
    else files.push_back(argument);
  }
  if (files.empty()) return usageError("no file to import", "");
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
