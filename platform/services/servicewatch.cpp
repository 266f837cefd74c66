// The watcher of a service's failure actions, started by StartServiceA:
//   servicewatch <service name>
// It ends when the service stops, is deleted, has no restart left, or the
// root goes (see platform/services/services.h).
#include "platform/base/commandline.h"
#include "platform/services/RunState.h"

#include <cstdio>

namespace {

constexpr const char* kHelp =
    "usage: servicewatch SERVICE\n"
    "the watcher of a service's failure actions in the root ($PNQT_ROOT); StartServiceA starts it.\n"
    "It takes the service's failure actions (restarts) when its program ends, and ends when the\n"
    "service stops, is deleted, has no restart left, or the root goes.\n"
    "exit codes: 0 done, 1 usage\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "servicewatch", kHelp, 1);
  if (argc != 2) {
    std::fputs(argc < 2 ? "servicewatch: no service named\n" : "servicewatch: one service only\n", stderr);
    std::fputs("usage: servicewatch SERVICE\n", stderr);
    return 1;
  }
  return platform::services::detail::watchService(argv[1]);
}
