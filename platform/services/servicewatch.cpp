// The watcher of a service's failure actions, started by StartServiceA:
//   servicewatch <service name>
// It ends when the service stops, is deleted, has no restart left, or the
// root goes (see platform/services/services.h).
#include "platform/services/RunState.h"

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  return platform::services::detail::watchService(argv[1]);
}
