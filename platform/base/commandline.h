// What a program answers a person at a shell before it does anything else.
#pragma once

#include <string>

namespace platform {

// For a program that takes switches of one dash or a slash, as the system's
// own programs do: "--help" (or "-h" as the only argument) prints `help` on
// stdout and ends the process with 0, having changed nothing. An argument
// written as a long option ("--name") is never one of such a program's
// switches: the first one ends the process with `usageExit`, named on
// stderr behind `program`. Anything else is left to the program.
void answerCommandLine(int argc, char** argv, const char* program, const char* help, int usageExit);

// Where the root is, made or not: what rootPath() answers, without making
// the folder.
std::string rootLocation();

// The exit code of a program that only reads what a system keeps (prints,
// lists, cancels, scans) and finds no system installed in the root.
inline constexpr int kNoSystemExitCode = 6;

// For a program that only reads what a system keeps, before anything of it
// touches the root (only an installer makes a root): when the root holds no
// installed system (no folder, or no registry in it), says on stderr, behind
// `program`, which root it looked in, that no system is installed there and
// how to set PNQT_ROOT, and ends the process with kNoSystemExitCode.
void requireInstalledSystem(const char* program);

}  // namespace platform
