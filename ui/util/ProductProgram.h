// How the utility library starts the product's programs (the status
// program for reordering ink, the web-update program): by an explicit
// application path inside a product folder and an argument vector, never
// by a command line that the system would have to search or split. A name
// taken from an option must be a bare file name.
#pragma once

#include "platform/classlib/classlib.h"

#include <string>
#include <vector>

namespace util {

struct ProductProgram {
  std::string application;  // empty: refused, nothing is started
  std::vector<std::string> arguments;
};

// `folder` (a Windows path; a trailing backslash is allowed) + `fileName`,
// or an empty path when the name is not bare or the folder climbs with "..".
std::string productProgramPath(const std::string& folder, const std::string& fileName);

// The arguments of a text (an option's, a recorded command's tail), split
// by the rules the started program splits its command line with.
std::vector<std::string> argumentsOf(const std::string& text);

// The command line handed with the application: the path and each argument
// quoted by the system's rules.
std::string commandLineOf(const ProductProgram& program);

// Starts the program detached at normal priority; false when it was refused
// or did not start (the last error says why). With `process` the caller
// gets the process handle to wait on and close; without, it is let run.
bool startProductProgram(const ProductProgram& program, HANDLE* process = nullptr);

// The system's help program of `windowsFolder` opening `helpFile` at
// `topic` in its main window ("winhlp32.exe -n<topic> -wmain2 <file>").
ProductProgram helpProgram(const std::string& windowsFolder, LPCSTR helpFile, DWORD topic);

// The system directory and the Windows directory, empty when unreadable.
std::string systemDirectory();
std::string windowsDirectory();

}  // namespace util
