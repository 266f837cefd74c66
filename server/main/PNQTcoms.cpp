// The communication server program: started by COM with "-embedding" when
// a client creates the server object and no server runs.
#include "export/Common/Localize.h"
#include "platform/kernel/kernel.h"
#include "server/main/ServerMain.h"

int main() {
  try {
    Localize::createInstance(nullptr);
  } catch (...) {
    // The identities cannot be read then: ServerMain refuses to start.
  }
  std::string transport;
  int exitCode = 0;
  switch (parseCommandLine(GetCommandLineA(), transport)) {
    case ServerCommand::Embedding:
      exitCode = ServerMain();
      break;
    default:
      // Service mode and the installation commands are not built yet.
      break;
  }
  Localize::destroyInstance();
  return exitCode;
}
