// The other process of the shell's change-notice tests. Its first argument
// names what it does:
//   mkdir <path>              makes the folder (CreateDirectoryA)
//   announce <event> <path>   announces the event (hexadecimal) for the
//                             path with SHChangeNotify, flushed
// Exit code 0 when done, 1 when it failed, 2 for a bad command line.
#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string command = argv[1];
  if (command == "mkdir") return CreateDirectoryA(argv[2], nullptr) ? 0 : 1;
  if (command == "announce" && argc == 4) {
    const auto event = static_cast<LONG>(std::strtoul(argv[2], nullptr, 16));
    SHChangeNotify(event, SHCNF_PATHA | SHCNF_FLUSH, argv[3], nullptr);
    return 0;
  }
  return 2;
}
