// Runs a program of the build as a person does from a shell, for the tests
// of what a program says: its exit code and both of its streams.
#pragma once

#include <string>
#include <vector>

namespace platform::testing {

struct ProgramRun {
  // The exit code; -1 when the program could not be started, ended by a
  // signal, or was killed because it outlived the bound.
  int exitCode = -1;
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Starts `program` of the program folder (or the one an absolute path
// names) with `arguments`, in the test's root, and waits at most `boundMs` for it to end (then kills it).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments, int boundMs = 30000);

// One line of a table of command lines: what the program must answer.
struct CommandCase {
  std::string program;
  std::vector<std::string> arguments;
  int exitCode;
  // Where `says` must appear; the other stream stays empty.
  enum Stream { kOut, kErr } stream;
  std::string says;
};

// Runs the case and checks its exit code and streams (GoogleTest failures).
void expectCommand(const CommandCase& item);

}  // namespace platform::testing
